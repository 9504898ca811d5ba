#pragma once

#include <QString>
#include <QWidget>
#include <span>

#include "model/speaker_protection.h"

namespace oberin {

// Asks the user to go on although `outputs` are not protected, naming each; the safe answer,
// Cancel, is the default and Escape gives it. True when the user accepts, and at once when
// there is nothing to name.
bool acceptUnprotectedOutputs(QWidget* owner, std::span<const UnprotectedOutput> outputs);

// The answer to a question before an operation that overwrites the unit.
struct BackupAnswer {
    bool proceed = false;
    // The user left the automatic backup ticked.
    bool backup = false;
};

// Asks `textKey` (a language key) with the automatic backup offered, ticked.
BackupAnswer askWithBackup(QWidget* owner, const QString& textKey);

}  // namespace oberin
