// grifograf-cli-qt: the batch command with the template's PDF, written
// through Qt. grifograf-cli runs it, with the same arguments, for a run that
// wants the PDF; run alone it does all that grifograf-cli does.

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "exceptions.h"
#include "program.h"
#include "qt_files.h"

namespace {

// Qt's notes about the session (no runtime folder, no display) are no concern
// of a batch command; only its critical messages reach stderr. A folder of
// the session that cannot be made is told as a critical one (qErrnoWarning),
// and is no more the command's concern than the rest.
void criticalOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) &&
        !message.startsWith(QLatin1String("QStandardPaths: "))) {
        std::cerr << message.toStdString() << '\n';
    }
}

// Without XDG_RUNTIME_DIR, Qt makes a runtime folder of its own in TMPDIR
// and leaves it there. The command writes nothing but the files it is given:
// it gives Qt a private folder of its own for the run, removed at the end.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && *runtime != '\0') {
            return;
        }
        // TMPDIR first; where it cannot take a folder (a full disk, not a
        // folder at all), the system's.
        const char* tmp = std::getenv("TMPDIR");
        for (const char* base : {tmp != nullptr && *tmp != '\0' ? tmp : "/tmp", "/tmp"}) {
            std::string pattern = std::string(base) + "/grifograf-cli.XXXXXX";
            if (::mkdtemp(pattern.data()) != nullptr) {
                folder_ = pattern;
                ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
                return;
            }
        }
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;
    ~PrivateRuntimeFolder() { remove(); }
    // Qt looks at the folder while the application object is made and not
    // after: it goes at once, so that even a run that is killed leaves none.
    // Should Qt make it again, it goes at the end too.
    void remove() {
        if (!folder_.empty()) {
            ::rmdir(folder_.c_str());
        }
    }

private:
    std::string folder_;
};

// Qt ends the program (abort, "Reinstalling the application may fix this
// problem") when it cannot open its platform plugin, its fonts or its event
// pipes. Where the descriptors they need are not to be had (ulimit -n), the
// run is refused as out of resources before Qt is started, and no file has
// been written yet.
void requireDescriptorsForQt() {
    constexpr int DescriptorsQtNeeds = 24;
    int opened[DescriptorsQtNeeds];
    int count = 0;
    bool exhausted = false;
    for (; count < DescriptorsQtNeeds; ++count) {
        opened[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (opened[count] < 0) {
            exhausted = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        ::close(opened[i]);
    }
    if (exhausted) {
        throw grifograf::EOutOfResources();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // The PDF's texts need Qt's fonts, never a display: whatever platform the
    // environment names, they are drawn offscreen. No application object is
    // made for a run without the PDF.
    char offscreenOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], offscreenOption, offscreen, nullptr};
    int qtArgc = 3;
    std::optional<PrivateRuntimeFolder> runtimeFolder;
    std::unique_ptr<QGuiApplication> application;
    grifograf::QtFileWriters files([&] {
        requireDescriptorsForQt();
        runtimeFolder.emplace();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS"}) {
            qunsetenv(name);
        }
        qInstallMessageHandler(criticalOnly);
        application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
        runtimeFolder->remove();
    });
    const int code = grifograf::runBatchProgram(argc, argv, &files);
    application.reset();
    runtimeFolder.reset();
    return code;
}
