#pragma once

#include "ui/skin_dialog.h"

namespace oberin {

// The modal waiting window shown while a background job runs. Its owner opens it on message
// 1274 and closes it with result 1 on 1275; "confirm_btn" closes it with 1, "cancel_btn" with 0.
class CLoadingWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    explicit CLoadingWnd(QWidget* owner);
};

}  // namespace oberin
