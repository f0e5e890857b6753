#pragma once
// Writing a finished file to disk so that a failure never costs the user a
// good file: the new content goes to a temporary file beside the target and
// replaces it only once it is complete.
//
//   name (bytes) ──► what it names: a regular file or nothing (replaced when
//     complete) │ a device, FIFO or open descriptor (written in place)
//   content ──► blocks, each written in full in chunks, a stop asked for seen
//     between two chunks ──► fsync ──► rename

#include <signal.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "exceptions.h"

namespace grifograf {

// Writes `bytes` as the whole content of the file `fileName`, creating it or
// replacing an existing one. The name is bytes, exactly as the file system
// takes them (a command line's argument, or QFile::encodeName of a text); it
// need not be valid UTF-8.
//
// Raises EFCreateError(fileName) when the file or its temporary file cannot
// be opened or created, whatever the reason: a missing or unwritable folder, a
// name too long, a directory, block device or socket of that name, a loop of
// symbolic links, or an existing file that is not writable. A file with no
// write permission for anyone counts as not writable even for root, who could
// otherwise write anything: that is the read-only mark a user gives a file to
// keep it.
//
// Raises EWriteError when a write fails once the file exists (a full disk),
// or the complete file cannot be put in place; any old file is then left
// exactly as it was, and no temporary file stays behind.
//
// A symbolic link is followed: the file it leads to is replaced and the link
// stays. A replaced file keeps its permission bits (setuid and setgid are
// dropped) and, where the process may set them, its owner and group. A hard
// link cannot survive: the name given gets a new file, other names of the old
// one keep the old content.
//
// A name that is not a regular file but can be written (a character device
// such as /dev/null, a FIFO, or /dev/stdout, /dev/fd/N, /proc/self/fd/N and
// the like) is written in place, never replaced: one of this process's own
// descriptors is written through that descriptor, so output appended to a log
// stays appended. A FIFO that nobody reads is refused with EFCreateError
// rather than waited for.
void saveFileReplacing(const std::string& fileName, std::string_view bytes);

// What a save under `fileName` would replace, so that two names of one file
// can be told: the same key for the same file. An existing file is known by
// its device and inode, a new one by its folder's device and inode and its
// name there, and a name whose folder does not exist by its absolute path
// with ".", ".." and repeated slashes taken out; symbolic links are followed
// as a save follows them. Empty for a name written in place (a device, a
// FIFO, one of the process's descriptors), which takes any number of writers.
std::string replacedFileKey(const std::string& fileName);

// Hands each piece of a file's content on, in order.
using ContentSink = std::function<void(std::string_view piece)>;

// The same, for content made piece by piece while it is written, so that a
// large file never has to be held whole in memory. `writeContent` calls the
// sink with each piece; its failures end the save like a failed write, with
// any old file left as it was.
void saveFileReplacing(const std::string& fileName,
                       const std::function<void(const ContentSink&)>& writeContent);

// A save given up because the program was asked to stop (SIGINT, SIGTERM,
// SIGHUP). The temporary file is gone and any old file is as it was; a
// stream written in place (a FIFO, a device) may have had part of the file.
class SaveStopped : public Exception {
public:
    explicit SaveStopped(int signal, bool partlyWritten = false)
        : Exception("Saving stopped by signal " + std::to_string(signal)),
          signal_(signal),
          partlyWritten_(partlyWritten) {}
    int signal() const noexcept { return signal_; }
    // Bytes had gone into a stream written in place, which cannot take them back.
    bool partlyWritten() const noexcept { return partlyWritten_; }

private:
    int signal_;
    bool partlyWritten_;
};

// The signals that stop both programs, a save included: interrupt, terminate
// and hang-up.
inline constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// How both programs meet signals, while an object of this class lives:
//   - each of StopSignals calls `onStop`, which must call requestSaveStop and
//     may do only what a signal handler may; no SA_RESTART, so that a write
//     blocked on a pipe returns and sees the stop;
//   - SIGXFSZ is ignored: a file past the file-size limit (ulimit -f) fails
//     its write with EFBIG, like a full disk, and the old file is kept;
//   - every other signal that ends the program by default (SIGQUIT, SIGPIPE,
//     SIGUSR1, SIGALRM, SIGABRT, the real-time signals, …) first removes the
//     named temporary file of the save in progress, then ends the program as
//     it would have without a handler.
// A signal ignored when the program started (nohup, a background job) stays
// ignored, and one another handler already took (a sanitizer's) stays its own.
// The destructor gives every signal its earlier handling again.
class SignalPolicy {
public:
    explicit SignalPolicy(void (*onStop)(int signal));
    ~SignalPolicy();
    SignalPolicy(const SignalPolicy&) = delete;
    SignalPolicy& operator=(const SignalPolicy&) = delete;

private:
    struct Previous {
        int signal;
        struct sigaction action;
    };
    Previous previous_[80]{};
    int count_ = 0;
};

// Asks every save in progress, and every later one, to stop: no further piece
// is written and SaveStopped is raised. Only sets a flag, so a signal handler
// may call it. The first signal asked for is kept.
void requestSaveStop(int signal) noexcept;

// The signal of the first stop asked for, or 0.
int saveStopSignal() noexcept;

// Seams for the tests only.
namespace save_file_testing {
// Behave as on a file system without unnamed temporary files (vfat, exFAT,
// CIFS, older NFS): the temporary file then has a name in the target's folder.
void setNamedTemporaryFilesOnly(bool namedOnly);
// Behave as where an unnamed temporary file cannot be linked into its folder
// (no /proc mounted): its content then goes into a named temporary file.
void setLinkingFails(bool fails);
// Called after each piece is written, with the bytes written so far.
void setAfterWrite(std::function<void(uint64_t written)> afterWrite);
// Forgets a stop asked for.
void clearStop();
}  // namespace save_file_testing

}  // namespace grifograf
