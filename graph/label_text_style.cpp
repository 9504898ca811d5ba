#include "graph/label_text_style.h"

#include <QStringList>
#include <span>

#include "ui/skin_attribute.h"

namespace oberin {

namespace {

constexpr int kStyleCenter = 0x1;
constexpr int kStyleRight = 0x2;
constexpr int kStyleHorizontal = 0x3;
constexpr int kStyleVCenter = 0x4;
constexpr int kStyleBottom = 0x8;
constexpr int kStyleVertical = 0xC;
constexpr int kStyleWordBreak = 0x10;
constexpr int kStyleSingleLine = 0x20;
constexpr int kStyleNoPrefix = 0x800;
constexpr int kStyleEndEllipsis = 0x8000;

// Alignment words of the skin and their style bits; the first word the value contains wins.
struct AlignWord {
    const char* word;
    int bits;
};
constexpr std::array<AlignWord, 2> kHorizontalWords{
    {{"center", kStyleCenter}, {"right", kStyleRight}}};
constexpr std::array<AlignWord, 2> kVerticalWords{
    {{"vcenter", kStyleVCenter}, {"bottom", kStyleBottom}}};

int alignBits(const QString& value, std::span<const AlignWord> words) {
    for (const AlignWord& w : words) {
        if (value.contains(QLatin1String(w.word))) {
            return w.bits;
        }
    }
    return 0;  // left, top
}

bool isTrue(const QString& v) {
    return v == QLatin1String("true");
}

int setBit(int style, int bit, bool on) {
    return on ? (style | bit) : (style & ~bit);
}

}  // namespace

bool LabelTextStyle::set(const QString& name, const QString& value) {
    if (name == QLatin1String("align")) {
        style = (style & ~kStyleHorizontal) | alignBits(value, kHorizontalWords);
    } else if (name == QLatin1String("valign")) {
        style = (style & ~kStyleVertical) | alignBits(value, kVerticalWords);
    } else if (name == QLatin1String("endellipsis")) {
        style = setBit(style, kStyleEndEllipsis, isTrue(value));
    } else if (name == QLatin1String("wordbreak")) {
        style = setBit(style, kStyleWordBreak, isTrue(value));
        style = setBit(style, kStyleSingleLine, !isTrue(value));
    } else if (name == QLatin1String("noprefix")) {
        style = setBit(style, kStyleNoPrefix, isTrue(value));
    } else if (name == QLatin1String("font")) {
        font = value.toInt();
    } else if (name == QLatin1String("textcolor")) {
        textColor = skinColor(value);
    } else if (name == QLatin1String("disabledtextcolor")) {
        disabledTextColor = skinColor(value);
    } else if (name == QLatin1String("textpadding")) {
        const QStringList parts = value.split(QLatin1Char(','));
        for (size_t i = 0; i < padding.size(); ++i) {
            padding[i] = i < static_cast<size_t>(parts.size())
                             ? parts[static_cast<qsizetype>(i)].trimmed().toInt()
                             : 0;
        }
    } else if (name == QLatin1String("autocalcwidth")) {
        autoCalcWidth = isTrue(value);
    } else {
        return false;
    }
    return true;
}

int LabelTextStyle::alignment() const {
    int flags = (style & kStyleRight)    ? Qt::AlignRight
                : (style & kStyleCenter) ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    if (style & kStyleSingleLine) {
        flags |= (style & kStyleBottom)    ? Qt::AlignBottom
                 : (style & kStyleVCenter) ? Qt::AlignVCenter
                                           : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    }
    return flags;
}

}  // namespace oberin
