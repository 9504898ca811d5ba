#include "model/speaker_types.h"

namespace oberin {

const SpeakerTypeInfo& speakerTypeInfo(int32_t code) {
    return (code >= 0 && code < kSpeakerTypeCount) ? kSpeakerTypes[code] : kSpeakerTypes[0];
}

std::optional<int32_t> speakerTypeOfMenuItem(std::string_view menuItemId) {
    for (const SpeakerTypeInfo& row : kSpeakerTypes) {
        if (row.menuItemId == menuItemId) {
            return row.code;
        }
    }
    return std::nullopt;
}

CrossoverSettings crossoverForSpeakerType(int32_t code) {
    const SpeakerTypeInfo& row = speakerTypeInfo(code);
    CrossoverSettings x;
    x.setHpFreq(row.hpFs);
    x.setHpType(row.filterType);
    x.setHpSlope(row.hpSlope);
    x.setLpFreq(row.lpFs);
    x.setLpType(row.filterType);
    x.setLpSlope(row.lpSlope);
    return x;
}

int32_t mirrorType(int32_t code) {
    return (code >= 0 && code < kSpeakerTypeCount) ? kSpeakerTypes[code].mirror : 0;
}

int conflictGroup(int32_t code) {
    if (code <= 6) {
        return 0;
    }
    if (code <= 12) {
        return 1;
    }
    if (code <= 15) {
        return 2;
    }
    if (code <= 18) {
        return 3;
    }
    if (code <= 21) {
        return 4;
    }
    return 5;
}

bool hasMirrorPair(std::span<const int32_t, kOutputChannels> outputs) {
    for (int i = 0; i < kOutputChannels; ++i) {
        const int32_t mirror = mirrorType(outputs[i]);
        if (mirror == 0) {
            continue;
        }
        for (int j = 0; j < kOutputChannels; ++j) {
            if (j != i && outputs[j] == mirror) {
                return true;
            }
        }
    }
    return false;
}

bool isTypeFree(std::span<const int32_t, kOutputChannels> outputs, int32_t code, int channel) {
    const int mask = speakerTypeInfo(code).mask;
    const int group = conflictGroup(code);
    for (int j = 0; j < kOutputChannels; ++j) {
        if (j == channel) {
            continue;
        }
        if (conflictGroup(outputs[j]) == group && (speakerTypeInfo(outputs[j]).mask & mask) != 0) {
            return false;
        }
    }
    return true;
}

bool isTypeUsed(std::span<const int32_t, kOutputChannels> outputs, int32_t code) {
    for (const int32_t held : outputs) {
        if (held == code) {
            return true;
        }
    }
    return false;
}

std::array<int, kOutputChannels> mirrorPartners(std::span<const int32_t, kOutputChannels> outputs) {
    std::array<int, kOutputChannels> partners{};
    for (int i = 0; i < kOutputChannels; ++i) {
        partners[i] = -1;
        const int32_t mirror = outputs[i] == 0 ? 0 : mirrorType(outputs[i]);
        for (int j = 0; mirror != 0 && j < kOutputChannels; ++j) {
            if (j != i && outputs[j] == mirror) {
                partners[i] = j;
                break;
            }
        }
    }
    return partners;
}

std::array<int, kOutputChannels> mutualPartners(
    std::span<const int32_t, kOutputChannels> partners) {
    std::array<int, kOutputChannels> mutual{};
    for (int i = 0; i < kOutputChannels; ++i) {
        const int32_t p = partners[i];
        const bool named = p >= 0 && p < kOutputChannels && p != i && partners[p] == i;
        mutual[i] = named ? p : -1;
    }
    return mutual;
}

}  // namespace oberin
