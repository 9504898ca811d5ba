#pragma once

#include <array>
#include <csignal>

namespace oberin {

// SIGTERM and SIGINT (a logout, `timeout`, a service manager, Ctrl+C) as a request to close
// the application, to be answered on the GUI thread: the handler only writes a byte to a pipe,
// whose read end the GUI thread watches. Handlers are installed while this object lives (one
// at a time); the defaults come back when it goes. Without POSIX signals it watches nothing.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The end to watch for reading; -1 when the handlers could not be installed.
    int readFd() const { return pipe_[0]; }
    // Empties the pipe; true when a signal had come.
    bool drain();

private:
    std::array<int, 2> pipe_{-1, -1};
};

}  // namespace oberin
