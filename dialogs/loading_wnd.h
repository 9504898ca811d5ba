#pragma once

#include <QPointer>

#include "ui/skin_dialog.h"

namespace oberin {

// The modal waiting window shown while a background job runs. Its owner opens it on message
// 1274 and closes it with result 1 on 1275; "confirm_btn" closes it with 1, "cancel_btn" with 0.
class CLoadingWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    explicit CLoadingWnd(QWidget* owner);

    // Shows how far the job has come: `keyedText` with `done` and `total` filled into its two
    // "%d", and the bar at `done` of `total`.
    void showProgress(const QString& keyedText, int done, int total);
    // Shows "cancel_btn", for a job that can stop part-way; its click closes the window with 0.
    void offerCancel();
};

// The one loading window a window keeps while its job runs: open() shows a fresh one modal over
// the owner (closing any earlier one, so a repeated 1274 never stacks two), close() closes it with
// result 1. Neither blocks: the job's messages still reach the owner.
class LoadingWindowSlot {
public:
    explicit LoadingWindowSlot(QWidget* owner) : owner_(owner) {}

    void open();
    void close();
    CLoadingWnd* window() const { return window_.data(); }

private:
    QWidget* owner_;
    QPointer<CLoadingWnd> window_;
};

}  // namespace oberin
