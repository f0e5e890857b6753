// Preloaded into the batch command by its tests (LD_PRELOAD):
//
// - every open with O_TMPFILE fails with EOPNOTSUPP, as on vfat, exFAT, CIFS
//   or older NFS, so the saver falls back to a named temporary file;
// - once GRIFOGRAF_SHIM_SIGNAL_AFTER bytes have gone into a file whose name
//   begins with GRIFOGRAF_SHIM_TEMPORARY (the target's name and a dot), the
//   process sends itself the signal GRIFOGRAF_SHIM_SIGNAL: a real signal in
//   the middle of a save, at a moment the test chooses.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

long long signalAfter = -1;
int signalNumber = 0;
const char* temporaryPrefix = nullptr;
int temporaryFd = -1;
long long written = 0;

__attribute__((constructor)) void readSettings() {
    const char* after = std::getenv("GRIFOGRAF_SHIM_SIGNAL_AFTER");
    const char* number = std::getenv("GRIFOGRAF_SHIM_SIGNAL");
    temporaryPrefix = std::getenv("GRIFOGRAF_SHIM_TEMPORARY");
    if (after != nullptr && number != nullptr && temporaryPrefix != nullptr) {
        signalAfter = std::atoll(after);
        signalNumber = std::atoi(number);
    }
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool unnamedTemporary(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool takesMode(int flags) {
    return (flags & O_CREAT) != 0 || unnamedTemporary(flags);
}

void watch(const char* path, int fd) {
    if (fd < 0 || temporaryPrefix == nullptr) {
        return;
    }
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    if (std::strncmp(name, temporaryPrefix, std::strlen(temporaryPrefix)) == 0) {
        temporaryFd = fd;
        written = 0;
    }
}

using OpenAt = int (*)(int, const char*, int, ...);
using Open = int (*)(const char*, int, ...);

int openAtVia(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    if (unnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = next<OpenAt>(name)(dirfd, path, flags, mode);
    watch(path, fd);
    return fd;
}

int openVia(const char* name, const char* path, int flags, mode_t mode) {
    if (unnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = next<Open>(name)(path, flags, mode);
    watch(path, fd);
    return fd;
}

mode_t modeOf(int flags, va_list arguments) {
    return takesMode(flags) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int openat(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtVia("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtVia("openat64", dirfd, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openVia("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openVia("open64", path, flags, mode);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write realWrite = next<Write>("write");
    const ssize_t n = realWrite(fd, buffer, size);
    if (fd == temporaryFd && n > 0 && signalAfter >= 0) {
        written += n;
        if (written >= signalAfter) {
            signalAfter = -1;
            kill(getpid(), signalNumber);
        }
    }
    return n;
}

}  // extern "C"
