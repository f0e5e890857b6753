#include "save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/magic.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace grifograf {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler sets it");

bool namedTemporaryFilesOnly = false;
std::function<void(uint64_t)> afterWrite;

// More links than this on the way to a file is a loop, as the kernel counts.
constexpr int MaxLinks = 40;

void throwIfStopped() {
    if (const int signal = stopSignal.load()) {
        throw SaveStopped(signal);
    }
}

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
    explicit BlockWriter(int fd) : fd_(fd) {}
    void operator()(std::string_view bytes) {
        throwIfStopped();
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                throwIfStopped();
                continue;
            }
            if (n <= 0) {
                throw EWriteError();
            }
            done += static_cast<size_t>(n);
        }
        written_ += bytes.size();
        if (afterWrite) {
            afterWrite(written_);
        }
    }

private:
    int fd_;
    uint64_t written_ = 0;
};

void writeInPlace(int fd, const std::function<void(const ContentSink&)>& writeContent) {
    BlockWriter writer(fd);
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
        : folder_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
        if (folder_.get() < 0) {
            throw EFCreateError(fileName);
        }
        if (!namedTemporaryFilesOnly) {
            file_.reset(::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            // Other failures would hit a named file just the same.
            if (file_.get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                throw EFCreateError(fileName);
            }
        }
        if (file_.get() < 0) {
            const std::string base = lastNameOf(fileName);
            for (int attempt = 0; file_.get() < 0; ++attempt) {
                name_ = temporaryNameFor(base);
                file_.reset(::openat(folder_.get(), name_.c_str(),
                                     O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode));
                if (file_.get() < 0 && (errno != EEXIST || attempt == 100)) {
                    name_.clear();
                    throw EFCreateError(fileName);
                }
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) {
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
        if (name_.empty()) {
            // An unnamed file gets a name first, through its /proc link.
            const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
            for (int attempt = 0; name_.empty(); ++attempt) {
                const std::string name = temporaryNameFor(target);
                if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(),
                             AT_SYMLINK_FOLLOW) == 0) {
                    name_ = name;
                } else if (errno != EEXIST || attempt == 100) {
                    throw EWriteError();
                }
            }
        }
        if (::renameat(folder_.get(), name_.c_str(), folder_.get(), target.c_str()) != 0) {
            throw EWriteError();
        }
        name_.clear();
        if (file_.closeFailed()) {
            throw EWriteError();
        }
    }

private:
    Descriptor folder_;
    Descriptor file_;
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
    writeInPlace(file.fd(), writeContent);
    throwIfStopped();
    file.replace(lastNameOf(target.path));
}

}  // namespace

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

void setAfterWrite(std::function<void(uint64_t)> hook) {
    afterWrite = std::move(hook);
}

void clearStop() {
    stopSignal.store(0);
}

}  // namespace save_file_testing

}  // namespace grifograf
