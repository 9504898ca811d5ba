#include "dialogs/risk_questions.h"

#include <QLayout>
#include <algorithm>

#include "dialogs/msg_wnd.h"

namespace oberin {
namespace {

// Room for "CH4 · Front right mid + tweeter (Mid + tweeter): High-pass 250 Hz, safe from 600 Hz".
constexpr int kWarningWidth = 620;

}  // namespace

bool acceptUnprotectedOutputs(QWidget* owner, std::span<const UnprotectedOutput> outputs) {
    if (outputs.empty()) {
        return true;
    }
    CMsgWnd w(owner);
    w.prepare(QStringLiteral("${protect_title}"),
              QString::fromStdString(unprotectedWarning(outputs)),
              {QStringLiteral("${protect_go_on}"), QStringLiteral("${cancel}")});
    w.preferCancel();
    // A line per output: the window is wide enough for one, and tall enough for them all.
    w.setMinimumWidth(kWarningWidth);
    w.adjustSize();
    if (QLayout* layout = w.layout(); layout != nullptr && layout->hasHeightForWidth()) {
        w.resize(w.width(), std::max(w.height(), layout->totalHeightForWidth(w.width())));
    }
    return w.exec() == 1;
}

BackupAnswer askWithBackup(QWidget* owner, const QString& textKey) {
    CMsgWnd w(owner);
    w.prepare(QStringLiteral("${tips}"), textKey,
              {QStringLiteral("${confirm}"), QStringLiteral("${cancel}")});
    w.offerOption(QStringLiteral("${backup_first}"), true);
    const bool proceed = w.exec() == 1;
    return {proceed, proceed && w.optionChecked()};
}

}  // namespace oberin
