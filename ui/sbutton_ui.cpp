/*
 * Paints a push button that has an application-controlled selected state. Skin attributes arrive
 * as name/value pairs, either directly through SetAttribute or as dynamic properties caught in
 * event. They fill the image and colour fields, and each accepted one triggers a repaint. While
 * unselected, paintEvent hands drawing to the style and only swaps in the hover text colour. While
 * selected, it draws background, strip frame or state image, fore image and caption itself. The
 * look (normal, hot, pushed) drives both the image and frame choice and the text colour.
 */
#include "ui/sbutton_ui.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/skin.h"
#include "ui/skin_attribute.h"

namespace oberin {

namespace {

// An empty name or an image that fails to load draws nothing. A null source rectangle means the
// whole image, scaled into `dest`.
void drawImage(QPainter& p, const QString& file, const QRect& dest, const QRect& source = {}) {
    if (file.isEmpty()) {
        return;
    }
    const QPixmap image(ui::Skin::path(file));
    if (image.isNull()) {
        return;
    }
    p.drawPixmap(dest, image, source.isNull() ? image.rect() : source);
}

}  // namespace

CSButtonUI::CSButtonUI(QWidget* parent) : QPushButton(parent) {
    // Makes Qt repaint on mouse enter and leave, so the hover looks and hot text colours update.
    setAttribute(Qt::WA_Hover);
}

void* CSButtonUI::GetInterface(const QString& name) {
    // The name compares without case, so "sbutton" also returns the button.
    return name.compare(QLatin1String("SButton"), Qt::CaseInsensitive) == 0 ? this : nullptr;
}

void CSButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (name == QLatin1String("selected")) {
        // Only the exact string "true" selects; any other value unselects.
        setSelected(value == QLatin1String("true"));
    } else if (name == QLatin1String("selectedimage")) {
        selectedImage_ = value;
    } else if (name == QLatin1String("selectedhotimage")) {
        selectedHotImage_ = value;
    } else if (name == QLatin1String("selectedpushedimage")) {
        selectedPushedImage_ = value;
    } else if (name == QLatin1String("selectedforeimage")) {
        selectedForeImage_ = value;
    } else if (name == QLatin1String("selectedstateimage")) {
        stateImage_ = value;
    } else if (name == QLatin1String("selectedstatecount")) {
        stateCount_ = value.toInt();
    } else if (name == QLatin1String("selectedbkcolor")) {
        selectedBk_ = skinColor(value);
    } else if (name == QLatin1String("selectedtextcolor")) {
        selectedText_ = skinColor(value);
    } else if (name == QLatin1String("selectedhottextcolor")) {
        selectedHotText_ = skinColor(value);
    } else if (name == QLatin1String("hottextcolor")) {
        hotText_ = skinColor(value);
    } else if (name == QLatin1String("selectedfont")) {
        selectedFont_ = value.toInt();
    } else {
        // Unknown attribute names are ignored without a repaint.
        return;
    }
    update();
}

bool CSButtonUI::event(QEvent* e) {
    // When dynamicAttribute yields a name/value pair for this event, it is applied before Qt's own
    // handling continues.
    if (const auto attribute = dynamicAttribute(*this, *e)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return QPushButton::event(e);
}

void CSButtonUI::setSelected(bool on) {
    if (selected_ != on) {
        selected_ = on;
        update();
    }
}

CSButtonUI::Look CSButtonUI::currentLook() const {
    // Pressed wins over hover, so a button held down under the mouse shows Pushed.
    if (isDown()) {
        return Look::Pushed;
    }
    return underMouse() ? Look::Hot : Look::Normal;
}

int CSButtonUI::stripFrame(Look look) const {
    // Without a strip image or with a frame count of zero or less, the whole-image path is used.
    if (stateImage_.isEmpty() || stateCount_ <= 0) {
        return -1;
    }
    const StripFrames frames = selectedStripFrames(stateCount_);
    // A negative frame for the hot or pushed look falls back to the normal frame.
    const int chosen = look == Look::Pushed ? frames.pushed : look == Look::Hot ? frames.hot : -1;
    return chosen >= 0 ? chosen : frames.normal;
}

QString CSButtonUI::imageFor(Look look) const {
    // Images fall back step by step: pushed uses the pushed image, then the hot image, then the
    // normal one; hot uses the hot image, then the normal one. Example: pushed with only a hot
    // image set shows the hot image.
    if (look == Look::Pushed && !selectedPushedImage_.isEmpty()) {
        return selectedPushedImage_;
    }
    if (look != Look::Normal && !selectedHotImage_.isEmpty()) {
        return selectedHotImage_;
    }
    return selectedImage_;
}

void CSButtonUI::paintEvent(QPaintEvent*) {
    if (!selected_) {
        // While unselected, the style draws a plain button, and only the caption colour changes
        // while hovered.
        QStyleOptionButton option;
        initStyleOption(&option);
        if (underMouse() && hotText_.isValid()) {
            option.palette.setColor(QPalette::ButtonText, hotText_);
        }
        QStylePainter painter(this);
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const Look look = currentLook();
    // Layers are drawn back to front: background colour, strip frame or state image, fore image,
    // then the caption.
    if (selectedBk_.isValid()) {
        p.fillRect(rect(), selectedBk_);
    }
    const int frame = stripFrame(look);
    if (frame >= 0) {
        const QPixmap strip(ui::Skin::path(stateImage_));
        const PlotRect s = stripFrameRect(strip.width(), strip.height(), stateCount_, frame);
        if (!strip.isNull()) {
            p.drawPixmap(rect(), strip, QRect(s.left, s.top, s.width(), s.height()));
        }
    } else {
        drawImage(p, imageFor(look), rect());
    }
    drawImage(p, selectedForeImage_, rect());
    // The hot colour applies to both the Hot and Pushed looks. Otherwise the selected text colour
    // is used, then the palette's button text.
    const QColor textColor = look != Look::Normal && selectedHotText_.isValid() ? selectedHotText_
                             : selectedText_.isValid()                          ? selectedText_
                                                       : palette().color(QPalette::ButtonText);
    QFont f = font();
    // A font of its own makes the selected caption stand out; the skin's fonts are the style
    // sheet's, so any index other than -1 means the bold variant of the label's font.
    f.setBold(selectedFont_ >= 0);
    p.setFont(f);
    p.setPen(textColor);
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace oberin
