#include "save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/magic.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

namespace grifograf {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler sets it");

// The named temporary file of the save in progress, for a fatal signal's
// handler to remove: its folder's descriptor (-1 while there is none) and its
// name there. Saves run one at a time, on one thread.
std::atomic<int> namedTemporaryFolder{-1};
char namedTemporaryName[NAME_MAX + 1];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads it");

void registerNamedTemporary(int folder, const std::string& name) {
    namedTemporaryFolder.store(-1);
    const size_t size = std::min(name.size(), sizeof namedTemporaryName - 1);
    std::copy_n(name.data(), size, namedTemporaryName);
    namedTemporaryName[size] = '\0';
    namedTemporaryFolder.store(folder);
}

void forgetNamedTemporary() {
    namedTemporaryFolder.store(-1);
}

// Removes the named temporary file and ends the program by the signal, as it
// would have ended without the handler. Only calls what a handler may.
void removeTemporaryAndEnd(int signal) {
    const int folder = namedTemporaryFolder.exchange(-1);
    if (folder >= 0) {
        ::unlinkat(folder, namedTemporaryName, 0);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
}

bool namedTemporaryFilesOnly = false;
bool linkingFails = false;
std::function<void(uint64_t)> afterWrite;

// More links than this on the way to a file is a loop, as the kernel counts.
constexpr int MaxLinks = 40;

// `inPlace`: bytes went into a stream already, which cannot take them back.
void throwIfStopped(bool inPlace = false) {
    if (const int signal = stopSignal.load()) {
        throw SaveStopped(signal, inPlace);
    }
}

// A piece is written this much at a time, a pipe's buffer: a stop asked for
// is seen between two writes even where a slow reader takes each in turn.
constexpr size_t ChunkBytes = 1 << 16;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    // Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and tells whether the close reported a failure.
    bool closeFailed() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) != 0 && errno != EINTR;
    }

private:
    int fd_;
};

// Writes each piece in full, checking every write; between pieces, and when
// a signal interrupts a write, a stop asked for ends the save.
class BlockWriter {
public:
    BlockWriter(int fd, bool inPlace) : fd_(fd), inPlace_(inPlace) {}
    void operator()(std::string_view bytes) {
        throwIfStopped(inPlace_ && written_ > 0);
        size_t done = 0;
        while (done < bytes.size()) {
            const size_t chunk = std::min(bytes.size() - done, ChunkBytes);
            const ssize_t n = ::write(fd_, bytes.data() + done, chunk);
            if (n < 0 && errno == EINTR) {
                throwIfStopped(inPlace_ && written_ + done > 0);
                continue;
            }
            if (n <= 0) {
                throw EWriteError();
            }
            done += static_cast<size_t>(n);
            // Between two chunks, and after a write that a signal cut short.
            if (done < bytes.size()) {
                throwIfStopped(inPlace_);
            }
        }
        written_ += bytes.size();
        if (afterWrite) {
            afterWrite(written_);
        }
    }

private:
    int fd_;
    bool inPlace_;
    uint64_t written_ = 0;
};

void writeInPlace(int fd, const std::function<void(const ContentSink&)>& writeContent) {
    BlockWriter writer(fd, true);
    writeContent(std::ref(writer));
}

void writeTemporary(int fd, const std::function<void(const ContentSink&)>& writeContent) {
    BlockWriter writer(fd, false);
    writeContent(std::ref(writer));
}

// What a name stands for once its symbolic links are followed.
struct Target {
    enum Kind { NewFile, RegularFile, Stream, OwnDescriptor } kind;
    std::string path;       // the file to create or replace, or the stream to open
    struct stat status {};  // of the regular file
    int descriptor = -1;    // of this process, for OwnDescriptor
};

bool inProcFileSystem(const std::string& folder) {
#if defined(__linux__)
    struct statfs fs {};
    return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
    (void)folder;  // no proc file system without a Linux kernel (WebAssembly)
    return false;
#endif
}

