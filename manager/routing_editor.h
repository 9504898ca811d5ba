#pragma once

#include "manager/edit_context.h"
#include "manager/manager_routes.h"

namespace oberin {

// The input source and the routing boxes of the channel strips: which inputs of the selected
// source feed each output. Box k of channel c (`option_ch_in<k>_<c>`) is bit k-1 of the routing
// mask of (current source, c). A two-input source hides the boxes of inputs 3 and 4.
class RoutingEditor {
public:
    explicit RoutingEditor(EditContext& ctx);

    // The rows for the source combo and the routing boxes.
    void addRoutes(ManagerRoutes& routes);

    // Every channel's routing boxes from the masks of the current source, and the boxes of
    // inputs 3 and 4 shown only for a four-input source. Raises no notification.
    void refresh();
    // Selects the current source's item in the source combo.
    void showSource();
    // The combo's start: only the sources the unit offers are listed.
    void showOfferedSources();

    // A source was chosen in the combo: its routing is shown, and a connected unit switches to
    // it.
    void SetInputSource();
    // Routing box `box` (1-6) of `channel` was checked or unchecked.
    void setRoute(int box, int channel);

private:
    EditContext& ctx_;
};

}  // namespace oberin
