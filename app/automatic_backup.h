#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

namespace oberin {

class WholeUnitReading;
struct EqualizerData;

// The backup of the whole unit offered before an operation that overwrites it (a restore, a
// firmware upgrade): read from the unit into the model, written into the backup folder as a
// whole-unit file, checked by reading it back; the oldest automatic backups beyond the newest
// five go. A backup that fails stops the operation with a notice; the user may untick it to go
// on without one.
class AutomaticBackup {
public:
    // The time a backup is named for.
    using Now = std::function<std::chrono::system_clock::time_point()>;

    // `data` is the window's model the reading fills; `folder` holds the backups alone.
    AutomaticBackup(QWidget* window, WholeUnitReading& reading, const EqualizerData& data,
                    QString folder, Now now = {});

    // Asks `textKey` with the backup offered (ticked). When the user goes on, the unit is backed
    // up first if the box stayed ticked, then `proceed` runs (GUI thread); a Cancel, or a backup
    // that failed or was cancelled, runs nothing.
    void askThenRun(const QString& textKey, std::function<void()> proceed);
    // Backs the unit up, then runs `proceed` if the backup was written and verified.
    void run(std::function<void()> proceed);

    const QString& folder() const { return folder_; }

private:
    QWidget* window_;
    WholeUnitReading& reading_;
    const EqualizerData& data_;
    QString folder_;
    Now now_;
};

}  // namespace oberin