// A link in /proc such as /proc/self/fd/1 (which /dev/stdout and /dev/fd/1
// lead to) stands for an open file of some process, not for a name that could
// be replaced. When it is one of this process's own descriptors, open for
// writing, that descriptor is the target.
Target procLinkTarget(const std::string& link, const std::string& fileName) {
    char* resolved = ::realpath(folderOf(link).c_str(), nullptr);
    const std::string folder = resolved ? resolved : "";
    std::free(resolved);
    const std::string process = "/proc/" + std::to_string(::getpid());
    const std::string number = lastNameOf(link);
    const bool ownFolder = folder == process + "/fd" ||
                           (folder.rfind(process + "/task/", 0) == 0 && folder.ends_with("/fd"));
    if (ownFolder && !number.empty() && number.size() < 10 &&
        number.find_first_not_of("0123456789") == std::string::npos) {
        const int fd = std::stoi(number);
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            throw EFCreateError(fileName);
        }
        return {Target::OwnDescriptor, link, {}, fd};
    }
    return {Target::Stream, link};
}

Target resolve(const std::string& fileName) {
    if (fileName.empty() || fileName.back() == '/') {
        throw EFCreateError(fileName);
    }
    std::string path = fileName;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            // Nothing of that name yet: whether its folder takes a new file
            // shows when the temporary file is made there.
            if (errno == ENOENT) {
                return {Target::NewFile, path};
            }
            throw EFCreateError(fileName);
        }
        if (S_ISLNK(st.st_mode)) {
            if (links == MaxLinks) {
                throw EFCreateError(fileName);
            }
            if (inProcFileSystem(folderOf(path))) {
                return procLinkTarget(path, fileName);
            }
            std::string link(PATH_MAX, '\0');
            const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
            if (n <= 0 || static_cast<size_t>(n) >= link.size()) {
                throw EFCreateError(fileName);
            }
            link.resize(static_cast<size_t>(n));
            path = link.front() == '/' ? link : folderOf(path) + "/" + link;
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            return {Target::RegularFile, path, st};
        }
        // A block device is refused: a picture written over a disk is never
        // what was meant. A socket cannot be opened and is refused there.
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
            return {Target::Stream, path};
        }
        throw EFCreateError(fileName);
    }
}

// `path` made absolute, without ".", ".." or repeated slashes.
std::string normalisedPath(const std::string& path) {
    std::string absolute = path;
    if (path.empty() || path.front() != '/') {
        char* here = ::getcwd(nullptr, 0);
        absolute = std::string(here ? here : "") + "/" + path;
        std::free(here);
    }
    std::vector<std::string> names;
    for (size_t start = 0; start <= absolute.size();) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        const std::string name = absolute.substr(start, end - start);
        if (name == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    std::string normalised;
    for (const std::string& name : names) {
        normalised += "/" + name;
    }
    return normalised.empty() ? "/" : normalised;
}

void writeToStream(const std::string& path, const std::string& fileName,
                   const std::function<void(const ContentSink&)>& writeContent) {
    // Opening does not block on a FIFO without a reader.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        throw EFCreateError(fileName);
    }
    struct stat st {};
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (::fstat(fd.get(), &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) ||
        flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw EFCreateError(fileName);
    }
    writeInPlace(fd.get(), writeContent);
    if (fd.closeFailed()) {
        throw EWriteError();
    }
}

// A name for the temporary file beside `name`, short enough for the folder.
std::string temporaryNameFor(const std::string& name) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) {
        suffix += Letters[random() % (sizeof Letters - 1)];
    }
    return name.substr(0, NAME_MAX - suffix.size()) + suffix;
}

