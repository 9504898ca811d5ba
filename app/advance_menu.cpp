#include "app/advance_menu.h"

#include "app/qt_message_sink.h"
#include "dialogs/noise_threshold_wnd.h"
#include "manager/equalizer_manager.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

void AdvanceMenu::addRoutes(ui::RouteTable& menuRoutes) {
    menuRoutes.add({ui::notify::kClick}, NameMatch::Is,
                   {QStringLiteral("advance_item_noise_threshold")},
                   [this](const Notification&) { openNoiseThreshold(); });
}

void AdvanceMenu::openNoiseThreshold() {
    CNoiseThresholdWnd wnd(setup_.window, setup_.manager->data().live, *setup_.device,
                           setup_.connected && setup_.connected());
    const ReceiverScope reports(setup_.sink, TargetWindow::Auxiliary, &wnd);
    wnd.exec();
}

}  // namespace oberin
