#include "dialogs/loading_wnd.h"

namespace oberin {

CLoadingWnd::CLoadingWnd(QWidget* owner)
    : SkinDialog(QStringLiteral("XML_LOADING"), QStringLiteral("loadingwnd"), owner) {
    closeOnClick(QStringLiteral("confirm_btn"), 1);
    closeOnClick(QStringLiteral("cancel_btn"), 0);
}

void LoadingWindowSlot::open() {
    close();
    window_ = new CLoadingWnd(owner_);
    window_->open();
}

void LoadingWindowSlot::close() {
    if (window_) {
        window_->done(1);
        window_->deleteLater();
        window_ = nullptr;
    }
}

}  // namespace oberin
