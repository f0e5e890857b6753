// Preloaded into the window program by its tests (LD_PRELOAD), to reach two
// moments of its start from outside:
//
// - GRIFOGRAF_SHIM_STOP_AT_START=N: once the program has set its handler for
//   SIGHUP (the last of its stop signals), it sends itself signal N: a stop
//   asked for before the window is made and before the event loop runs;
// - GRIFOGRAF_SHIM_LOOP_FILE=NAME: the first time it waits for events after
//   that (poll or ppoll), it creates the file NAME: the event loop runs.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool stopHandlersSet = false;
bool loopSeen = false;

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void loopWaits() {
    if (!stopHandlersSet || loopSeen) {
        return;
    }
    loopSeen = true;
    if (const char* name = std::getenv("GRIFOGRAF_SHIM_LOOP_FILE")) {
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

}  // namespace

extern "C" {

int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
    using Sigaction = int (*)(int, const struct sigaction*, struct sigaction*);
    static const Sigaction realSigaction = next<Sigaction>("sigaction");
    const int result = realSigaction(signal, action, old);
    if (result == 0 && signal == SIGHUP && action != nullptr && action->sa_handler != SIG_DFL &&
        action->sa_handler != SIG_IGN && !stopHandlersSet) {
        stopHandlersSet = true;
        if (const char* stop = std::getenv("GRIFOGRAF_SHIM_STOP_AT_START")) {
            ::kill(::getpid(), std::atoi(stop));
        }
    }
    return result;
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
    using Poll = int (*)(struct pollfd*, nfds_t, int);
    static const Poll realPoll = next<Poll>("poll");
    loopWaits();
    return realPoll(fds, count, timeout);
}

int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask) {
    using Ppoll = int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    static const Ppoll realPpoll = next<Ppoll>("ppoll");
    loopWaits();
    return realPpoll(fds, count, timeout, mask);
}

}  // extern "C"
