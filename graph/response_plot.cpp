#include "graph/response_plot.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "response/channel_response.h"

namespace oberin {
namespace {

constexpr double kLowHz = 20.0;
constexpr double kHighHz = 20000.0;
constexpr int kGridHz[] = {20,   30,   40,   50,   60,   70,   80,    90,   100,  200,
                           300,  400,  500,  600,  700,  800,  900,   1000, 2000, 3000,
                           4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
constexpr int kLabelledHz[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
constexpr QRgb kBackground = 0xFF12161C;
constexpr QRgb kResponseGridColor = 0xFF2C333D;
constexpr QRgb kTextColor = 0xFFB8C2CE;
constexpr QRgb kBoxColor = 0xE0161B22;
constexpr QRgb kCursorColor = 0xFF8893A0;
// Below this a curve is taken as silent and not drawn.
constexpr double kSilentBelow = -300.0;
constexpr int kPad = 6;

QString frequencyText(double hz) {
    if (hz >= 1000.0) {
        const double k = hz / 1000.0;
        return QString::number(k, 'g', k >= 10.0 ? 3 : 2) + QStringLiteral("k");
    }
    return QString::number(static_cast<int>(std::lround(hz)));
}

QString valueText(double v, const QString& unit) {
    const int decimals = unit == QStringLiteral("ms") ? 3 : 1;
    return ResponsePlot::number(v, decimals) + (unit == QStringLiteral("°") ? "" : " ") + unit;
}

}  // namespace

QString ResponsePlot::number(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // A value that rounds to zero from below reads "-0.0"; no reader wants the sign.
    if (text.startsWith(QLatin1Char('-')) &&
        text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty()) {
        text.remove(0, 1);
    }
    return text;
}

ResponsePlot::ResponsePlot(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ResponsePlot::setCurves(std::vector<PlotCurve> curves, PlotAxis axis) {
    curves_ = std::move(curves);
    axis_ = std::move(axis);
    update();
}

QRect ResponsePlot::plotArea() const {
    const QFontMetrics m(font());
    const int left = m.horizontalAdvance(QStringLiteral("-180.0 ms")) + m.height() + 2 * kPad;
    const int bottom = 2 * m.height() + 2 * kPad;
    return QRect(left, kPad + 2, std::max(1, width() - left - 2 * kPad),
                 std::max(1, height() - bottom - kPad - 2));
}

int ResponsePlot::xOf(double hz) const {
    const QRect a = plotArea();
    const double t = std::log(hz / kLowHz) / std::log(kHighHz / kLowHz);
    return a.left() + static_cast<int>(std::lround(t * (a.width() - 1)));
}

double ResponsePlot::hzAt(int x) const {
    const QRect a = plotArea();
    const double t = static_cast<double>(x - a.left()) / std::max(1, a.width() - 1);
    return kLowHz * std::pow(kHighHz / kLowHz, t);
}

double ResponsePlot::yOf(double value) const {
    const QRect a = plotArea();
    const double span = axis_.max > axis_.min ? axis_.max - axis_.min : 1.0;
    return a.top() + (axis_.max - value) / span * (a.height() - 1);
}

std::vector<QRect> ResponsePlot::legendRows() const {
    const QFontMetrics m(font());
    int widest = 0;
    for (const PlotCurve& c : curves_) {
        widest = std::max(widest, m.horizontalAdvance(c.label));
    }
    const QRect a = plotArea();
    const int rowWidth = widest + 28 + 2 * kPad;
    const int rowHeight = m.height() + 4;
    std::vector<QRect> rows;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        rows.emplace_back(a.right() - kPad - rowWidth,
                          a.top() + kPad + static_cast<int>(i) * rowHeight, rowWidth, rowHeight);
    }
    return rows;
}

std::optional<QStringList> ResponsePlot::readoutAt(int x) const {
    const QRect a = plotArea();
    if (x < a.left() || x > a.right()) {
        return std::nullopt;
    }
    const double hz = hzAt(x);
    const auto grid = StandardFrequencyGrid();
    const auto at = std::lower_bound(grid.begin(), grid.end(), hz);
    std::size_t i = static_cast<std::size_t>(at - grid.begin());
    if (i > 0 && (i == grid.size() || hz / grid[i - 1] < grid[i] / hz)) {
        --i;
    }
    QStringList lines{frequencyText(grid[i]) + QStringLiteral(" Hz")};
    for (const PlotCurve& c : curves_) {
        if (i < c.values.size()) {
            lines << c.label + QStringLiteral(": ") +
                         (c.values[i] < kSilentBelow ? QStringLiteral("-")
                                                     : valueText(c.values[i], axis_.unit));
        }
    }
    return lines;
}

std::vector<std::pair<QString, QRect>> ResponsePlot::textBoxes() const {
    std::vector<std::pair<QString, QRect>> boxes;
    const QFontMetrics m(font());
    const QRect a = plotArea();
    for (const int hz : kLabelledHz) {
        const QString text = frequencyText(hz);
        const int w = m.horizontalAdvance(text);
        const int x = std::clamp(xOf(hz) - w / 2, a.left(), width() - w - 1);
        boxes.emplace_back(text, QRect(x, a.bottom() + 4, w, m.height()));
    }
    const int titleW = m.horizontalAdvance(QStringLiteral("Hz"));
    boxes.emplace_back(
        QStringLiteral("Hz"),
        QRect(a.center().x() - titleW / 2, a.bottom() + 4 + m.height(), titleW, m.height()));
    if (axis_.step > 0) {
        const int count = static_cast<int>(std::floor((axis_.max - axis_.min) / axis_.step + 1e-9));
        for (int k = 0; k <= count; ++k) {
            const double v = axis_.min + k * axis_.step;
            const QString text = QString::number(v, 'g', 6);
            const int w = m.horizontalAdvance(text);
            boxes.emplace_back(
                text, QRect(a.left() - kPad - w,
                            static_cast<int>(std::lround(yOf(v))) - m.height() / 2, w, m.height()));
        }
    }
    return boxes;
}

void ResponsePlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kBackground));
    const QRect a = plotArea();
    const QFontMetrics m(font());

