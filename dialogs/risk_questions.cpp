#include "dialogs/risk_questions.h"

#include "dialogs/msg_wnd.h"

namespace oberin {

bool acceptUnprotectedOutputs(QWidget* owner, std::span<const UnprotectedOutput> outputs) {
    if (outputs.empty()) {
        return true;
    }
    CMsgWnd w(owner);
    w.prepare(QStringLiteral("${protect_title}"),
              QString::fromStdString(unprotectedWarning(outputs)),
              {QStringLiteral("${protect_go_on}"), QStringLiteral("${cancel}")});
    w.preferCancel();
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
