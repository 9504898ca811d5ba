#pragma once

#include <cstdint>

#include "model/audio_constants.h"

namespace oberin {

// One crossover filter. The setters apply the limit rules; every change of a filter, including
// the defaults of a speaker type, goes through them.
struct FilterSettings {
    int32_t fs = kMinFrequency;  // corner frequency, Hz
    int32_t type = 1;            // 1 Butterworth, 2 Linkwitz-Riley, 3 Bessel
    int32_t slope = 0;           // filter order; 0 is off
    int32_t bypass = 1;          // derived from slope

    // A frequency outside 20-20000 Hz stores 20.
    void setFs(int32_t hz);
    // A code outside 1-3 stores 1.
    void setType(int32_t code);
    // A negative slope stores 0; bypass follows the stored slope.
    void setSlope(int32_t code);

    friend bool operator==(const FilterSettings&, const FilterSettings&) = default;
};

// bpType bit 0: high-pass active; bit 1: low-pass active.
inline constexpr int32_t kBpHighPass = 1;
inline constexpr int32_t kBpLowPass = 2;

struct CrossoverSettings {
    int32_t bpType = 0;
    FilterSettings hp{kMinFrequency, 1, 0, 1};
    FilterSettings lp{kMaxFrequency, 1, 0, 1};

    void setHpFreq(int32_t hz) { hp.setFs(hz); }
    void setLpFreq(int32_t hz) { lp.setFs(hz); }
    void setHpType(int32_t code) { hp.setType(code); }
    void setLpType(int32_t code) { lp.setType(code); }
    // bpType follows the slopes.
    void setHpSlope(int32_t code) {
        hp.setSlope(code);
        bpType = activeFilters();
    }
    void setLpSlope(int32_t code) {
        lp.setSlope(code);
        bpType = activeFilters();
    }

    // The bpType the slopes make: a filter with a slope is active.
    int32_t activeFilters() const {
        return (hp.slope != 0 ? kBpHighPass : 0) | (lp.slope != 0 ? kBpLowPass : 0);
    }

    // A corner the user typed or stepped, kept in order with the other filter: a high-pass
    // above the low-pass corner becomes that corner, a low-pass below the high-pass corner
    // becomes that corner; otherwise the value is held within 20-20000 Hz. (Graph drags and the
    // unit's reports are stored through the plain setters.)
    int32_t orderedHpFreq(int32_t hz) const;
    int32_t orderedLpFreq(int32_t hz) const;

    int32_t hpFreq() const { return hp.fs; }
    int32_t lpFreq() const { return lp.fs; }
    int32_t hpType() const { return hp.type; }
    int32_t lpType() const { return lp.type; }
    int32_t hpSlope() const { return hp.slope; }
    int32_t lpSlope() const { return lp.slope; }

    friend bool operator==(const CrossoverSettings&, const CrossoverSettings&) = default;
};

}  // namespace oberin