    p.setPen(QPen(QColor::fromRgba(kResponseGridColor), 1));
    for (const int hz : kGridHz) {
        p.drawLine(xOf(hz), a.top(), xOf(hz), a.bottom());
    }
    if (axis_.step > 0) {
        for (double v = axis_.min; v <= axis_.max + 1e-9; v += axis_.step) {
            p.drawLine(QPointF(a.left(), yOf(v)), QPointF(a.right(), yOf(v)));
        }
    }
    p.drawRect(a.adjusted(0, 0, -1, -1));

    p.setPen(QColor::fromRgba(kTextColor));
    for (const auto& [text, box] : textBoxes()) {
        p.drawText(box, Qt::AlignCenter, text);
    }
    // The value axis's title, turned to run up its side.
    p.save();
    p.translate(kPad, a.center().y());
    p.rotate(-90);
    const int titleW = m.horizontalAdvance(axis_.title);
    p.drawText(QRect(-titleW / 2, 0, titleW, m.height()), Qt::AlignCenter, axis_.title);
    p.restore();

    p.setClipRect(a);
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto grid = StandardFrequencyGrid();
    const bool wraps = axis_.unit == QStringLiteral("°");
    for (const PlotCurve& c : curves_) {
        QPainterPath path;
        bool open = false;
        double last = 0;
        for (std::size_t i = 0; i < c.values.size() && i < grid.size(); ++i) {
            if (grid[i] < kLowHz * 0.98 || grid[i] > kHighHz * 1.02 || c.values[i] < kSilentBelow) {
                open = false;
                continue;
            }
            const QPointF point(xOf(grid[i]), yOf(c.values[i]));
            // A wrapped phase jumps by a turn: no line across the graph there.
            if (open && !(wraps && std::fabs(c.values[i] - last) > 180.0)) {
                path.lineTo(point);
            } else {
                path.moveTo(point);
            }
            open = true;
            last = c.values[i];
        }
        QPen pen(c.color, c.dashed ? 1.4 : 2.0);
        pen.setStyle(c.dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawPath(path);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    const std::vector<QRect> rows = legendRows();
    if (!rows.empty()) {
        p.fillRect(rows.front().united(rows.back()), QColor::fromRgba(kBoxColor));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRect r = rows[i];
        QPen pen(curves_[i].color, 2);
        pen.setStyle(curves_[i].dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(r.left() + kPad, r.center().y(), r.left() + kPad + 18, r.center().y());
        p.setPen(QColor::fromRgba(kTextColor));
        p.drawText(r.adjusted(kPad + 24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   curves_[i].label);
    }

    if (cursorX_) {
        if (const auto lines = readoutAt(*cursorX_)) {
            p.setPen(QPen(QColor::fromRgba(kCursorColor), 1, Qt::DotLine));
            p.drawLine(*cursorX_, a.top(), *cursorX_, a.bottom());
            int w = 0;
            for (const QString& line : *lines) {
                w = std::max(w, m.horizontalAdvance(line));
            }
            const int h = static_cast<int>(lines->size()) * m.height() + 2 * kPad;
            const int left = *cursorX_ + 8 + w + 2 * kPad < a.right()
                                 ? *cursorX_ + 8
                                 : *cursorX_ - 8 - w - 2 * kPad;
            QRect box(left, a.top() + kPad, w + 2 * kPad, h);
            // Below the legend where the two would meet.
            if (!rows.empty() && box.intersects(rows.front().united(rows.back()))) {
                box.moveTop(rows.back().bottom() + kPad);
            }
            p.fillRect(box, QColor::fromRgba(kBoxColor));
            p.setPen(QColor::fromRgba(kTextColor));
            int y = box.top() + kPad;
            for (const QString& line : *lines) {
                p.drawText(QRect(box.left() + kPad, y, w, m.height()), Qt::AlignLeft, line);
                y += m.height();
            }
        }
    }
}

void ResponsePlot::mouseMoveEvent(QMouseEvent* event) {
    cursorX_ = static_cast<int>(event->position().x());
    update();
}

void ResponsePlot::leaveEvent(QEvent*) {
    cursorX_.reset();
    update();
}

}  // namespace oberin
