#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace oberin {

// The text attributes the graph controls share with the skin's labels: colours, font index,
// the style bits the skin writes (window text-drawing flags), padding and the width rule.
struct LabelTextStyle {
    // Centred both ways on one line, as the equalizer graph's defaults.
    static constexpr int kCentredSingleLine = 0x25;
    // Vertically centred on one line, left aligned.
    static constexpr int kVCentredSingleLine = 0x24;

    QColor textColor{0, 0, 0, 0};
    int font = -1;
    int style = kCentredSingleLine;
    std::array<int, 4> padding{};
    bool autoCalcWidth = false;
    QColor disabledTextColor{0x44, 0x44, 0x44};

    // Takes a text attribute of the skin ("align", "valign", "endellipsis", "wordbreak",
    // "noprefix", "font", "textcolor", "disabledtextcolor", "textpadding", "autocalcwidth").
    // False for any other name, which the control handles itself.
    bool set(const QString& name, const QString& value);
    // The style bits as Qt alignment flags.
    int alignment() const;
};

}  // namespace oberin
