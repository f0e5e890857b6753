// The two save commands as the menu runs them: the dialog's answer, the name
// with its extension appended, what goes into the file, and the failures.

#include <signal.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <optional>

#include "fake_save_dialog.h"
#include "file_support.h"
#include "fret_table_view.h"
#include "picture_frame.h"
#include "save_dialogs.h"
#include "save_file.h"
#include "saved_files.h"
#include "stop_on_signals.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

class SaveTest : public FormFixture {
protected:
    QTemporaryDir dir;
    FakeSaveDialog* tableDialog = nullptr;
    FakeSaveDialog* pictureDialog = nullptr;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto table = std::make_unique<FakeSaveDialog>();
        auto picture = std::make_unique<FakeSaveDialog>();
        tableDialog = table.get();
        pictureDialog = picture.get();
        saveDialog = std::move(table);
        savePictureDialog = std::move(picture);
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    QStringList files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
    void saveTable(std::optional<QString> answer) {
        tableDialog->answers.push_back(std::move(answer));
        form->saveTableAction->trigger();
    }
    void savePicture(std::optional<QString> answer) {
        pictureDialog->answers.push_back(std::move(answer));
        form->savePictureAction->trigger();
    }
};

TEST_F(SaveTest, TablePageCopiesTheInputsAndRowsUnderTheNameWithHtmlAppended) {
    show();
    saveTable(at("frets.html"));
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files(), QStringList{"frets.html.html"});
    const QStringList lines = pageLines(at("frets.html.html"));
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], QStringLiteral("<pre>"));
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
    EXPECT_EQ(contentOf(at("table.html")), QByteArray("keep me"));
    EXPECT_EQ(pageLines(at("table.html.html")).size(), 51);
}

TEST_F(SaveTest, SavingAgainReplacesThePageWithoutAQuestion) {
    MainWindow& f = show();
    saveTable(at("frets"));
    f.scaleLengthEdit->setText(QStringLiteral("700"));
    saveTable(at("frets"));
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files(), QStringList{"frets.html"});
    EXPECT_EQ(pageLines(at("frets.html"))[1], QStringLiteral("Мензура = 700 мм"));
}

TEST_F(SaveTest, PageTakesTheInputsAsTheyStandAndTheRowsAsLastCalculated) {
    MainWindow& f = show();
    f.scaleLengthEdit->selectAll();
    QTest::keyClicks(f.scaleLengthEdit, "100");
    saveTable(at("edited"));
    const QStringList lines = pageLines(at("edited.html"));
    EXPECT_EQ(lines[1], QStringLiteral("Мензура = 100 мм"));
    EXPECT_EQ(lines[9], QStringLiteral("<td>36,4</td></tr>"));
}

TEST_F(SaveTest, PageFollowsTheFretCountEvenWhenItsCalculationFailed) {
    MainWindow& f = show();
    f.scaleLengthEdit->setText(QStringLiteral("abc"));
    f.fretCountList->setCurrentIndex(f.fretCountList->findText("23"));
    ASSERT_EQ(errors().size(), 1u);
    saveTable(at("more"));
    const QStringList lines = pageLines(at("more.html"));
    ASSERT_EQ(lines.size(), 9 + 2 * 23);
    EXPECT_EQ(lines[3], QStringLiteral("Количество ладов = 23"));
    EXPECT_EQ(lines[49], QStringLiteral("<td>455,1</td></tr>"));
    EXPECT_EQ(lines[52], QStringLiteral("<tr><td></td>"));
    EXPECT_EQ(lines[53], QStringLiteral("<td></td></tr>"));
}

TEST_F(SaveTest, CancelWritesNothingAndShowsNothing) {
    show();
    saveTable(std::nullopt);
    savePicture(std::nullopt);
    EXPECT_EQ(tableDialog->opened, 1);
    EXPECT_EQ(pictureDialog->opened, 1);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(SaveTest, AFileThatCannotBeCreatedIsReportedWithItsFullName) {
    show();
    saveTable(at("missing/frets"));
    savePicture(at("missing/neck"));
    EXPECT_EQ(errors(), (std::vector<QString>{
                            "Cannot create file " + at("missing/frets") + ".html.",
                            "Cannot create file " + at("missing/neck") + ".bmp.",
                        }));
    EXPECT_FALSE(QDir(at("missing")).exists());
}

TEST_F(SaveTest, PictureFileIsTheBitmapAsTheImageHoldsIt) {
    MainWindow& f = show();
    savePicture(at("guitar.bmp"));
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files(), QStringList{"guitar.bmp.bmp"});
    const QByteArray bytes = contentOf(at("guitar.bmp.bmp"));
    EXPECT_EQ(bytes.size(), 2194054);
    EXPECT_TRUE(bytes.startsWith("BM"));
    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "BMP"));
    const Bitmap& bitmap = *f.pictureView->image().picture();
    ASSERT_EQ(read.size(), QSize(500, 1097));
    for (int y = 0; y < read.height(); ++y) {
        for (int x = 0; x < read.width(); ++x) {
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
    const QByteArray command =
        "env -u QT_FONT_DPI -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS "
        "QT_QPA_PLATFORM=offscreen " GRIFOGRAF_CLI_PATH " --bmp '" +
        batch.toUtf8() + "' >/dev/null";
    ASSERT_EQ(std::system(command.constData()), 0);
    const QByteArray expected = contentOf(batch);
    ASSERT_EQ(expected.size(), 2194054);
    const QByteArray bytes = contentOf(at("window.bmp"));
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected) << "the pictures differ";
}

