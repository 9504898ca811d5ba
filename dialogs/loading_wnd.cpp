#include "dialogs/loading_wnd.h"

namespace oberin {

CLoadingWnd::CLoadingWnd(QWidget* owner)
    : SkinDialog(QStringLiteral("XML_LOADING"), QStringLiteral("loadingwnd"), owner) {
    closeOnClick(QStringLiteral("confirm_btn"), 1);
    closeOnClick(QStringLiteral("cancel_btn"), 0);
}

}  // namespace oberin
