#include "app/job_thread.h"

#include <QMetaObject>
#include <utility>

#include "common/debug_log.h"

namespace oberin {

JobThread::~JobThread() {
    join();
}

void JobThread::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void JobThread::start(std::string name, std::function<void()> work,
                      std::function<void()> finished) {
    join();
    running_ = true;
    thread_ = std::thread([this, name = std::move(name), work = std::move(work),
                           finished = std::move(finished)]() mutable {
        OLOG("%s start!\n", name.c_str());
        work();
        OLOG("%s end!\n", name.c_str());
        running_ = false;
        if (finished) {
            // Queued to this object's (the GUI) thread; dropped if the object is gone by then.
            QMetaObject::invokeMethod(this, std::move(finished), Qt::QueuedConnection);
        }
    });
}

}  // namespace oberin
