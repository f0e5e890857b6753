// The two save commands as the menu runs them: the dialog's answer, the name
// with its extension appended, what goes into the file, and the failures.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <optional>

#include "fake_save_dialog.h"
#include "file_support.h"
#include "fret_table_view.h"
#include "modal_dialog_fixture.h"
#include "picture_frame.h"
#include "save_dialogs.h"
#include "save_file.h"
#include "saved_files.h"
#include "stop_on_signals.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

// Fake dialogs replace both save dialogs before the window is made, and each save queues one
// answer before triggering the menu action.
class SaveTest : public FormFixture {
protected:
    QTemporaryDir dir;
    FakeSaveDialog* tableDialog = nullptr;
    FakeSaveDialog* pictureDialog = nullptr;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Raw pointers are taken before the moves so that answers can still be queued after
        // ownership passes to saveDialog and savePictureDialog.
        auto table = std::make_unique<FakeSaveDialog>();
        auto picture = std::make_unique<FakeSaveDialog>();
        tableDialog = table.get();
        pictureDialog = picture.get();
        saveDialog = std::move(table);
        savePictureDialog = std::move(picture);
    }
    // Full path of a name inside the test's temporary folder.
    QString at(const QString& name) const { return dir.filePath(name); }
    // Lists regular file names only, so a save that made no file or an extra one shows up in the
    // comparisons.
    QStringList files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
    void saveTable(std::optional<QString> answer) {
        // Queues the answer the fake dialog gives on its next opening, then runs the command as
        // the menu does.
        tableDialog->answers.push_back(std::move(answer));
        ui.saveTableAction->trigger();
    }
    void savePicture(std::optional<QString> answer) {
        pictureDialog->answers.push_back(std::move(answer));
        ui.savePictureAction->trigger();
    }
};

TEST_F(SaveTest, TablePageCopiesTheInputsAndRowsUnderTheNameWithHtmlAppended) {
    show();
    saveTable(at("frets.html"));
    EXPECT_TRUE(shower.boxes.empty());
    // ".html" is appended even to a name already ending in it.
    EXPECT_EQ(files(), QStringList{"frets.html.html"});
    const QStringList lines = pageLines(at("frets.html.html"));
    // 51 lines: 9 fixed lines plus two per fret for 21 frets.
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], QStringLiteral("<pre>"));
    // Numbers use the comma as the decimal separator.
    EXPECT_EQ(lines[1], QStringLiteral("Мензура = 647,7 мм"));
    EXPECT_EQ(lines[2], QStringLiteral("Коэффициент интервала = 1,05946 мм"));
    EXPECT_EQ(lines[3], QStringLiteral("Количество ладов = 21"));
    EXPECT_EQ(lines[4], QStringLiteral("Количество струн = 6"));
    EXPECT_EQ(lines[8], QStringLiteral("<tr><td>1</td>"));
    EXPECT_EQ(lines[9], QStringLiteral("<td>36,4</td></tr>"));
    EXPECT_EQ(lines[48], QStringLiteral("<tr><td>21</td>"));
    EXPECT_EQ(lines[49], QStringLiteral("<td>455,1</td></tr>"));
    EXPECT_EQ(lines[50], QStringLiteral("</table>"));
}

