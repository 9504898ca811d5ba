#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>

#include "manager/tune_snapshots.h"
#include "ui/route_table.h"
#include "ui/widget_controls.h"

namespace oberin {

class EqualizerManager;

// A/B in the top bar: buttons A and B keep the current tune (the first click, or Ctrl+click)
// and play it (a click once kept); F2 plays the other one. With "Match loudness" ticked, B plays
// at the main volume that makes it as loud as A, and the offset is shown beside the buttons.
class AbControls final : public QObject {
public:
    AbControls(QWidget* window, EqualizerManager& manager, ui::WidgetControls& controls,
               std::function<void()> changed);

    void addRoutes(ui::RouteTable& routes);
    void clicked(TuneSnapshots::Slot slot, bool keep);
    // Plays the slot that is not playing (A when none is).
    void switchOver();
    // Shows which snapshots A and B hold (after the snapshot window changed them).
    void refresh();

private:
    void keep(TuneSnapshots::Slot slot);
    void play(TuneSnapshots::Slot slot);

    EqualizerManager& manager_;
    ui::WidgetControls& controls_;
    std::function<void()> changed_;
    std::optional<TuneSnapshots::Slot> playing_;
};

}  // namespace oberin
