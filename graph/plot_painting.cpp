#include "graph/plot_painting.h"

#include <QPainter>

namespace oberin {

namespace {

constexpr QRgb kGridColor = 0xFF444444;

template <class Point>
QPainterPath chainPath(std::span<const Point> points) {
    if (points.empty()) {
        return {};
    }
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        path.cubicTo(QPointF(points[i].x, points[i].y), QPointF(points[i + 1].x, points[i + 1].y),
                     QPointF(points[i + 2].x, points[i + 2].y));
    }
    return path;
}

}  // namespace

void drawPlotGrid(QPainter& p, const PlotRect& plot, int zeroY, std::span<const int> levelYs,
                  int lineWidth) {
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen solid(QColor::fromRgba(kGridColor), lineWidth);
    QPen dotted = solid;
    dotted.setStyle(Qt::DotLine);
    p.setPen(solid);
    p.drawRect(QRect(plot.left, plot.top, plot.width(), plot.height())
                   .adjusted(0, 0, -lineWidth, -lineWidth));
    p.drawLine(plot.left, zeroY, plot.left + plot.width(), zeroY);
    p.setPen(dotted);
    for (int y : levelYs) {
        p.drawLine(plot.left, y, plot.right, y);
    }
    p.setPen(solid);
    for (int hz : kGridFrequencies) {
        if (hz == kAxisMaxHz) {
            continue;
        }
        const int x = frequencyToX(plot, hz);
        p.drawLine(x, plot.top, x, plot.bottom);
    }
}

QPainterPath bezierChain(std::span<const PlotPoint> points, size_t count) {
    return chainPath(points.first(std::min(count, points.size())));
}

QPainterPath bezierChain(std::span<const PlotPointF> points) {
    return chainPath(points);
}

}  // namespace oberin