// The new content, in a temporary file in the target's folder until it is
// complete. Its destructor removes whatever is left of it.
class TemporaryFile {
public:
    TemporaryFile(const std::string& folder, const std::string& fileName, mode_t mode)
        : folder_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), fileName_(fileName) {
        if (folder_.get() < 0) {
            throw EFCreateError(fileName);
        }
        // An unnamed file is named at the end through its link in /proc; where
        // there is no /proc (a minimal container, a chroot), it is named from
        // the start.
        if (!namedTemporaryFilesOnly && ::access("/proc/self/fd", X_OK) == 0) {
            // Read and write: should naming it fail, its content is copied.
            file_.reset(::openat(folder_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
            // Other failures would hit a named file just the same.
            if (file_.get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                throw EFCreateError(fileName);
            }
        }
        if (file_.get() < 0) {
            openNamed(file_, mode, [&] { throw EFCreateError(fileName_); });
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) {
            forgetNamedTemporary();
            ::unlinkat(folder_.get(), name_.c_str(), 0);
        }
    }
    int fd() const { return file_.get(); }

    // Puts the complete file in place of `target` (a name in the folder).
    void replace(const std::string& target) {
        if (::fdatasync(file_.get()) != 0) {
            throw EWriteError();
        }
        throwIfStopped();
        if (name_.empty() && !linkUnnamed(target)) {
            copyToNamed();
        }
        if (::renameat(folder_.get(), name_.c_str(), folder_.get(), target.c_str()) != 0) {
            throw EWriteError();
        }
        forgetNamedTemporary();
        name_.clear();
        if (file_.closeFailed()) {
            throw EWriteError();
        }
    }

private:
    // Creates a file of a new name beside the target into `file`; `fail` raises.
    template <typename Fail>
    void openNamed(Descriptor& file, mode_t mode, const Fail& fail) {
        const std::string base = lastNameOf(fileName_);
        for (int attempt = 0; file.get() < 0; ++attempt) {
            name_ = temporaryNameFor(base);
            file.reset(::openat(folder_.get(), name_.c_str(),
                                O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode));
            if (file.get() >= 0) {
                registerNamedTemporary(folder_.get(), name_);
            } else if (errno != EEXIST || attempt == 100) {
                name_.clear();
                fail();
            }
        }
    }

    // Gives the unnamed file a name through its /proc link; false where that
    // cannot be done (no /proc after all, a file system that refuses it).
    bool linkUnnamed(const std::string& target) {
        if (linkingFails) {
            return false;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
        for (int attempt = 0; name_.empty(); ++attempt) {
            const std::string name = temporaryNameFor(target);
            if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                name_ = name;
                registerNamedTemporary(folder_.get(), name_);
            } else if (errno == ENOSPC || errno == EDQUOT || errno == EIO) {
                throw EWriteError();
            } else if (errno != EEXIST || attempt == 100) {
                return false;
            }
        }
        return true;
    }

    // The unnamed file's content, owner, group and permission bits into a
    // named temporary file, which takes its place.
    void copyToNamed() {
        struct stat st {};
        if (::fstat(file_.get(), &st) != 0 || ::lseek(file_.get(), 0, SEEK_SET) != 0) {
            throw EWriteError();
        }
        Descriptor named;
        openNamed(named, 0600, [] { throw EWriteError(); });
        if (::fchown(named.get(), st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                ::fchown(named.get(), static_cast<uid_t>(-1), st.st_gid);
        }
        [[maybe_unused]] const int ignored = ::fchmod(named.get(), st.st_mode & 07777);
        BlockWriter writer(named.get(), false);
        std::string buffer(ChunkBytes, '\0');
        for (;;) {
            const ssize_t n = ::read(file_.get(), buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) {
                throwIfStopped();
                continue;
            }
            if (n < 0) {
                throw EWriteError();
            }
            if (n == 0) {
                break;
            }
            writer(std::string_view(buffer.data(), static_cast<size_t>(n)));
        }
        if (::fdatasync(named.get()) != 0) {
            throw EWriteError();
        }
        throwIfStopped();
        file_.reset(named.get());
        named.release();
    }

    Descriptor folder_;
    Descriptor file_;
    std::string fileName_;
    std::string name_;  // while the file has a name of its own
};

void replaceRegularFile(const Target& target, const std::string& fileName,
                        const std::function<void(const ContentSink&)>& writeContent) {
    const bool replacing = target.kind == Target::RegularFile;
    if (replacing &&
        (::access(target.path.c_str(), W_OK) != 0 || (target.status.st_mode & 0222) == 0)) {
        throw EFCreateError(fileName);
    }
    // A new file's permissions follow the umask; a replacement starts private
    // and then takes the old file's owner, group and permission bits.
    TemporaryFile file(folderOf(target.path), fileName, replacing ? 0600 : 0666);
    if (replacing) {
        const struct stat& old = target.status;
        if (::fchown(file.fd(), old.st_uid, old.st_gid) != 0) {
            // A user may still give the file any group of their own.
            [[maybe_unused]] const int ignored =
                ::fchown(file.fd(), static_cast<uid_t>(-1), old.st_gid);
        }
        // Where the file system keeps no such bits (vfat), the file stays private.
        [[maybe_unused]] const int ignored = ::fchmod(file.fd(), old.st_mode & 01777);
    }
    writeTemporary(file.fd(), writeContent);
    throwIfStopped();
    file.replace(lastNameOf(target.path));
}

}  // namespace

std::string replacedFileKey(const std::string& fileName) {
    Target target{Target::NewFile, fileName};
    try {
        target = resolve(fileName);
    } catch (const Exception&) {
        return "path " + normalisedPath(fileName);
    }
    const auto identity = [](const struct stat& st) {
        return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    };
    struct stat folder {};
    switch (target.kind) {
        case Target::OwnDescriptor:
        case Target::Stream:
            return "";
        case Target::RegularFile:
            return "file " + identity(target.status);
        case Target::NewFile:
            if (::stat(folderOf(target.path).c_str(), &folder) == 0) {
                return "name " + identity(folder) + "/" + lastNameOf(target.path);
            }
            return "path " + normalisedPath(target.path);
    }
    return "";
}

void saveFileReplacing(const std::string& fileName, std::string_view bytes) {
    saveFileReplacing(fileName, [bytes](const ContentSink& sink) { sink(bytes); });
}

void saveFileReplacing(const std::string& fileName,
                       const std::function<void(const ContentSink&)>& writeContent) {
    throwIfStopped();
    const Target target = resolve(fileName);
    switch (target.kind) {
        case Target::OwnDescriptor:
            writeInPlace(target.descriptor, writeContent);
            return;
        case Target::Stream:
            writeToStream(target.path, fileName, writeContent);
            return;
        case Target::NewFile:
        case Target::RegularFile:
            replaceRegularFile(target, fileName, writeContent);
            return;
    }
}

SignalPolicy::SignalPolicy(void (*onStop)(int)) {
    const auto take = [this](int signal, void (*handler)(int), bool overHandlers) {
        struct sigaction started {};
        if (::sigaction(signal, nullptr, &started) != 0 || (started.sa_flags & SA_SIGINFO) != 0 ||
            started.sa_handler == SIG_IGN || (!overHandlers && started.sa_handler != SIG_DFL)) {
            return;
        }
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        if (count_ < static_cast<int>(std::size(previous_)) &&
            ::sigaction(signal, &action, nullptr) == 0) {
            previous_[count_++] = {signal, started};
        }
    };
    for (const int signal : StopSignals) {
        take(signal, onStop, true);
    }
    take(SIGXFSZ, SIG_IGN, true);
#if defined(__linux__)
    // The signals whose default action ends the program; SIGKILL and
    // SIGSTOP cannot be caught, SIGCHLD, SIGCONT, SIGURG, SIGWINCH and the
    // terminal's stops do not end it.
    static constexpr int Fatal[] = {SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT,
                                    SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
    for (const int signal : Fatal) {
        take(signal, removeTemporaryAndEnd, false);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        take(signal, removeTemporaryAndEnd, false);
    }
#endif
}

SignalPolicy::~SignalPolicy() {
    for (int i = count_ - 1; i >= 0; --i) {
        ::sigaction(previous_[i].signal, &previous_[i].action, nullptr);
    }
}

void requestSaveStop(int signal) noexcept {
    int none = 0;
    stopSignal.compare_exchange_strong(none, signal);
}

int saveStopSignal() noexcept {
    return stopSignal.load();
}

namespace save_file_testing {

void setNamedTemporaryFilesOnly(bool namedOnly) {
    namedTemporaryFilesOnly = namedOnly;
}

void setLinkingFails(bool fails) {
    linkingFails = fails;
}

void setAfterWrite(std::function<void(uint64_t)> hook) {
    afterWrite = std::move(hook);
}

void clearStop() {
    stopSignal.store(0);
}

}  // namespace save_file_testing

}  // namespace grifograf
