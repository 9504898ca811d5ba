#pragma once

#include <QWidget>
#include <functional>

#include "ui/route_table.h"

namespace oberin {

class DspDevice;
class EqualizerManager;
class QtMessageSink;

// The advanced menu's items: the room calibration and the input noise threshold windows, each
// the receiver of the unit's reports for it while it is open.
class AdvanceMenu {
public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        DspDevice* device = nullptr;
        // Where the unit's reports are routed; none in tests that need none.
        QtMessageSink* sink = nullptr;
        // Whether a unit is connected.
        std::function<bool()> connected;
    };

    explicit AdvanceMenu(const Setup& setup) : setup_(setup) {}

    // Adds the items' rows to the window's menu routing.
    void addRoutes(ui::RouteTable& menuRoutes);

    void openNoiseThreshold();

private:
    Setup setup_;
};

}  // namespace oberin
