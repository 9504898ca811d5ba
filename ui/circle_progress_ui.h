#pragma once

#include <QColor>
#include <QProgressBar>
#include <QString>

namespace oberin {

// The round progress indicator: a disc in the background colour with a ring in the foreground
// colour that grows clockwise from the bottom as the value goes from the minimum to the maximum.
// The colours are the skin's attributes "bkcolor" and "forecolor" (#AARRGGBB).
class CCircleProgressUI : public QProgressBar {
    Q_OBJECT

public:
    explicit CCircleProgressUI(QWidget* parent = nullptr);

    static QString className() { return QStringLiteral("CircleProgress"); }
    void SetAttribute(const QString& name, const QString& value);

    // Degrees the ring covers now.
    int sweepDegrees() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QColor background_{0xE0, 0xE0, 0xE0};
    QColor foreground_{0x2F, 0x80, 0xED};
};

}  // namespace oberin
