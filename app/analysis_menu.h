#pragma once

#include <QPointer>
#include <QWidget>

#include "dialogs/analysis_wnd.h"
#include "ui/route_table.h"

namespace oberin {

class EqualizerManager;

// Advanced > Phase and sum…: the analysis window over the live tune and the measurements shown
// over the outputs, opened once and brought forward when asked again.
class AnalysisMenu {
public:
    AnalysisMenu(QWidget* window, EqualizerManager& manager) : window_(window), manager_(manager) {}
    ~AnalysisMenu() {
        if (analysis_) {
            analysis_->detach();
        }
    }
    AnalysisMenu(const AnalysisMenu&) = delete;
    AnalysisMenu& operator=(const AnalysisMenu&) = delete;

    void addRoutes(ui::RouteTable& menuRoutes);
    // Opens the window with the current output ticked, or brings it forward.
    void open();
    CAnalysisWnd* analysisWindow() const { return analysis_.data(); }

private:
    CAnalysisWnd::Shown shown(const std::vector<int>& outputs, CAnalysisWnd::View view) const;

    QWidget* window_;
    EqualizerManager& manager_;
    QPointer<CAnalysisWnd> analysis_;
};

}  // namespace oberin
