#include "app/signal_pipe.h"

#if defined(__unix__) || defined(__APPLE__)

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace oberin {
namespace {

// Signal numbers below this have a slot; POSIX systems number theirs lower.
constexpr int kSignalSlots = 65;

// The write end each signal's handler uses: set before its handler is installed, cleared after
// it is removed.
volatile std::sig_atomic_t gWriteFds[kSignalSlots] = {};

bool hasSlot(int signal) {
    return signal > 0 && signal < kSignalSlots;
}

extern "C" void onSignal(int signal) {
    // Only async-signal-safe calls here; errno is the interrupted code's.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (hasSlot(signal) && gWriteFds[signal] > 0) {
        // A full pipe already holds requests; the byte may be dropped.
        [[maybe_unused]] const auto n = ::write(gWriteFds[signal], &byte, 1);
    }
    errno = saved;
}

bool makeNonBlockingAndCloseOnExec(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void installHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: the threads that the signal happens to land on are not disturbed.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> watched) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return;
    }
    if (!makeNonBlockingAndCloseOnExec(fds[0]) || !makeNonBlockingAndCloseOnExec(fds[1])) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    pipe_ = {fds[0], fds[1]};
    for (const int s : watched) {
        if (hasSlot(s)) {
            signals_.push_back(s);
            gWriteFds[s] = fds[1];
            installHandler(s, onSignal);
        }
    }
}

SignalPipe::~SignalPipe() {
    if (pipe_[0] < 0) {
        return;
    }
    for (const int s : signals_) {
        installHandler(s, SIG_DFL);
        gWriteFds[s] = 0;
    }
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

std::vector<int> SignalPipe::drain() {
    std::vector<int> came;
    char buffer[16];
    ssize_t n = 0;
    while (pipe_[0] >= 0 && (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) {
        came.insert(came.end(), buffer, buffer + n);
    }
    return came;
}

}  // namespace oberin

#else  // no POSIX signals: nothing to watch

namespace oberin {

SignalPipe::SignalPipe(std::initializer_list<int>) {}
SignalPipe::~SignalPipe() = default;
std::vector<int> SignalPipe::drain() {
    return {};
}

}  // namespace oberin

#endif
