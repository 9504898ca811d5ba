#include "app/single_instance.h"

#include <QDir>
#include <QStandardPaths>

#include "common/debug_log.h"

namespace oberin {

SingleInstance::SingleInstance(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)) {
    // Only a lock whose owner is gone is stale; a long-running first instance keeps it.
    lock_->setStaleLockTime(0);
}

QString SingleInstance::lockPathFor(const QString& model) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    const QString name = QStringLiteral("SONVEX4TO8_%1").arg(model.left(127));
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

bool SingleInstance::acquire() {
    if (lock_->tryLock(0)) {
        held_ = true;
        return true;
    }
    if (lock_->error() == QLockFile::LockFailedError) {
        return false;
    }
    OLOG("single-instance lock cannot be made (error %d)\n", static_cast<int>(lock_->error()));
    return true;
}

}  // namespace oberin

namespace oberin {

void SingleInstance::release() {
    if (held_) {
        lock_->unlock();
        held_ = false;
    }
}

}  // namespace oberin
