#include "model/crossover_settings.h"

#include <algorithm>

#include "model/value_rules.h"

namespace oberin {

void FilterSettings::setFs(int32_t hz) {
    fs = isValidFrequency(hz) ? hz : kMinFrequency;
}

void FilterSettings::setType(int32_t code) {
    type = (code >= 1 && code <= 3) ? code : 1;
}

void FilterSettings::setSlope(int32_t code) {
    slope = code < 0 ? 0 : code;
    bypass = slope == 0 ? 1 : 0;
}

int32_t CrossoverSettings::orderedHpFreq(int32_t hz) const {
    return hz > lp.fs ? lp.fs : std::clamp(hz, kMinFrequency, kMaxFrequency);
}

int32_t CrossoverSettings::orderedLpFreq(int32_t hz) const {
    return hz < hp.fs ? hp.fs : std::clamp(hz, kMinFrequency, kMaxFrequency);
}

}  // namespace oberin
