#include "app/automatic_backup.h"

#include <filesystem>
#include <utility>

#include "app/whole_unit_reading.h"
#include "common/debug_log.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/risk_questions.h"
#include "formats/unit_backups.h"
#include "model/equalizer_data.h"
#include "ui/keyed_text.h"

namespace oberin {

AutomaticBackup::AutomaticBackup(QWidget* window, WholeUnitReading& reading,
                                 const EqualizerData& data, QString folder, Now now)
    : window_(window),
      reading_(reading),
      data_(data),
      folder_(std::move(folder)),
      now_(now ? std::move(now) : Now([] { return std::chrono::system_clock::now(); })) {}

void AutomaticBackup::askThenRun(const QString& textKey, std::function<void()> proceed) {
    const BackupAnswer answer = askWithBackup(window_, textKey);
    if (!answer.proceed) {
        return;
    }
    if (!answer.backup) {
        OLOG("automatic backup declined\n");
        proceed();
        return;
    }
    run(std::move(proceed));
}

void AutomaticBackup::run(std::function<void()> proceed) {
    reading_.start([this, proceed = std::move(proceed)](WholeUnitReading::Outcome outcome) {
        if (outcome == WholeUnitReading::Outcome::Cancelled) {
            return;
        }
        const std::filesystem::path folder(folder_.toStdU16String());
        BackupResult written;
        if (outcome == WholeUnitReading::Outcome::Read) {
            written = writeVerifiedBackup(data_, folder, now_());
        }
        if (written.outcome != BackupOutcome::Written) {
            OLOG("automatic backup failed (%d)\n", static_cast<int>(written.outcome));
            CMsgWnd::notice(window_,
                            ui::formatKeyed(QStringLiteral("${backup_failed}"), {folder_}));
            return;
        }
        OLOG("automatic backup %s\n", written.path.string().c_str());
        pruneBackups(folder);
        proceed();
    });
}

}  // namespace oberin
