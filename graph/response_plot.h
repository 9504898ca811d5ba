#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace oberin {

// A curve of the analysis graph, on the standard grid.
struct PlotCurve {
    QString label;
    QColor color;
    bool dashed = false;
    std::vector<double> values;
};

struct PlotAxis {
    double min = -30;
    double max = 12;
    double step = 6;
    QString unit;   // "dB", "°", "ms"
    QString title;  // "Level (dB)"
};

// Curves against frequency on a logarithmic 20 Hz-20 kHz axis with a labelled value axis, a
// legend naming each curve, and under the mouse a line with the value of every curve there.
class ResponsePlot : public QWidget {
    Q_OBJECT

public:
    explicit ResponsePlot(QWidget* parent = nullptr);

    void setCurves(std::vector<PlotCurve> curves, PlotAxis axis);
    const std::vector<PlotCurve>& curves() const { return curves_; }
    const PlotAxis& axis() const { return axis_; }

    // Where the curves are drawn, inside the axis labels.
    QRect plotArea() const;
    // The legend's rows, one per curve.
    std::vector<QRect> legendRows() const;
    // The readout for the mouse at `x`: the frequency, then each curve's value; none outside
    // the plot.
    std::optional<QStringList> readoutAt(int x) const;
    // Every text the graph draws with its box, to check that none is cut or overlaps another.
    std::vector<std::pair<QString, QRect>> textBoxes() const;

    // `value` with `decimals` decimals, never "-0.0".
    static QString number(double value, int decimals);

    QSize sizeHint() const override { return {720, 400}; }
    QSize minimumSizeHint() const override { return {420, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int xOf(double hz) const;
    double hzAt(int x) const;
    // Not held inside the plot: the painter's clip cuts a curve that leaves it.
    double yOf(double value) const;

    std::vector<PlotCurve> curves_;
    PlotAxis axis_;
    std::optional<int> cursorX_;
};

}  // namespace oberin
