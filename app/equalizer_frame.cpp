#include "app/equalizer_frame.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace oberin {

EqualizerFrame::EqualizerFrame(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EqualizerFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x0c, 0x0f, 0x13));
    p.setPen(QColor(0x26, 0x2d, 0x36));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QRectF plot = QRectF(rect()).adjusted(40, 18, -22, -24);
    const double logMin = std::log10(20.0);
    const double logSpan = std::log10(20000.0) - logMin;
    auto xOf = [&](double hz) {
        return plot.left() + (std::log10(hz) - logMin) / logSpan * plot.width();
    };
    auto yOf = [&](double db) { return plot.top() + (20.0 - db) / 40.0 * plot.height(); };

    QFont f = font();
    f.setPixelSize(10);
    p.setFont(f);
    for (int decade : {10, 100, 1000, 10000}) {
        for (int k = 1; k < 10; ++k) {
            const double hz = decade * k;
            if (hz < 20 || hz > 20000) {
                continue;
            }
            p.setPen(QColor(k == 1 || k == 2 ? 0x2a : 0x1c, k == 1 || k == 2 ? 0x31 : 0x21,
                            k == 1 || k == 2 ? 0x3b : 0x28));
            p.drawLine(QPointF(xOf(hz), plot.top()), QPointF(xOf(hz), plot.bottom()));
        }
    }
    constexpr std::array<std::pair<int, const char*>, 7> kFreqLabels{{{20, "20"},
                                                                      {50, "50"},
                                                                      {100, "100"},
                                                                      {500, "500"},
                                                                      {1000, "1k"},
                                                                      {5000, "5k"},
                                                                      {20000, "20k"}}};
    p.setPen(QColor(0x7d, 0x87, 0x95));
    for (const auto& [hz, text] : kFreqLabels) {
        p.drawText(QRectF(xOf(hz) - 20, plot.bottom() + 4, 40, 14), Qt::AlignCenter,
                   QString::fromLatin1(text));
    }
    for (int db = -20; db <= 20; db += 5) {
        p.setPen(db == 0 ? QColor(0x4a, 0x54, 0x62) : QColor(0x1f, 0x25, 0x2d));
        p.drawLine(QPointF(plot.left(), yOf(db)), QPointF(plot.right(), yOf(db)));
        if (db % 10 == 0) {
            p.setPen(QColor(0x7d, 0x87, 0x95));
            p.drawText(QRectF(0, yOf(db) - 7, 34, 14), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(db));
        }
    }
    p.setPen(QColor(0x7d, 0x87, 0x95));
    p.drawText(QRectF(0, 2, 34, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("dB"));
    p.drawText(QRectF(0, plot.bottom() + 4, 24, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Hz"));
    // The flat response of an untouched channel.
    p.setPen(QPen(QColor(0xf5, 0x9e, 0x0b, 0x90), 1.5));
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
}

}  // namespace oberin
