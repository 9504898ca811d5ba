#include "app/screen_scale.h"

#include <algorithm>

namespace oberin {

ScreenRect referenceScreen(const ScreenRect& primary, std::vector<ScreenRect> monitors) {
    std::stable_sort(monitors.begin(), monitors.end(),
                     [](const ScreenRect& a, const ScreenRect& b) {
                         return a.left != b.left ? a.left < b.left : a.top < b.top;
                     });
    ScreenRect best = primary;
    for (const ScreenRect& m : monitors) {
        if ((m.left != 0 || m.top != 0) && m.width > best.width) {
            best = m;
        }
    }
    return best;
}

int dpiForScreenSize(int width, int height) {
    if (width < 1280 || height < 720) {
        return 77;
    }
    if (width >= 1900 && width < 2460) {
        return 144;
    }
    if (width >= 2460 && width < 3690) {
        return 192;
    }
    if (width >= 3690) {
        return 288;
    }
    return kDefaultDpi;
}

int scalePercentForDpi(int dpi) {
    return dpi * 100 / kDefaultDpi;
}

}  // namespace oberin
