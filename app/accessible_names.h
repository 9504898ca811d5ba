#pragma once

#include "ui/widget_controls.h"

namespace oberin {

// Gives every control of the main window the name a screen reader says: what it is, for which
// output and band, and its unit ("Channel 2, band 7 gain, dB"), in the chosen language. The band
// and crossover controls belong to the current output, so the names follow it.
void nameMainWindowControls(const ui::WidgetControls& controls, int currentChannel);

}  // namespace oberin