TEST_F(SaveTest, NoPictureYetMeansNoFileAndNoMessage) {
    MainWindow& f = create();
    f.scaleLengthEdit->setText(QStringLiteral("abc"));
    f.show();
    ASSERT_EQ(f.pictureView->image().picture(), nullptr);
    shower.boxes.clear();
    savePicture(at("none"));
    EXPECT_EQ(pictureDialog->opened, 1);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(shower.boxes.empty());
}

// A picture without pixels is refused; a good file of that name stays.
TEST_F(SaveTest, APictureWithoutPixelsIsRefusedAndTheOldFileKept) {
    MainWindow& f = show();
    savePicture(at("good"));
    const QByteArray good = contentOf(at("good.bmp"));
    ASSERT_EQ(good.size(), 2194054);
    for (const char* scale : {"-450", "1e19"}) {
        f.scaleLengthEdit->setText(QString::fromLatin1(scale));
        QTest::mouseClick(f.calculateButton, Qt::LeftButton);
        ASSERT_EQ(f.pictureView->image().height(), 0) << scale;
        savePicture(at("good"));
        savePicture(at("new"));
    }
    EXPECT_EQ(errors(), std::vector<QString>(4, QStringLiteral("Cannot save an empty picture.")));
    EXPECT_EQ(contentOf(at("good.bmp")), good);
    EXPECT_EQ(files(), QStringList{"good.bmp"});
}

// The name the dialog gives is the file written, in the bytes Qt makes of a
// file name: letters of any script, and what it read from the folder.
TEST_F(SaveTest, NamesAreWrittenAsQtEncodesFileNames) {
    show();
    const QString names[] = {QStringLiteral("гриф"), QStringLiteral("日本 ♪ \U0001D11E"),
                             QStringLiteral("a\u0301 e\u0301")};
    for (const QString& name : names) {
        savePicture(at(name));
        saveTable(at(name));
        const QByteArray folder = QFile::encodeName(dir.path());
        EXPECT_EQ(testing::readFile((folder + "/" + QFile::encodeName(name) + ".bmp").toStdString())
                      .size(),
                  2194054u);
        EXPECT_TRUE(QFile::exists(at(name + ".html")));
    }
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files().size(), 6);
}

