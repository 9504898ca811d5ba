#pragma once

#include <vector>

namespace oberin {

// A monitor's rectangle in device pixels.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

inline constexpr int kDefaultDpi = 96;

// The screen the window is sized for: the primary screen, replaced by any other monitor that
// is strictly wider. Monitors are visited by left edge, then top edge; one whose rectangle
// starts at (0, 0) is the primary itself and is skipped.
ScreenRect referenceScreen(const ScreenRect& primary, std::vector<ScreenRect> monitors);

// The DPI for a reference screen of w x h pixels: 77 below 1280 x 720, 144 from 1900 wide,
// 192 from 2460, 288 from 3690, otherwise the default 96.
int dpiForScreenSize(int width, int height);

// The scale in percent for a DPI (96 is 100 %).
int scalePercentForDpi(int dpi);

}  // namespace oberin
