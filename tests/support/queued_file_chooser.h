#pragma once

#include <QString>
#include <deque>

#include "app/profile_file_chooser.h"

namespace oberin::test {

// Answers the file dialogs with the paths queued; an empty queue is a cancelled dialog.
class QueuedFileChooser final : public ProfileFileChooser {
public:
    std::deque<QString> paths;
    int asked = 0;

    QString openPath(QWidget*, ProfileKind) override { return next(); }
    QString savePath(QWidget*, ProfileKind) override { return next(); }

private:
    QString next() {
        ++asked;
        if (paths.empty()) {
            return {};
        }
        QString p = paths.front();
        paths.pop_front();
        return p;
    }
};

// Held ahead of a window, which keeps asking it until it is gone.
struct QueuedChooserHolder {
    QueuedFileChooser chooser;
};

}  // namespace oberin::test