TEST_F(SaveTest, ChoosingAnExistingPageWritesBesideItAndLeavesItUntouched) {
    show();
    QFile old(at("table.html"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    saveTable(at("table.html"));
    // The old file keeps its bytes because the page went to table.html.html.
    EXPECT_EQ(contentOf(at("table.html")), QByteArray("keep me"));
    EXPECT_EQ(pageLines(at("table.html.html")).size(), 51);
}

TEST_F(SaveTest, SavingAgainReplacesThePageWithoutAQuestion) {
    show();
    saveTable(at("frets"));
    ui.scaleLengthEdit->setText(QStringLiteral("700"));
    saveTable(at("frets"));
    EXPECT_TRUE(shower.boxes.empty());
    // The second save wrote over the first file: no question box, and a single file holding the
    // newer scale length.
    EXPECT_EQ(files(), QStringList{"frets.html"});
    EXPECT_EQ(pageLines(at("frets.html"))[1], QStringLiteral("Мензура = 700 мм"));
}

TEST_F(SaveTest, PageTakesTheInputsAsTheyStandAndTheRowsAsLastCalculated) {
    show();
    ui.scaleLengthEdit->selectAll();
    QTest::keyClicks(ui.scaleLengthEdit, "100");
    saveTable(at("edited"));
    const QStringList lines = pageLines(at("edited.html"));
    EXPECT_EQ(lines[1], QStringLiteral("Мензура = 100 мм"));
    // The scale length was typed but not calculated, so the header shows 100 while the first fret
    // row still holds 36,4 from the last calculation.
    EXPECT_EQ(lines[9], QStringLiteral("<td>36,4</td></tr>"));
}

TEST_F(SaveTest, PageFollowsTheFretCountEvenWhenItsCalculationFailed) {
    show();
    ui.scaleLengthEdit->setText(QStringLiteral("abc"));
    // Changing the fret count recalculates; with "abc" as the scale length this fails with one
    // error.
    ui.fretCountList->setCurrentIndex(ui.fretCountList->findText("23"));
    ASSERT_EQ(errors().size(), 1u);
    saveTable(at("more"));
    const QStringList lines = pageLines(at("more.html"));
    // 9 + 2×23 = 55 lines, one row per fret in the new count.
    ASSERT_EQ(lines.size(), 9 + 2 * 23);
    EXPECT_EQ(lines[3], QStringLiteral("Количество ладов = 23"));
    // Fret 21 keeps its last calculated value.
    EXPECT_EQ(lines[49], QStringLiteral("<td>455,1</td></tr>"));
    // Fret 23 was never calculated, so both of its cells are empty.
    EXPECT_EQ(lines[52], QStringLiteral("<tr><td></td>"));
    EXPECT_EQ(lines[53], QStringLiteral("<td></td></tr>"));
}

TEST_F(SaveTest, PictureFileIsTheBitmapAsTheImageHoldsIt) {
    show();
    savePicture(at("guitar.bmp"));
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files(), QStringList{"guitar.bmp.bmp"});
    const QByteArray bytes = contentOf(at("guitar.bmp.bmp"));
    // 2194054 = 54 + 500 × 4 × 1097: a 54-byte header followed by four bytes for each pixel of the
    // 500 by 1097 picture.
    EXPECT_EQ(bytes.size(), 2194054);
    EXPECT_TRUE(bytes.startsWith("BM"));
    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "BMP"));
    const Bitmap& bitmap = *ui.pictureView->image().drawnBitmap();
    ASSERT_EQ(read.size(), QSize(500, 1097));
    for (int y = 0; y < read.height(); ++y) {
        for (int x = 0; x < read.width(); ++x) {
            // Every pixel read back must match the drawn bitmap, ignoring the alpha byte.
            ASSERT_EQ(read.pixel(x, y) & 0xFFFFFF, bitmap.pixel(x, y)) << x << "," << y;
        }
    }
}

// The picture is defined in pixels. The window's picture file holds the
// bytes the batch command saves for the same inputs in a plain environment;
// ctest runs this also under a font DPI and a scale factor.
TEST_F(SaveTest, PictureFileIsTheBatchCommandsWhateverTheScreensScale) {
    show();
    savePicture(at("window"));
    const QString batch = at("batch.bmp");
    // The batch command runs without the scale variables and on the offscreen platform, so its
    // file is the unscaled reference.
    const QByteArray command =
        "env -u QT_FONT_DPI -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS "
        "QT_QPA_PLATFORM=offscreen " GRIFOGRAF_CLI_PATH " --bmp '" +
        batch.toUtf8() + "' >/dev/null";
    // system() returns 0 only when the shell command succeeded.
    ASSERT_EQ(std::system(command.constData()), 0);
    const QByteArray expected = contentOf(batch);
    ASSERT_EQ(expected.size(), 2194054);
    const QByteArray bytes = contentOf(at("window.bmp"));
    EXPECT_EQ(bytes.size(), expected.size());
    // Byte-for-byte equality, so any scaling of the window's picture would show here.
    EXPECT_TRUE(bytes == expected) << "the pictures differ";
}

