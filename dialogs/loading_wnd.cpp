#include "dialogs/loading_wnd.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

CLoadingWnd::CLoadingWnd(QWidget* owner)
    : SkinDialog(QStringLiteral("XML_LOADING"), QStringLiteral("loadingwnd"), owner) {
    routes()
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("confirm_btn")},
             [this](const Notification&) { done(1); })
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("cancel_btn")},
             [this](const Notification&) { done(0); });
}

}  // namespace oberin
