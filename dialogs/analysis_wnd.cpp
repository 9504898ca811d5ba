#include "dialogs/analysis_wnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QTimer>

#include "ui/keyed_text.h"

namespace oberin {
namespace {

// How often the window looks whether the tune changed: often enough to follow a drag.
constexpr int kFollowMs = 100;

QString checkName(int output) {
    return QStringLiteral("analysis_ch%1").arg(output + 1);
}

bool sameCurve(const PlotCurve& a, const PlotCurve& b) {
    return a.label == b.label && a.color == b.color && a.dashed == b.dashed && a.values == b.values;
}

}  // namespace

bool CAnalysisWnd::Shown::operator==(const Shown& other) const {
    return note == other.note && axis.min == other.axis.min && axis.max == other.axis.max &&
           axis.step == other.axis.step && axis.unit == other.axis.unit &&
           axis.title == other.axis.title &&
           std::equal(curves.begin(), curves.end(), other.curves.begin(), other.curves.end(),
                      sameCurve);
}

CAnalysisWnd::CAnalysisWnd(QWidget* owner, Source source)
    : SkinDialog(QStringLiteral("XML_ANALYSIS"), QStringLiteral("analysiswnd"), owner),
      source_(std::move(source)),
      view_(qobject_cast<QComboBox*>(control(QStringLiteral("analysis_view")))) {
    setModal(false);
    if (QWidget* holder = control(QStringLiteral("analysis_plot")); holder != nullptr) {
        plot_ = new ResponsePlot(holder);  // owned by its holder
        if (holder->layout() != nullptr) {
            holder->layout()->addWidget(plot_);
        }
    }
    for (int c = 0; c < 6; ++c) {
        if (auto* box = qobject_cast<QCheckBox*>(control(checkName(c)))) {
            connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
        }
    }
    if (view_ != nullptr) {
        connect(view_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    }
    follow_ = new QTimer(this);
    connect(follow_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            refresh();
        }
    });
    follow_->start(kFollowMs);
}

void CAnalysisWnd::choose(const std::vector<int>& outputs) {
    for (int c = 0; c < 6; ++c) {
        if (auto* box = qobject_cast<QCheckBox*>(control(checkName(c)))) {
            const QSignalBlocker quiet(box);
            box->setChecked(std::find(outputs.begin(), outputs.end(), c) != outputs.end());
        }
    }
    refresh();
}

void CAnalysisWnd::setView(View view) {
    if (view_ != nullptr) {
        view_->setCurrentIndex(view);
    }
}

std::vector<int> CAnalysisWnd::chosen() const {
    std::vector<int> out;
    for (int c = 0; c < 6; ++c) {
        if (auto* box = qobject_cast<QCheckBox*>(control(checkName(c))); box && box->isChecked()) {
            out.push_back(c);
        }
    }
    return out;
}

void CAnalysisWnd::detach() {
    follow_->stop();
    source_ = nullptr;
}

void CAnalysisWnd::refresh() {
    if (!source_ || plot_ == nullptr) {
        return;
    }
    Shown now = source_(chosen(), static_cast<View>(view_ != nullptr ? view_->currentIndex() : 0));
    if (now == shown_) {
        return;
    }
    shown_ = now;
    for (PlotCurve& c : now.curves) {
        c.label = ui::formatKeyed(c.label, {});
    }
    now.axis.title = ui::formatKeyed(now.axis.title, {});
    plot_->setCurves(std::move(now.curves), std::move(now.axis));
    ui::setKeyedText(control(QStringLiteral("analysis_note")), shown_.note);
}

}  // namespace oberin
