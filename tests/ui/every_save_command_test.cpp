// What the six save commands of «Файл» share: a cancelled dialog writes and
// shows nothing, a file that cannot be created is named in full, and the
// name the dialog gives is the file written, in the bytes Qt makes of it.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "fake_save_dialog.h"
#include "saved_files.h"
#include "template_commands.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

// Pairs each save command with the fake dialog placed in its slot and the suffix it appends, so
// one loop drives all six commands the same way.
class EverySaveCommand : public FormFixture {
protected:
    // Every file a command writes lands in this temporary folder, so the checks on its contents
    // see only this test's output.
    QTemporaryDir dir;
    struct Command {
        const char* name;
        // A pointer to member, so the action is looked up on this fixture's ui each time the
        // command is triggered.
        QAction* WindowControls::*action;
        FakeSaveDialog* dialog;
        const char* suffix;  // what the command appends to the name given
    };
    std::vector<Command> commands;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Puts a fresh FakeSaveDialog into the slot and returns a raw pointer to it; the slot owns
        // the dialog, so the pointer stays usable while the slot keeps it.
        const auto fake = [](std::unique_ptr<SaveFileDialog>& slot) {
            auto dialog = std::make_unique<FakeSaveDialog>();
            FakeSaveDialog* kept = dialog.get();
            slot = std::move(dialog);
            return kept;
        };
        commands = {
            {"html1", &WindowControls::saveTableAction, fake(saveDialog), ".html"},
            {"bmp1", &WindowControls::savePictureAction, fake(savePictureDialog), ".bmp"},
            {"pdf1", &WindowControls::saveTemplatePdfAction, fake(templateDialogs.pdf), ".pdf"},
            {"svg1", &WindowControls::saveTemplateSvgAction, fake(templateDialogs.svg), ".svg"},
            {"dxf1", &WindowControls::saveTemplateDxfAction, fake(templateDialogs.dxf), ".dxf"},
            {"csv1", &WindowControls::saveTemplateCsvAction, fake(templateDialogs.csv), ".csv"},
        };
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    // Hidden files are listed too, so even a stray dot file breaks the empty checks; sorting makes
    // the comparison independent of directory order.
    QStringList files() const {
        QStringList names =
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    // The answer is set before the trigger, because triggering the action is what asks the dialog;
    // nullopt plays the user's cancel.
    void save(const Command& c, std::optional<QString> answer) {
        c.dialog->answer(std::move(answer));
        (ui.*c.action)->trigger();
    }
};

TEST_F(EverySaveCommand, CancelWritesNothingAndShowsNothing) {
    show();
    for (const Command& c : commands) {
        save(c, std::nullopt);
        EXPECT_EQ(c.dialog->opened, 1) << c.name;
    }
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(EverySaveCommand, AFileThatCannotBeCreatedIsReportedWithItsFullName) {
    show();
    std::vector<std::string> expected;
    for (const Command& c : commands) {
        // The folder missing does not exist, so creation fails; the message must carry the full
        // path plus the suffix, for example the temporary folder, then missing/neck.pdf.
        save(c, at(QStringLiteral("missing/neck")));
        expected.push_back(
            ("Cannot create file " + at("missing/neck") + QLatin1String(c.suffix) + ".")
                .toStdString());
    }
    std::vector<std::string> shown;
    for (const QString& text : errors()) {
        shown.push_back(text.toStdString());
    }
    EXPECT_EQ(shown, expected);
    // None of the six commands may create the missing folder on the way.
    EXPECT_FALSE(QDir(at("missing")).exists());
}

// Letters of any script, combining marks, a character outside the BMP.
TEST_F(EverySaveCommand, NamesAreWrittenAsQtEncodesFileNames) {
    show();
    const QString names[] = {QStringLiteral("гриф"), QStringLiteral("日本 ♪ \U0001D11E"),
                             QStringLiteral("a\u0301 e\u0301")};
    // The expected path is built from the bytes QFile::encodeName produces and then decoded back,
    // so the check follows Qt's own file-name encoding instead of assuming one.
    const QByteArray folder = QFile::encodeName(dir.path());
    QStringList expected;
    for (const QString& name : names) {
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name);
            save(c, at(name));
            const std::string written =
                (folder + "/" + QFile::encodeName(name) + c.suffix).toStdString();
            EXPECT_TRUE(QFile::exists(QFile::decodeName(QByteArray::fromStdString(written))));
            // Only the picture command's output is also checked by its byte count.
            if (QLatin1String(c.suffix) == QLatin1String(".bmp")) {
                EXPECT_EQ(contentOf(QFile::decodeName(QByteArray::fromStdString(written))).size(),
                          2194054);
            }
            expected << name + QLatin1String(c.suffix);
        }
    }
    expected.sort();
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files(), expected);
    // Three names times six commands give 18 files, so no save overwrote another.
    EXPECT_EQ(files().size(), 18);
}

}  // namespace
}  // namespace grifograf::test
