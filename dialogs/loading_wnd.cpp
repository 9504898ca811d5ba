#include "dialogs/loading_wnd.h"

#include <QProgressBar>
#include <algorithm>

#include "ui/keyed_text.h"

namespace oberin {

CLoadingWnd::CLoadingWnd(QWidget* owner)
    : SkinDialog(QStringLiteral("XML_LOADING"), QStringLiteral("loadingwnd"), owner) {
    closeOnClick(QStringLiteral("confirm_btn"), 1);
    closeOnClick(QStringLiteral("cancel_btn"), 0);
}

void CLoadingWnd::showProgress(const QString& keyedText, int done, int total) {
    if (auto* bar = qobject_cast<QProgressBar*>(control(QStringLiteral("loading_progress")))) {
        bar->setRange(0, std::max(total, 1));
        bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    }
    if (QWidget* text = control(QStringLiteral("loading_text"))) {
        ui::setKeyedText(
            text, ui::formatKeyed(keyedText, {QString::number(done), QString::number(total)}));
    }
}

void CLoadingWnd::offerCancel() {
    controls().setVisible("cancel_btn", true);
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
