#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace oberin::ui {

// The edit with arrow buttons used for frequencies, Q, gain, volume and delay: typing, an up
// and a down button, the Up and Down keys step the value, and Left / Right at the ends of the
// text ask to move to the neighbouring field. The owner decides what a step means.
class UIArrowEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool arrowsOnHover READ arrowsOnHover WRITE setArrowsOnHover)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit UIArrowEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Narrow fields show their arrows only while hovered or focused, so the digits keep the
    // whole width otherwise.
    bool arrowsOnHover() const { return arrowsOnHover_; }
    void setArrowsOnHover(bool on);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a);

    QLineEdit* lineEdit() const { return edit_; }
    // What a screen reader says: the field's name and description for the edit, and the name
    // followed by "up" and "down" (in the chosen language) for its arrows.
    void setAccessibleTexts(const QString& name, const QString& description);

signals:
    void stepUp();
    void stepDown();
    void leftAtStart();
    void rightAtEnd();
    void returnPressed();
    void focusEntered();
    void focusLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutArrows();
    void updateArrows();
    int arrowWidth() const;

    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    bool arrowsOnHover_ = false;
    bool hovered_ = false;
};

}  // namespace oberin::ui
