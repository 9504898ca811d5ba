#include "response/pass_sections.h"

#include <cmath>
#include <numbers>

#include "response/frequency_grid.h"

namespace oberin {

std::optional<PassSection> passSectionOf(const Biquad& s, bool highPass) {
    const double toHz = kResponseSampleRate / (2.0 * std::numbers::pi);
    const double a1 = s.a[1];
    const double a2 = s.a[2];
    if (a2 == 0.0 && s.b[2] == 0.0) {
        // A first-order bilinear section has a1 = (t - 1) / (t + 1) with t = tan(w / 2).
        if (a1 <= -1.0 || a1 >= 1.0) {
            return std::nullopt;
        }
        const double t = (1.0 + a1) / (1.0 - a1);
        return PassSection{highPass, true, 2.0 * std::atan(t) * toHz, 0.0};
    }
    // A second-order section has a1 = -2 cos w0 / (1 + α) and a2 = (1 - α) / (1 + α).
    const double alpha = (1.0 - a2) / (1.0 + a2);
    const double c = -a1 * (1.0 + alpha) / 2.0;
    if (!(alpha > 0.0) || c <= -1.0 || c >= 1.0) {
        return std::nullopt;
    }
    const double w0 = std::acos(c);
    return PassSection{highPass, false, w0 * toHz, std::sin(w0) / (2.0 * alpha)};
}

}  // namespace oberin
