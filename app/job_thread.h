#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace oberin {

// One background job at a time on its own thread (readback, scene transfers, whole pushes,
// factory default). The job works on the device and on model data or a snapshot of it, never on
// controls; what it finds is handed back through `finished`, which runs on the GUI thread after
// the job returned. Opening and closing the loading window is the caller's business (1274 before
// start, 1275 from `finished` or from the job).
class JobThread : public QObject {
    Q_OBJECT

public:
    JobThread() = default;
    ~JobThread() override;
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Starts `work` on a new thread, logging "<name> start!" and "<name> end!". A job still
    // running is waited for first. `finished` is dropped when this object goes before the GUI
    // thread gets to it.
    void start(std::string name, std::function<void()> work, std::function<void()> finished = {});
    // True from start() until the job returned.
    bool running() const { return running_.load(); }
    // Waits for the job (GUI thread, e.g. while closing).
    void join();

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace oberin
