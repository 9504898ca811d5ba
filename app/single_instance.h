#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace oberin {

// One running application per user: a lock file in the runtime directory, held for the life
// of the main window. A lock left behind by a process that no longer runs is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);
    // The lock file for a model ("SONVEX4TO8_KX470.lock" in the runtime directory).
    static QString lockPathFor(const QString& model);

    // True when this process now holds the lock (or the lock cannot be made at all: the rule
    // then does not stand in the way of working).
    bool acquire();
    bool held() const { return held_; }
    void release();

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace oberin
