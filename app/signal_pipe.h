#pragma once

#include <array>
#include <csignal>
#include <initializer_list>
#include <vector>

namespace oberin {

// Signals as requests to be answered on the GUI thread: the handler only writes the signal's
// number to a pipe, whose read end the GUI thread watches. Used for SIGTERM and SIGINT (close
// the application) and, with the simulated unit, SIGUSR1 and SIGUSR2 (pull it out, plug it
// back). Handlers are installed while this object lives (one object per signal at a time); the
// defaults come back when it goes. Without POSIX signals it watches nothing.
class SignalPipe {
public:
    explicit SignalPipe(std::initializer_list<int> watched);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // The end to watch for reading; -1 when the handlers could not be installed.
    int readFd() const { return pipe_[0]; }
    // Empties the pipe: the signals that had come, oldest first.
    std::vector<int> drain();

private:
    std::vector<int> signals_;
    std::array<int, 2> pipe_{-1, -1};
};

}  // namespace oberin
