/*
 * Draws the progress bar as a disc, a pie slice in the foreground colour over it, and a white
 * centre that leaves the slice showing as a ring. Colours come from skin attributes, set directly
 * or through events caught in event().
 */
#include "ui/circle_progress_ui.h"

#include <QPainter>

#include "response/calibration_plot_geometry.h"
#include "ui/skin_attribute.h"

namespace oberin {

namespace {
// Qt counts angles anticlockwise from three o'clock in sixteenths of a degree; the ring starts
// at six o'clock and grows clockwise.
constexpr int kQtDegree = 16;
constexpr int kStartAtBottom = -90 * kQtDegree;
}  // namespace

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

void CCircleProgressUI::SetAttribute(const QString& name, const QString& value) {
    if (name == QLatin1String("bkcolor")) {
        background_ = skinColor(value);
        update();
    } else if (name == QLatin1String("forecolor")) {
        foreground_ = skinColor(value);
        update();
    }
}

bool CCircleProgressUI::event(QEvent* e) {
    // When dynamicAttribute yields a name and value from the event, they are applied as a skin
    // attribute; the event then goes on to QProgressBar either way.
    if (const auto attribute = dynamicAttribute(*this, *e)) {
        SetAttribute(attribute->first, attribute->second);
    }
    return QProgressBar::event(e);
}

int CCircleProgressUI::sweepDegrees() const {
    return progressSweepDegrees(minimum(), maximum(), value());
}

void CCircleProgressUI::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QRect r = rect();
    p.setBrush(background_);
    p.drawEllipse(r);
    p.setBrush(foreground_);
    // The pie covers the whole disc radius; the white ellipse drawn next covers its centre,
    // leaving a ring kProgressRingInset wide.
    p.drawPie(r, kStartAtBottom, -sweepDegrees() * kQtDegree);
    p.setBrush(Qt::white);
    p.drawEllipse(r.adjusted(kProgressRingInset, kProgressRingInset, -kProgressRingInset,
                             -kProgressRingInset));
}

}  // namespace oberin