// SIGTERM in the middle of a picture save, on a file system without unnamed
// temporary files: the save stops, its temporary file goes, the old file
// stays, no box is shown, and the window closes as if the user closed it.
TEST_F(SaveTest, SignalMidSaveKeepsTheOldFileAndClosesTheWindow) {
    MainWindow& f = show();
    f.scaleLengthEdit->setText(QStringLiteral("5000"));
    QTest::mouseClick(f.calculateButton, Qt::LeftButton);
    ASSERT_GT(f.pictureView->image().height(), 5000);
    QFile old(at("big.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();

    const StopOnSignals stopping;
    QStringList midway;
    save_file_testing::setNamedTemporaryFilesOnly(true);
    save_file_testing::setAfterWrite([&](uint64_t written) {
        if (written >= (1u << 20) && midway.isEmpty()) {
            midway = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            kill(getpid(), SIGTERM);
        }
    });
    savePicture(at("big"));
    save_file_testing::setAfterWrite(nullptr);
    save_file_testing::setNamedTemporaryFilesOnly(false);

    EXPECT_EQ(midway.size(), 2);
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(contentOf(at("big.bmp")), QByteArray("the old picture"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.bmp"});
    EXPECT_EQ(saveStopSignal(), SIGTERM);
    for (int i = 0; i < 100 && f.isVisible(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_FALSE(f.isVisible());
    save_file_testing::clearStop();
}

TEST_F(SaveTest, AfterACalculationFailedBeforeDrawingTheFileHoldsTheEarlierPicture) {
    MainWindow& f = show();
    savePicture(at("before"));
    f.scaleLengthEdit->setText(QStringLiteral("100"));
    f.intervalCoefEdit->setText(QStringLiteral("0"));
    QTest::mouseClick(f.calculateButton, Qt::LeftButton);
    ASSERT_EQ(errors(), std::vector<QString>{QStringLiteral("Floating point division by zero.")});
    ASSERT_EQ(f.pictureView->image().height(), 550);
    savePicture(at("after"));
    savePicture(at("again"));
    const QByteArray before = contentOf(at("before.bmp"));
    EXPECT_EQ(before.size(), 2194054);
    EXPECT_EQ(contentOf(at("after.bmp")), before);
    EXPECT_EQ(contentOf(at("again.bmp")), before);
}

// Qt's own dialog, driven as a user drives it: the window's real wiring.
class RealDialogTest : public FormFixture {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        expectModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; });
    }
    void TearDown() override {
        expectNoModal();
        FormFixture::TearDown();
    }
    // Answers the next file dialog from inside its own loop.
    static void answer(std::function<void(QFileDialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no file dialog open";
                return;
            }
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
    }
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
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(RealDialogTest, TableDialogTakesATypedNameAndOffersItAgain) {
    MainWindow& f = show();
    QString offered = QStringLiteral("unset");
    bool native = true;
    bool typeListShown = true;
    answer([&](QFileDialog& dialog) {
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        typeListShown = types != nullptr && types->isVisible();
        offered = nameEdit(dialog)->text();
        typeAndAccept(dialog, QStringLiteral("frets"));
    });
    f.saveTableAction->trigger();
    EXPECT_FALSE(native);
    EXPECT_FALSE(typeListShown);
    EXPECT_EQ(offered, QString());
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
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    f.saveTableAction->trigger();
    EXPECT_EQ(offered, QStringLiteral("frets"));
    EXPECT_EQ(offeredFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(pageLines(dir.filePath("frets.html")).size(), 51);
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(RealDialogTest, PictureDialogListsPictureTypesAndKeepsTheChosenOne) {
    MainWindow& f = show();
    QStringList filters;
    QString firstSelected;
    answer([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        firstSelected = dialog.selectedNameFilter();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        typeAndAccept(dialog, QStringLiteral("neck"));
    });
    f.savePictureAction->trigger();
    EXPECT_EQ(filters,
              (QStringList{"All (*.bmp *.ico *.emf *.wmf)", "Bitmaps (*.bmp)", "Icons (*.ico)",
                           "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"}));
    EXPECT_EQ(firstSelected, filters.value(0));
    QImage written;
    ASSERT_TRUE(written.load(dir.filePath("neck.bmp"), "BMP"));
    EXPECT_EQ(written.size(), QSize(500, 1097));

    QString selectedAgain, offered;
    QSize previewSize;
    answer([&](QFileDialog& dialog) {
        selectedAgain = dialog.selectedNameFilter();
        offered = nameEdit(dialog)->text();
        emit dialog.currentChanged(dir.filePath("neck.bmp"));
        auto* preview = dialog.findChild<QLabel*>(QStringLiteral("picturePreview"));
        if (preview != nullptr && preview->isVisible()) {
            previewSize = preview->pixmap().size();
        }
        dialog.reject();
    });
    f.savePictureAction->trigger();
    EXPECT_EQ(selectedAgain, QStringLiteral("Icons (*.ico)"));
    EXPECT_EQ(offered, QStringLiteral("neck"));
    EXPECT_EQ(previewSize, QSize(500, 1097).scaled(160, 160, Qt::KeepAspectRatio));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"neck.bmp"});
}

// Qt's dialog hands back a typed name that the file system gets in Qt's
// bytes for it. A name in the folder that is no valid UTF-8 cannot be shown
// by Qt other than with U+FFFD; choosing it writes beside it (the extension
// always goes on) and never touches it.
TEST_F(RealDialogTest, NamesRoundTripThroughTheDialog) {
    MainWindow& f = show();
    const QString typed = QStringLiteral("гриф ♪ \U0001D11E");
    answer([&](QFileDialog& dialog) {
        dialog.setDirectory(dir.path());
        // Typed as an input method would: key events hold Latin-1 only.
        nameEdit(dialog)->setText(typed);
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    f.savePictureAction->trigger();
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    EXPECT_EQ(
        testing::readFile(folder + "/" + QFile::encodeName(typed).toStdString() + ".bmp").size(),
        2194054u);

    const std::string odd = folder + "/t\xe9st";
    testing::writeFile(odd, "keep");
    answer([&](QFileDialog& dialog) {
        dialog.setDirectory(dir.path());
        dialog.selectFile(QFile::decodeName(QByteArray("t\xe9st")));
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    f.saveTableAction->trigger();
    EXPECT_EQ(testing::readFile(odd), "keep");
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
        kill(getpid(), SIGTERM);
        for (int i = 0; i < 100 && dialog.isVisible(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    });
    f.savePictureAction->trigger();
    EXPECT_FALSE(f.isVisible());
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
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(0x336699);
    ASSERT_TRUE(small.save(dir.filePath("small.png")));

    QWidget owner;
    QtSavePictureDialog dialog(&owner);
    expectModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; });
    QTimer::singleShot(0, [&] {
        dialog.showPreview(dir.filePath("small.png"));
        const QImage shown = dialog.preview()->pixmap().toImage();
        EXPECT_EQ(shown.size(), QSize(20, 10));
        EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0x336699u);
        dialog.showPreview(dir.filePath("notes.bmp"));
        EXPECT_TRUE(dialog.preview()->pixmap().isNull());
        dialog.dialog()->reject();
    });
    EXPECT_FALSE(dialog.execute());
    expectNoModal();
}

}  // namespace
}  // namespace grifograf::test
