#include "app/termination_signals.h"

#if defined(__unix__) || defined(__APPLE__)

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace oberin {
namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGINT};

// The write end the handler uses: set before the handlers are installed, cleared after they
// are removed.
volatile std::sig_atomic_t gWriteFd = -1;

extern "C" void onTerminationSignal(int signal) {
    // Only async-signal-safe calls here; errno is the interrupted code's.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (gWriteFd >= 0) {
        // A full pipe already holds a request; the byte may be dropped.
        [[maybe_unused]] const auto n = ::write(gWriteFd, &byte, 1);
    }
    errno = saved;
}

bool makeNonBlockingAndCloseOnExec(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

TerminationSignals::TerminationSignals() {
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
    gWriteFd = fds[1];
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: the threads that the signal happens to land on are not disturbed.
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    if (pipe_[0] < 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
    gWriteFd = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

bool TerminationSignals::drain() {
    bool any = false;
    char buffer[16];
    while (pipe_[0] >= 0 && ::read(pipe_[0], buffer, sizeof buffer) > 0) {
        any = true;
    }
    return any;
}

}  // namespace oberin

#else  // no POSIX signals: nothing to watch

namespace oberin {

TerminationSignals::TerminationSignals() = default;
TerminationSignals::~TerminationSignals() = default;
bool TerminationSignals::drain() {
    return false;
}

}  // namespace oberin

#endif
