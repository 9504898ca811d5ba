#include "model/scene_name.h"

#include "common/utf8.h"

#include <algorithm>

namespace oberin {
namespace {

constexpr char16_t kErasedUnit = 0xFFFF;

char16_t unitAt(const SceneName& name, std::size_t i) {
    return static_cast<char16_t>(name[2 * i] | (name[2 * i + 1] << 8));
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

}  // namespace

bool sceneNameEmpty(const SceneName& name) {
    const char16_t first = unitAt(name, 0);
    return first == 0 || first == kErasedUnit;
}

std::u16string sceneNameText(const SceneName& name) {
    std::u16string text;
    for (std::size_t i = 0; i < kSceneNameUnits; ++i) {
        const char16_t u = unitAt(name, i);
        if (u == 0 || u == kErasedUnit) {
            break;
        }
        text.push_back(u);
    }
    return text;
}

std::string sceneNameUtf8(const SceneName& name) {
    const std::u16string units = sceneNameText(name);
    std::wstring wide;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            wide.push_back(
                static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(u));  // a lone surrogate is no character
        }
    }
    return wideToUtf8(wide);
}

SceneName makeSceneName(std::u16string_view text) {
    std::size_t units = std::min(text.size(), kSceneNameUnits);
    if (units < text.size() && units > 0 && isHighSurrogate(text[units - 1])) {
        --units;
    }
    SceneName name{};
    for (std::size_t i = 0; i < units; ++i) {
        name[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        name[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return name;
}

}  // namespace oberin
