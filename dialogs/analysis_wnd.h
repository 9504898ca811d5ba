#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "graph/response_plot.h"
#include "ui/skin_dialog.h"

class QComboBox;
class QTimer;

namespace oberin {

// Outputs alone or summed, in level, phase or group delay, beside the main window while the user
// tunes: it follows every change of the tune. Not modal.
class CAnalysisWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    // The views, in the order of the view list.
    enum View { Level = 0, Phase = 1, GroupDelay = 2 };

    struct Shown {
        std::vector<PlotCurve> curves;
        PlotAxis axis;
        QString note;  // language keys allowed
        bool operator==(const Shown& other) const;
    };
    // What to show for the ticked outputs (0-5) in a view.
    using Source = std::function<Shown(const std::vector<int>& outputs, View view)>;

    CAnalysisWnd(QWidget* owner, Source source);

    // Ticks exactly `outputs`.
    void choose(const std::vector<int>& outputs);
    void setView(View view);
    std::vector<int> chosen() const;
    // Asks the source again; the graph is redrawn only when something changed.
    void refresh();
    ResponsePlot* plot() const { return plot_; }
    // Forgets the source: what it shows is going away before the window does.
    void detach();

private:
    Source source_;
    ResponsePlot* plot_ = nullptr;
    QComboBox* view_ = nullptr;
    QTimer* follow_ = nullptr;
    Shown shown_;
};

}  // namespace oberin
