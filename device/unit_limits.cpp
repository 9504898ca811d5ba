#include "device/unit_limits.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "common/debug_log.h"

namespace oberin {
namespace {

// Only a value outside its limits touches it, so a legal value costs two comparisons.
std::atomic<std::uint64_t> outsideCount{0};

}  // namespace

double encodedWithin(const ValueLimit& limit, double value, const char* what) {
    if (limit.holds(value)) {
        return value;
    }
    outsideCount.fetch_add(1, std::memory_order_relaxed);
    const double held =
        std::isnan(value) ? limit.lowest : std::clamp(value, limit.lowest, limit.highest);
    OLOG("encoder: %s %g is outside %g to %g, sent as %g\n", what, value, limit.lowest,
         limit.highest, held);
    return held;
}

std::uint64_t valuesOutsideLimits() {
    return outsideCount.load(std::memory_order_relaxed);
}

}  // namespace oberin
