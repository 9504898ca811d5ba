#pragma once

namespace oberin {

// Applies the screen-size scale rule with Qt's own scaling: measures the screens with a
// short-lived application object and sets QT_SCALE_FACTOR for the real one. A DPI given in
// OBERIN_DPI (the DPI button's restart) replaces the rule; a QT_SCALE_FACTOR the user set is
// left alone. Call before the QApplication is made.
void applyScreenScale(int argc, char** argv);

// The factor Qt must apply on top of the screen's own device pixel ratio for a DPI.
double scaleFactorFor(int dpi, double devicePixelRatio);

}  // namespace oberin
