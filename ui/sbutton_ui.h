#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include "ui/button_strip.h"

namespace oberin {

// A button with a selected state that the application sets (a click does not change it) and a
// second set of looks for it: background and text colours, images for the normal, hovered and
// pressed states or one strip image cut into frames, and a fore image. Unselected, it is a plain
// button. The looks are the skin's attributes ("selected", "selectedimage", "selectedhotimage",
// "selectedpushedimage", "selectedforeimage", "selectedstateimage", "selectedstatecount",
// "selectedbkcolor", "selectedtextcolor", "selectedhottextcolor", "hottextcolor",
// "selectedfont"); images are files of the skin.
class CSButtonUI : public QPushButton {
    Q_OBJECT

public:
    explicit CSButtonUI(QWidget* parent = nullptr);

    static QString className() { return QStringLiteral("SButton"); }
    void SetAttribute(const QString& name, const QString& value);

    void setSelected(bool on);
    bool isSelected() const { return selected_; }

    enum class Look { Normal, Hot, Pushed };
    // The strip frame a selected button shows in `look`, -1 when it shows a whole image.
    int stripFrame(Look look) const;
    Look currentLook() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString imageFor(Look look) const;

    bool selected_ = false;
    QString selectedImage_;
    QString selectedHotImage_;
    QString selectedPushedImage_;
    QString selectedForeImage_;
    QString stateImage_;
    int stateCount_ = 0;
    QColor selectedBk_;
    QColor selectedText_;
    QColor selectedHotText_;
    QColor hotText_;
    int selectedFont_ = -1;
};

}  // namespace oberin
