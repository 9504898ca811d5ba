#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "formats/tune_import.h"
#include "response/channel_response.h"
#include "tests/formats/interchange_fuzz_check.h"

namespace oberin::test {

// What accepted filters become on an output: finite sections, a finite deviation for every
// filter taken, and a curve with no NaN or infinity. A few items at most, so that the fitting of
// shelves and notches keeps the fuzzer fast.
inline void requireFiniteImport(std::span<const ImportItem> items) {
    constexpr std::size_t kMostItems = 6;
    const auto some = items.first(std::min(items.size(), kMostItems));
    for (const ImportItem& item : some) {
        for (const Biquad& s : item.sections) {
            require(allFinite(s.b) && allFinite(s.a), "an item's sections");
        }
        require(std::isfinite(item.delayMs) && std::isfinite(item.levelDb), "delay and level");
    }
    const auto tune = std::make_unique<SceneProfile>();
    const ImportPlan plan = planImport(*tune, 0, some, 0.5);
    for (const ImportRow& row : plan.rows) {
        require(row.refused || std::isfinite(row.worstDb), "the deviation of a filter taken");
    }
    if (plan.result) {
        ComputeChannelResponse(*plan.result, 0, plan.result->channels[0].bypass == 1);
        require(allFinite(plan.result->curveDb[0]), "the imported output's curve");
        require(std::isfinite(plan.worstDb), "the import's deviation");
    }
}

}  // namespace oberin::test