TEST_F(SaveTest, NoPictureYetMeansNoFileAndNoMessage) {
    // create() makes the window without showing it, so the invalid scale length is in place before
    // the first calculation and nothing is drawn.
    MainWindow& f = create();
    ui.scaleLengthEdit->setText(QStringLiteral("abc"));
    f.show();
    ASSERT_EQ(ui.pictureView->image().drawnBitmap(), nullptr);
    shower.boxes.clear();
    savePicture(at("none"));
    // The dialog still opened once, yet no file and no message followed.
    EXPECT_EQ(pictureDialog->opened, 1);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(shower.boxes.empty());
}

// A picture without pixels is refused; a good file of that name stays.
TEST_F(SaveTest, APictureWithoutPixelsIsRefusedAndTheOldFileKept) {
    show();
    savePicture(at("good"));
    const QByteArray good = contentOf(at("good.bmp"));
    ASSERT_EQ(good.size(), 2194054);
    // Both a negative scale length and one far too large leave the picture 0 high after
    // calculating.
    for (const char* scale : {"-450", "1e19"}) {
        ui.scaleLengthEdit->setText(QString::fromLatin1(scale));
        QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
        ASSERT_EQ(ui.pictureView->image().height(), 0) << scale;
        savePicture(at("good"));
        savePicture(at("new"));
    }
    // Two saves for each scale length, each refused: 4 messages.
    EXPECT_EQ(errors(), std::vector<QString>(4, QStringLiteral("Cannot save an empty picture.")));
    EXPECT_EQ(contentOf(at("good.bmp")), good);
    // Neither the refused save to good.bmp nor the one to new.bmp wrote a file.
    EXPECT_EQ(files(), QStringList{"good.bmp"});
}

