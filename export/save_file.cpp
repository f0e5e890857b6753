#include "save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cerrno>

#include "exceptions.h"

namespace grifograf {

namespace {

// Writes to an existing character device or FIFO without creating or
// replacing anything. Opening does not block on a FIFO without a reader.
void writeToStream(const QByteArray& path, const std::string& fileName,
                   const std::function<void(const ContentSink&)>& writeContent) {
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throw EFCreateError(fileName);
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        throw EFCreateError(fileName);
    }
    const auto writeAll = [fd](std::string_view bytes) {
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                throw EWriteError();
            }
            written += static_cast<size_t>(n);
        }
    };
    try {
        writeContent(writeAll);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR) {
        throw EWriteError();
    }
}

}  // namespace

void saveFileReplacing(const std::string& fileName, std::string_view bytes) {
    saveFileReplacing(fileName, [bytes](const ContentSink& sink) { sink(bytes); });
}

void saveFileReplacing(const std::string& fileName,
                       const std::function<void(const ContentSink&)>& writeContent) {
    const QString name = QString::fromUtf8(fileName);
    const QByteArray path = QFile::encodeName(name);

    if (path.isEmpty()) {
        throw EFCreateError(fileName);
    }
    // stat() follows symbolic links: what counts is the file they lead to.
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            writeToStream(path, fileName, writeContent);
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            throw EFCreateError(fileName);
        }
        if (::access(path.constData(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
            throw EFCreateError(fileName);
        }
    }

    // Until commit() the target is untouched; a QSaveFile destroyed without a
    // successful commit() removes its temporary file. Unbuffered, because a
    // short write while commit() flushes a buffer goes unreported (Qt 6.4) and
    // would put a cut-off file in place; this way every write is checked here.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw EFCreateError(fileName);
    }
    writeContent([&file](std::string_view bytes) {
        const auto size = static_cast<qint64>(bytes.size());
        if (file.write(bytes.data(), size) != size) {
            throw EWriteError();
        }
    });
    if (!file.commit()) {
        throw EWriteError();
    }
}

}  // namespace grifograf
