#include "app/analysis_menu.h"

#include "manager/acoustic_curves.h"
#include "manager/equalizer_manager.h"
#include "ui/keyed_text.h"

#include <cmath>

namespace oberin {
namespace {

QString axisTitle(ResponseView view) {
    switch (view) {
        case ResponseView::Phase:
            return QStringLiteral("${analysis_axis_phase}");
        case ResponseView::GroupDelay:
            return QStringLiteral("${analysis_axis_delay}");
        case ResponseView::Magnitude:
        default:
            return QStringLiteral("${analysis_axis_level}");
    }
}

}  // namespace

void AnalysisMenu::addRoutes(ui::RouteTable& menuRoutes) {
    menuRoutes.add(QStringList{ui::notify::kClick}, ui::NameMatch::Is,
                   {QStringLiteral("advance_item_analysis")},
                   [this](const ui::Notification&) { open(); });
}

void AnalysisMenu::open() {
    if (analysis_.isNull()) {
        analysis_ = new CAnalysisWnd(
            window_, [this](const std::vector<int>& outputs, CAnalysisWnd::View view) {
                return shown(outputs, view);
            });
        analysis_->setAttribute(Qt::WA_DeleteOnClose);
        analysis_->choose({manager_.currentChannel()});
    }
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
}

CAnalysisWnd::Shown AnalysisMenu::shown(const std::vector<int>& outputs,
                                        CAnalysisWnd::View view) const {
    const ResponseView shownView = view == CAnalysisWnd::Phase        ? ResponseView::Phase
                                   : view == CAnalysisWnd::GroupDelay ? ResponseView::GroupDelay
                                                                      : ResponseView::Magnitude;
    const AcousticCurves curves =
        acousticCurves(manager_.data().live, manager_.graph().overlays(), outputs, shownView);
    CAnalysisWnd::Shown out;
    for (const AcousticCurve& c : curves.curves) {
        out.curves.push_back(
            {QString::fromStdString(c.label), QColor::fromRgba(c.color), c.dashed, c.values});
    }
    out.axis = {curves.axis.min, curves.axis.max, curves.axis.step,
                QString::fromStdString(curves.axis.unit), axisTitle(shownView)};
    out.note = outputs.empty()        ? QStringLiteral("${analysis_none}")
               : !curves.note.empty() ? QString::fromStdString(curves.note)
               : curves.acoustic      ? QStringLiteral("${analysis_acoustic}")
                                      : QStringLiteral("${analysis_electrical_only}");
    if (curves.polarity) {
        const PolarityHint& p = *curves.polarity;
        const auto db = [](double level) {
            return level < -99.0 ? QStringLiteral("< -99") : ResponsePlot::number(level, 1);
        };
        const QString inverted = QStringLiteral("CH%1").arg(p.inverted + 1);
        out.note +=
            QStringLiteral("\n") + ui::formatKeyed(QStringLiteral("${analysis_polarity}"),
                                                   {QStringLiteral("CH%1").arg(outputs[0] + 1),
                                                    inverted, QString::number(std::lround(p.hz)),
                                                    db(p.asSetDb), db(p.invertedDb), inverted});
    }
    return out;
}

}  // namespace oberin