// SIGTERM in the middle of a picture save, on a file system without unnamed
// temporary files: the save stops, its temporary file goes, the old file
// stays, no box is shown, and the window closes as if the user closed it.
TEST_F(SaveTest, SignalMidSaveKeepsTheOldFileAndClosesTheWindow) {
    MainWindow& f = show();
    // A scale length of 5000 makes the picture over 5000 pixels high, so the file passes 1 MiB and
    // the hook below fires during the save.
    ui.scaleLengthEdit->setText(QStringLiteral("5000"));
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    ASSERT_GT(ui.pictureView->image().height(), 5000);
    QFile old(at("big.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();

    // Handlers for the stopping signals are in place for this object's lifetime.
    const StopOnSignals stopping;
    QStringList midway;
    // Forces a named temporary file, so it shows up in the folder listing midway.
    save_file_testing::setNamedTemporaryFilesOnly(true);
    save_file_testing::setAfterWrite([&](uint64_t written) {
        // Fires once, at the first write past 1 MiB: it records the folder, then raises SIGTERM at
        // this process.
        if (written >= (1u << 20) && midway.isEmpty()) {
            midway = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            kill(getpid(), SIGTERM);
        }
    });
    savePicture(at("big"));
    save_file_testing::setAfterWrite(nullptr);
    save_file_testing::setNamedTemporaryFilesOnly(false);

    // Midway, the folder held big.bmp and the temporary file.
    EXPECT_EQ(midway.size(), 2);
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(contentOf(at("big.bmp")), QByteArray("the old picture"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bmp"});
    // The save recorded which signal stopped it.
    EXPECT_EQ(saveStopSignal(), SIGTERM);
    // Waits up to 100 rounds of 50 ms for the window to close in response to the signal.
    for (int i = 0; i < 100 && f.isVisible(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_FALSE(f.isVisible());
    // Clears the recorded stop so later tests start without it.
    save_file_testing::clearStop();
}

// A signal ignored when the program started (nohup) stays ignored: the save
// it comes in the middle of goes on and the window stays open.
TEST_F(SaveTest, ASignalIgnoredAtTheStartStaysIgnored) {
    MainWindow& f = show();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    // SIGHUP is set to be ignored before StopOnSignals is made, as nohup would leave it.
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &previous), 0);
    {
        const StopOnSignals stopping;
        save_file_testing::setAfterWrite([&](uint64_t written) {
            if (written >= (1u << 20)) {
                // Raised at every write past 1 MiB, not just once.
                kill(getpid(), SIGHUP);
            }
        });
        savePicture(at("whole"));
        save_file_testing::setAfterWrite(nullptr);
        // Lets any queued reaction to the signal run before checking that none happened.
        QCoreApplication::processEvents();
    }
    // Restores the earlier SIGHUP action after the scope's handlers are gone.
    sigaction(SIGHUP, &previous, nullptr);
    EXPECT_EQ(saveStopSignal(), 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(contentOf(at("whole.bmp")).size(), 2194054);
    EXPECT_TRUE(shower.boxes.empty());
    save_file_testing::clearStop();
}

// A file past the file-size limit (ulimit -f) fails as on a full disk, shown
// as such, the old file kept, where SIGXFSZ would end the program without a
// word.
TEST_F(SaveTest, AFileSizeLimitIsAWriteError) {
    show();
    QFile old(at("limited.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();
    {
        const StopOnSignals stopping;
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // A soft limit of 10240 bytes, far below the 2194054-byte picture; the hard limit stays so
        // the old limit can be set back.
        const rlimit small{10240, limit.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        savePicture(at("limited"));
        // Restored at once, so the checks and later tests run without the limit.
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    EXPECT_EQ(errors(), std::vector<QString>{QStringLiteral("Stream write error.")});
    EXPECT_EQ(contentOf(at("limited.bmp")), QByteArray("the old picture"));
    EXPECT_EQ(files(), QStringList{"limited.bmp"});
}

TEST_F(SaveTest, AfterACalculationFailedBeforeDrawingTheFileHoldsTheEarlierPicture) {
    show();
    savePicture(at("before"));
    ui.scaleLengthEdit->setText(QStringLiteral("100"));
    // An interval coefficient of 0 makes the calculation divide by zero.
    ui.intervalCoefEdit->setText(QStringLiteral("0"));
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    ASSERT_EQ(errors(), std::vector<QString>{QStringLiteral("Floating point division by zero.")});
    // The control took the new height, 550, but no new bitmap was drawn.
    ASSERT_EQ(ui.pictureView->image().height(), 550);
    savePicture(at("after"));
    savePicture(at("again"));
    const QByteArray before = contentOf(at("before.bmp"));
    EXPECT_EQ(before.size(), 2194054);
    // Both later saves write the bitmap of the first picture.
    EXPECT_EQ(contentOf(at("after.bmp")), before);
    EXPECT_EQ(contentOf(at("again.bmp")), before);
}

// Qt's own dialog, driven as a user drives it: the window's real wiring.
class RealDialogTest : public ModalDialogFixture<QFileDialog> {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        ModalDialogFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Qt's name field in its non-native file dialog, found by its object name.
    static QLineEdit* nameEdit(QFileDialog& dialog) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
    // Goes to the test's folder, types a name and presses Enter.
    void typeAndAccept(QFileDialog& dialog, const QString& name) {
        dialog.setDirectory(dir.path());
        QLineEdit* edit = nameEdit(dialog);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, name);
        // Return accepts the dialog with the typed name.
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(RealDialogTest, TableDialogTakesATypedNameAndOffersItAgain) {
    show();
    QString offered = QStringLiteral("unset");
    bool native = true;
    bool typeListShown = true;
    answer([&](QFileDialog& dialog) {
        // native stays true unless the dialog was told not to use the platform's dialog.
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // The type list counts as shown only when it exists and is visible.
        typeListShown = types != nullptr && types->isVisible();
        offered = nameEdit(dialog)->text();
        typeAndAccept(dialog, QStringLiteral("frets"));
    });
    ui.saveTableAction->trigger();
    EXPECT_FALSE(native);
    EXPECT_FALSE(typeListShown);
    // The first time, no name is offered.
    EXPECT_EQ(offered, QString());
    // The typed "frets" got ".html" appended.
    EXPECT_EQ(pageLines(dir.filePath("frets.html")).size(), 51);

    // An existing file is taken without a question.
    QFile::remove(dir.filePath("frets.html"));
    QFile existing(dir.filePath("frets"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString offeredFolder;
    answer([&](QFileDialog& dialog) {
        offered = nameEdit(dialog)->text();
        offeredFolder = dialog.directory().absolutePath();
        // Return accepts the offered name unchanged, which now names the existing empty file
        // "frets".
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    ui.saveTableAction->trigger();
    // The dialog offers the last name and folder again.
    EXPECT_EQ(offered, QStringLiteral("frets"));
    EXPECT_EQ(offeredFolder, QDir(dir.path()).absolutePath());
    // The page goes to frets.html beside the empty "frets", and no box asks about the existing
    // file.
    EXPECT_EQ(pageLines(dir.filePath("frets.html")).size(), 51);
    EXPECT_TRUE(shower.boxes.empty());
}

// Qt's dialogs speak Russian, and show a file's name, size, type and date
// whole beside each other, the picture dialog's preview pane too.
TEST_F(RealDialogTest, QtsDialogsSpeakRussianAndShowEveryColumnWhole) {
    show();
    testing::writeFile(QFile::encodeName(dir.filePath("a.html")).toStdString(), "x");
    for (QAction* action : {ui.saveTableAction, ui.savePictureAction}) {
        QStringList texts;
        int columns = -1, viewport = -1, date = -1;
        answer([&](QFileDialog& dialog) {
            dialog.setDirectory(dir.path());
            for (const char* name : {"lookInLabel", "fileNameLabel"}) {
                // The labels are Qt's own children, found by their object names.
                texts << dialog.findChild<QLabel*>(QLatin1String(name))->text();
            }
            for (QPushButton* button :
                 dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                     ->findChildren<QPushButton*>()) {
                texts << button->text();
            }
            auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            columns = 0;
            for (int i = 0; i < tree->header()->count(); ++i) {
                // Sum of all column widths, compared with the viewport so that no column is cut
                // off.
                columns += tree->header()->sectionSize(i);
            }
            viewport = tree->viewport()->width();
            // Section 3 is the date column; it must be wider than a late-December date and time in
            // the system's short format, drawn in the tree view's font.
            date = tree->header()->sectionSize(3);
            // Rejecting means no file is written.
            dialog.reject();
        });
        action->trigger();
        EXPECT_EQ(texts, (QStringList{"Перейти к:", "&Имя файла:", "&Сохранить", "Отмена"}));
        EXPECT_LE(columns, viewport);
        const QFontMetrics metrics(QApplication::font("QTreeView"));
        EXPECT_GT(date,
                  metrics.horizontalAdvance(QLocale::system().toString(
                      QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)));
    }
}

TEST_F(RealDialogTest, PictureDialogListsPictureTypesAndKeepsTheChosenOne) {
    show();
    QStringList filters;
    QString firstSelected;
    answer([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        firstSelected = dialog.selectedNameFilter();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, Qt::Key_Down);
        // Two Down presses from the first filter select "Icons (*.ico)".
        QTest::keyClick(types, Qt::Key_Down);
        typeAndAccept(dialog, QStringLiteral("neck"));
    });
    ui.savePictureAction->trigger();
    EXPECT_EQ(filters,
              (QStringList{"All (*.bmp *.ico *.emf *.wmf)", "Bitmaps (*.bmp)", "Icons (*.ico)",
                           "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"}));
    EXPECT_EQ(firstSelected, filters.value(0));
    QImage written;
    // The chosen type does not change the file: it is still a BMP, named neck.bmp.
    ASSERT_TRUE(written.load(dir.filePath("neck.bmp"), "BMP"));
    EXPECT_EQ(written.size(), QSize(500, 1097));

    QString selectedAgain, offered;
    QSize previewSize;
    answer([&](QFileDialog& dialog) {
        selectedAgain = dialog.selectedNameFilter();
        offered = nameEdit(dialog)->text();
        // Emits the dialog's own signal for a highlighted file, so the preview pane loads it.
        emit dialog.currentChanged(dir.filePath("neck.bmp"));
        auto* preview = dialog.findChild<QLabel*>(QStringLiteral("picturePreview"));
        if (preview != nullptr && preview->isVisible()) {
            previewSize = preview->pixmap().size();
        }
        dialog.reject();
    });
    ui.savePictureAction->trigger();
    EXPECT_EQ(selectedAgain, QStringLiteral("Icons (*.ico)"));
    EXPECT_EQ(offered, QStringLiteral("neck"));
    // The preview is the picture scaled down to fit 160 by 160 with its aspect ratio kept.
    EXPECT_EQ(previewSize, QSize(500, 1097).scaled(160, 160, Qt::KeepAspectRatio));
    // The second dialog was rejected, so only the first file exists.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"neck.bmp"});
}

// Qt's dialog hands back a typed name that the file system gets in Qt's
// bytes for it. A name in the folder that is no valid UTF-8 cannot be shown
// by Qt other than with U+FFFD; choosing it writes beside it (the extension
// always goes on) and never touches it.
TEST_F(RealDialogTest, NamesRoundTripThroughTheDialog) {
    show();
    const QString typed = QStringLiteral("гриф ♪ \U0001D11E");
    answer([&](QFileDialog& dialog) {
        dialog.setDirectory(dir.path());
        // Typed as an input method would: key events hold Latin-1 only.
        nameEdit(dialog)->setText(typed);
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    ui.savePictureAction->trigger();
    // Paths are compared as the bytes QFile::encodeName gives for them.
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    EXPECT_EQ(
        testing::readFile(folder + "/" + QFile::encodeName(typed).toStdString() + ".bmp").size(),
        2194054u);

    const std::string odd = folder + "/t\xe9st";
    // The odd file holds "keep", which the save must leave as it is.
    testing::writeFile(odd, "keep");
    answer([&](QFileDialog& dialog) {
        dialog.setDirectory(dir.path());
        // Selecting the decoded name gives the dialog what clicking that file would give.
        dialog.selectFile(QFile::decodeName(QByteArray("t\xe9st")));
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    ui.saveTableAction->trigger();
    EXPECT_EQ(testing::readFile(odd), "keep");
    // The table went to a new file whose name carries the UTF-8 bytes of U+FFFD and ".html",
    // beside the untouched original.
    EXPECT_EQ(testing::folderEntries(folder),
              (std::vector<std::string>{"t\xe9st", "t\xef\xbf\xbdst.html",
                                        QFile::encodeName(typed).toStdString() + ".bmp"}));
    EXPECT_TRUE(shower.boxes.empty());
}

// A signal while a dialog is open closes it and the window; nothing is saved.
TEST_F(RealDialogTest, SignalWhileTheDialogIsOpenClosesItAndTheWindow) {
    MainWindow& f = show();
    const StopOnSignals stopping;
    answer([&](QFileDialog& dialog) {
        // The signal is raised while the dialog's modal loop is running.
        kill(getpid(), SIGTERM);
        // Waits up to 100 rounds of 50 ms for the signal to close the dialog.
        for (int i = 0; i < 100 && dialog.isVisible(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    });
    ui.savePictureAction->trigger();
    EXPECT_FALSE(f.isVisible());
    // Nothing was saved into the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(shower.boxes.empty());
    save_file_testing::clearStop();
}

TEST(PicturePreview, ShowsNothingForAFileThatIsNoPicture) {
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // A 20 by 10 picture in one colour, so any pixel can be checked.
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(0x336699);
    ASSERT_TRUE(small.save(dir.filePath("small.png")));

    QWidget owner;
    QtSavePictureDialog dialog(&owner);
    expectModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; });
    // Runs once execute() has entered the dialog's modal loop.
    QTimer::singleShot(0, [&] {
        dialog.showPreview(dir.filePath("small.png"));
        const QImage shown = dialog.preview()->pixmap().toImage();
        // A picture smaller than the pane is shown at its own size.
        EXPECT_EQ(shown.size(), QSize(20, 10));
        EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0x336699u);
        dialog.showPreview(dir.filePath("notes.bmp"));
        // A file that is not a picture clears the preview instead of keeping the previous one.
        EXPECT_TRUE(dialog.preview()->pixmap().isNull());
        dialog.dialog()->reject();
    });
    // execute() returns false after the dialog is rejected.
    EXPECT_FALSE(dialog.execute());
    expectNoModal();
}

}  // namespace
}  // namespace grifograf::test
