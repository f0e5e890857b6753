// The template commands as the «Файл» menu runs them: the calculation they
// use, the name with its suffix, what goes into the file, the refusals, and
// the settings dialog.

#include "template_commands.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <optional>

#include "../templates/template_support.h"
#include "csv_file.h"
#include "dxf_file.h"
#include "fake_save_dialog.h"
#include "fret_table_view.h"
#include "modal_dialog_fixture.h"
#include "saved_files.h"
#include "svg_file.h"
#include "template_settings_dialog.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

// Answers the settings dialog without showing anything, and records what it
// was shown.
class FakeSettingsEditor : public TemplateSettingsEditor {
public:
    // Queued answers, handed out front first; std::nullopt is the Cancel answer.
    std::deque<std::optional<TemplateSettings>> answers;
    // What each opening was shown, in order, for tests to compare with what was set before.
    std::vector<TemplateSettings> shown;
    // separators and calculations record the other two arguments of each opening, indexed the same
    // way as shown.
    std::vector<std::string> separators;
    std::vector<std::optional<CompletedCalculation>> calculations;

    // Records all three arguments before answering, so an unexpected opening is still counted.
    // With nothing queued it fails the test and answers as Cancel.
    std::optional<TemplateSettings> edit(
        const TemplateSettings& current, const std::string& decimalSeparator,
        const std::optional<CompletedCalculation>& calculation) override {
        shown.push_back(current);
        separators.push_back(decimalSeparator);
        calculations.push_back(calculation);
        if (answers.empty()) {
            ADD_FAILURE() << "the settings dialog opened unasked";
            return std::nullopt;
        }
        auto next = answers.front();
        answers.pop_front();
        return next;
    }
};

// Field-by-field equality for the tests' comparisons. shortString is compared through
// shortStringText, so two values match when their texts do. Declared in this namespace so that ==
// in EXPECT_TRUE finds it.
bool operator==(const TemplateSettings& a, const TemplateSettings& b) {
    return a.nutWidth == b.nutWidth && a.endWidth == b.endWidth && a.endMargin == b.endMargin &&
           a.slotWidth == b.slotWidth && a.paper == b.paper && a.units == b.units &&
           a.nutStrings == b.nutStrings && a.saddleStrings == b.saddleStrings &&
           a.trebleScale == b.trebleScale && a.perpendicularFret == b.perpendicularFret &&
           a.saddleSetbacks == b.saddleSetbacks && a.nutOffsets == b.nutOffsets &&
           a.zeroFret == b.zeroFret &&
           shortStringText(a.shortString) == shortStringText(b.shortString);
}

// The board the window's tests fan: a 648 mm treble side to the calculation's
// bass side, square at fret 8.
TemplateSettings fanned(const std::string& trebleScale = "648") {
    // Only the two fan fields are set; every other field keeps TemplateSettings' defaults, so
    // comparing with fanned(...) also checks that nothing else changed. The treble scale is a
    // string, read later with a separator.
    TemplateSettings s;
    s.trebleScale = trebleScale;
    s.perpendicularFret = 8;
    return s;
}

// Reported once per command whenever no completed calculation is kept, before any save dialog
// opens.
const char* const NoCalculation = "There is no complete calculation to save.";
const char* const EndWidthMessage = "The board narrows to nothing before its end.";

// Window tests with every save dialog and the settings editor replaced by fakes, so commands run
// without showing any dialog and their files land in dir.
class TemplateTest : public FormFixture {
protected:
    // Removed along with its files when the fixture is destroyed, so each test starts from an
    // empty folder.
    QTemporaryDir dir;
    FakeSaveDialog* pdfDialog = nullptr;
    FakeSaveDialog* svgDialog = nullptr;
    FakeSaveDialog* dxfDialog = nullptr;
    FakeSaveDialog* csvDialog = nullptr;
    FakeSettingsEditor* settingsEditor = nullptr;

    // The fakes are handed to templateDialogs before the window is built. The raw pointers let
    // tests queue answers and count openings after ownership has moved.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Keeps a non-owning pointer through the reference, then hands ownership to the caller.
        const auto fake = [](FakeSaveDialog*& keep) {
            auto dialog = std::make_unique<FakeSaveDialog>();
            keep = dialog.get();
            return dialog;
        };
        templateDialogs.pdf = fake(pdfDialog);
        templateDialogs.svg = fake(svgDialog);
        templateDialogs.dxf = fake(dxfDialog);
        templateDialogs.csv = fake(csvDialog);
        auto editor = std::make_unique<FakeSettingsEditor>();
        settingsEditor = editor.get();
        templateDialogs.settings = std::move(editor);
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    // Sorted by code unit, upper case first.
    QStringList files() const {
        QStringList names =
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    struct Command {
        TemplateFile file;
        FakeSaveDialog* dialog;
        QAction* action;
    };
    // PDF, SVG, DXF and CSV, in that order. The start bytes in EachCommandWritesItsFormat are
    // indexed by this order.
    std::vector<Command> commands() const {
        return {{TemplateFile::Pdf, pdfDialog, ui.saveTemplatePdfAction},
                {TemplateFile::Svg, svgDialog, ui.saveTemplateSvgAction},
                {TemplateFile::Dxf, dxfDialog, ui.saveTemplateDxfAction},
                {TemplateFile::Csv, csvDialog, ui.saveTemplateCsvAction}};
    }
    // Queues the name the fake dialog returns, then runs the command; std::nullopt answers as
    // Cancel.
    void saveCsv(std::optional<QString> answer) {
        csvDialog->answer(std::move(answer));
        ui.saveTemplateCsvAction->trigger();
    }
    // Queues the settings, then opens the settings command, which the fake answers at once.
    void setSettings(const TemplateSettings& settings) {
        settingsEditor->answers.push_back(settings);
        ui.templateSettingsAction->trigger();
    }
    // The CSV of a calculation run with "." for the same texts.
    static QByteArray csvOf(const std::string& M, const std::string& K, int frets,
                            const TemplateSettings& settings = {}) {
        const auto run = grifograf::testing::calculate(M, K, frets);
        return QByteArray::fromStdString(templateCsv(buildTemplate(run.calculation, settings)));
    }
    // Typed with the window's separator and followed by a real click, as a user calculates.
    void calculateWith(const QString& scale, const QString& coef) {
        ui.scaleLengthEdit->setText(scale);
        ui.intervalCoefEdit->setText(coef);
        QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    }
};

TEST_F(TemplateTest, CsvHoldsTheLastCalculationUnderTheNameWithCsvAppended) {
    show();
    // The window's opening calculation, 647.7 mm with K 1.05946 over 21 frets, is what gets saved.
    saveCsv(at("frets"));
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(files(), QStringList{"frets.csv"});
    const QByteArray csv = contentOf(at("frets.csv"));
    EXPECT_EQ(csv, csvOf("647.7", "1.05946", 21));
    // Rows end in CRLF. to_saddle is the scale less from_nut, 647.7 − 36.351 = 611.349, and
    // from_previous for fret 2 is 70.662 − 36.351 = 34.311.
    EXPECT_TRUE(
        csv.startsWith("fret,from_nut_mm,from_previous_mm,to_saddle_mm\r\n"
                       "1,36.351,36.351,611.349\r\n"
                       "2,70.662,34.311,577.038\r\n"));
    // The last row: 455.126 + 192.574 = 647.7. Its 11.450 is the narrowest spacing, which the slot
    // width checks below use again.
    EXPECT_TRUE(csv.endsWith("\r\n21,455.126,11.450,192.574\r\n"));
}

// The suffix goes on unless the name already ends in it, in any letter case.
TEST_F(TemplateTest, TheSuffixIsAppendedOnlyWhenTheNameLacksIt) {
    // The check is made on the end of the whole name and ignores case. ".csv" alone still gets the
    // suffix, so the rule needs something before it, and "t." keeps its own dot.
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"u", "u.csv"},     {"t.csv", "t.csv"},     {"T.CSV", "T.CSV"},
        {"t.Csv", "t.Csv"}, {"x.tar", "x.tar.csv"}, {"t.csv.bak", "t.csv.bak.csv"},
        {"t.", "t..csv"},   {".csv", ".csv.csv"},   {"tcsv", "tcsv.csv"},
    };
    show();
    for (const auto& c : cases) {
        saveCsv(at(QString::fromUtf8(c.chosen)));
        EXPECT_TRUE(QFile::exists(at(QString::fromUtf8(c.saved)))) << c.chosen;
    }
    // Nine separate files, so no two chosen names collided.
    EXPECT_EQ(files().size(), static_cast<qsizetype>(std::size(cases)));
    EXPECT_TRUE(shower.boxes.empty());
    // The same rule for each format; a folder named like a file changes nothing.
    for (const TemplateFile file :
         {TemplateFile::Pdf, TemplateFile::Svg, TemplateFile::Dxf, TemplateFile::Csv}) {
        const QString suffix = templateSuffix(file).toString();
        EXPECT_EQ(templateFileName(QStringLiteral("a"), templateSuffix(file)), "a" + suffix);
        EXPECT_EQ(templateFileName("a" + suffix.toUpper(), templateSuffix(file)),
                  "a" + suffix.toUpper());
        // A suffix inside a folder part does not count; only the end of the path does.
        EXPECT_EQ(templateFileName("d" + suffix + "/a", templateSuffix(file)),
                  "d" + suffix + "/a" + suffix);
        EXPECT_EQ(templateFileName(QStringLiteral("x.tar"), templateSuffix(file)),
                  "x.tar" + suffix);
    }
    EXPECT_EQ(templateSuffix(TemplateFile::Pdf), u".pdf");
    EXPECT_EQ(templateSuffix(TemplateFile::Svg), u".svg");
    EXPECT_EQ(templateSuffix(TemplateFile::Dxf), u".dxf");
    EXPECT_EQ(templateSuffix(TemplateFile::Csv), u".csv");
}

// Each of the four commands writes its own format under its own suffix.
TEST_F(TemplateTest, EachCommandWritesItsFormat) {
    show();
    // Start bytes per command, in commands() order. The DXF's entry is empty, and its content is
    // checked further on.
    const char* const starts[] = {"%PDF-", "<?xml", "", "fret,"};
    for (const Command& c : commands()) {
        c.dialog->answer(at(QStringLiteral("neck")));
        c.action->trigger();
        // The upper-case suffix is kept as chosen, not lowered.
        c.dialog->answer(at("UPPER" + templateSuffix(c.file).toString().toUpper()));
        c.action->trigger();
    }
    EXPECT_EQ(errors(), std::vector<QString>{});
    EXPECT_EQ(files(), (QStringList{"UPPER.CSV", "UPPER.DXF", "UPPER.PDF", "UPPER.SVG", "neck.csv",
                                    "neck.dxf", "neck.pdf", "neck.svg"}));
    for (size_t i = 0; i < 4; ++i) {
        const TemplateFile file = commands()[i].file;
        const QByteArray bytes = contentOf(at("neck" + templateSuffix(file).toString()));
        EXPECT_TRUE(bytes.startsWith(starts[i])) << i;
        // The same inputs give the same bytes (the PDF records when it was made).
        if (file != TemplateFile::Pdf) {
            EXPECT_EQ(contentOf(at("UPPER" + templateSuffix(file).toString().toUpper())), bytes)
                << i;
        }
    }
    EXPECT_TRUE(contentOf(at("neck.dxf")).contains("AC1015"));
    EXPECT_TRUE(contentOf(at("neck.svg")).contains("<svg"));
}

// The commands use the last calculation that completed: what is typed since
// is not taken until it is calculated.
TEST_F(TemplateTest, CommandsRecomputeNothing) {
    show();
    // Typed but not calculated, so the next save still writes the opening calculation.
    ui.scaleLengthEdit->setText(QStringLiteral("700"));
    saveCsv(at("typed"));
    EXPECT_EQ(contentOf(at("typed.csv")), csvOf("647.7", "1.05946", 21));
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    // Changing the fret count completes a new calculation without the button, as the 12-fret CSV
    // below shows.
    ui.fretCountList->setCurrentIndex(ui.fretCountList->findText("12"));
    saveCsv(at("calculated"));
    EXPECT_EQ(contentOf(at("calculated.csv")), csvOf("700", "1.05946", 12));
    EXPECT_TRUE(shower.boxes.empty());
}

// After a failed calculation, and before any, each command refuses before
// its dialog opens, and writes nothing; a calculation that completes again
// makes them work again.
TEST_F(TemplateTest, WithoutACompleteCalculationNothingIsSaved) {
    // Three ways a calculation can fail. The last one completes the table but not the picture, and
    // still leaves the commands no calculation to use.
    const struct {
        const char* scale;
        const char* coef;
        const char* failure;
    } failures[] = {
        {"647,7", "0", "Floating point division by zero."},
        {"abc", "1,05946", "'abc' is not a valid floating point value."},
        // The table completes, the picture cannot be made.
        {"1e6", "1,05946", "Out of system resources."},
    };
    // Built but not shown, so no calculation has run yet and all four commands refuse.
    MainWindow& f = create();
    for (const Command& c : commands()) {
        c.action->trigger();
    }
    EXPECT_EQ(errors(), std::vector<QString>(4, QString::fromLatin1(NoCalculation)));
    f.show();
    for (const auto& failed : failures) {
        SCOPED_TRACE(failed.scale);
        // Boxes are cleared each round, so the checks count only this round's messages.
        shower.boxes.clear();
        // A save before the failure proves that the commands work at the start of each round.
        saveCsv(at("good"));
        ASSERT_EQ(errors(), std::vector<QString>{});
        calculateWith(QString::fromUtf8(failed.scale), QString::fromUtf8(failed.coef));
        for (const Command& c : commands()) {
            c.action->trigger();
        }
        // The calculation's own message comes first, then one refusal per command.
        EXPECT_EQ(errors(), (std::vector<QString>{failed.failure, NoCalculation, NoCalculation,
                                                  NoCalculation, NoCalculation}));
        EXPECT_FALSE(f.templateCommands().calculation().has_value());
        // A good calculation again, so the next round's first save succeeds.
        calculateWith(QStringLiteral("647,7"), QStringLiteral("1,05946"));
    }
    // Each round saved good.csv over the same name.
    EXPECT_EQ(files(), QStringList{"good.csv"});
    for (const Command& c : commands()) {
        // Only the three good CSV saves opened a dialog; every refusal came before its dialog.
        EXPECT_EQ(c.dialog->opened, c.file == TemplateFile::Csv ? 3 : 0);
    }
    ASSERT_TRUE(f.templateCommands().calculation().has_value());
    EXPECT_EQ(f.templateCommands().calculation()->positions,
              grifograf::testing::calculate("647.7", "1.05946", 21).tablePositions);
}

// A calculation that completes with a template that cannot be drawn, or
// settings that cannot: the geometry's message in the error box, no dialog.
TEST_F(TemplateTest, GeometryErrorsReachTheErrorBox) {
    show();
    TemplateSettings wide;
    // 12 mm is wider than this calculation's narrowest spacing, the 11.450 mm between frets 20 and
    // 21, so the CSV command refuses.
    wide.slotWidth = 12;
    setSettings(wide);
    ui.saveTemplateCsvAction->trigger();
    // 0 and 0 complete with NAN positions. The settings are reset next, so only the error about
    // non-finite positions is left.
    calculateWith(QStringLiteral("0"), QStringLiteral("0"));
    ASSERT_EQ(ui.fretTable->cellText(1, 1), "NAN");
    setSettings({});
    ui.saveTemplateSvgAction->trigger();
    EXPECT_EQ(errors(),
              (std::vector<QString>{
                  "The slot width 12 mm is wider than the narrowest fret spacing, 11.450 mm.",
                  "The fret positions are not finite numbers."}));
    // Neither dialog opened: geometry errors are reported before it.
    EXPECT_EQ(csvDialog->opened, 0);
    EXPECT_EQ(svgDialog->opened, 0);
    EXPECT_TRUE(files().isEmpty());
}

// A PDF its pages cannot hold is refused before its dialog, as every other
// refusal is, with advice that can help; the other formats have no pages.
TEST_F(TemplateTest, APdfOfTooManyPagesIsRefusedBeforeTheDialog) {
    show();
    // A 9000 mm scale with 5000 mm widths goes past the page limit on the default paper, and past
    // the single page allowed by Fit paper.
    calculateWith(QStringLiteral("9000"), QStringLiteral("1,05946"));
    TemplateSettings wide;
    wide.nutWidth = 5000;
    wide.endWidth = 5000;
    setSettings(wide);
    ui.saveTemplatePdfAction->trigger();
    wide.paper = PaperSize::Fit;
    setSettings(wide);
    ui.saveTemplatePdfAction->trigger();
    // Both refusals are reported in boxes, and the PDF dialog never opened.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].toStdString(),
              "The template would need 1093 pages, more than 200; no paper takes it: save it as "
              "SVG or DXF, or make the template smaller.");
    EXPECT_EQ(errors()[1].toStdString(),
              "The template is too large for one page: 9061.0 mm, at most 5080.0 mm.");
    EXPECT_EQ(pdfDialog->opened, 0);
    // The same template saves as SVG with no refusal, since SVG has no pages.
    svgDialog->answer(at(QStringLiteral("wide")));
    ui.saveTemplateSvgAction->trigger();
    EXPECT_EQ(files(), QStringList{"wide.svg"});
    EXPECT_EQ(errors().size(), 2u);
}

// The settings are shown with the separator in force and kept while the
// program runs; a cancelled dialog changes nothing.
TEST_F(TemplateTest, SettingsAreKeptAndShapeEveryFile) {
    MainWindow& f = show();
    TemplateSettings inches;
    inches.units = LengthUnit::Inches;
    inches.nutWidth = 42.5;
    setSettings(inches);
    // A cancelled opening after the accepted inches must leave them in place.
    settingsEditor->answers.push_back(std::nullopt);
    ui.templateSettingsAction->trigger();
    // The fixture's separator changes, and the LocaleChange event makes the window take it up, so
    // the third opening gets '.'.
    separator = ".";
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&f, &change);
    // Typed with '.', which is now in force.
    calculateWith(QStringLiteral("628.65"), QStringLiteral("1.0594631"));
    settingsEditor->answers.push_back(std::nullopt);
    ui.templateSettingsAction->trigger();

    ASSERT_EQ(settingsEditor->shown.size(), 3u);
    // The first opening shows the defaults. The next two show inches, because the cancel kept
    // them.
    EXPECT_TRUE(settingsEditor->shown[0] == TemplateSettings{});
    EXPECT_TRUE(settingsEditor->shown[1] == inches);
    EXPECT_TRUE(settingsEditor->shown[2] == inches);
    EXPECT_EQ(settingsEditor->separators, (std::vector<std::string>{",", ",", "."}));
    // Each opening is given the last calculation that completed, to check against.
    ASSERT_TRUE(settingsEditor->calculations[0].has_value());
    EXPECT_EQ(settingsEditor->calculations[0]->positions,
              grifograf::testing::calculate("647.7", "1.05946", 21).tablePositions);
    ASSERT_TRUE(settingsEditor->calculations[2].has_value());
    // The third opening received the new 628.65 mm calculation.
    EXPECT_EQ(settingsEditor->calculations[2]->scaleLength, 628.65f);
    EXPECT_TRUE(f.templateCommands().settings() == inches);
    saveCsv(at("inches"));
    const QByteArray csv = contentOf(at("inches.csv"));
    // The CSV is in inches, built from the kept settings and the latest calculation.
    EXPECT_EQ(csv, csvOf("628.65", "1.0594631", 21, inches));
    EXPECT_TRUE(csv.startsWith("fret,from_nut_in,"));
    EXPECT_TRUE(shower.boxes.empty());

    // A failed calculation, so the next opening gets no calculation to check against.
    calculateWith(QStringLiteral("abc"), QStringLiteral("1.0594631"));
    settingsEditor->answers.push_back(std::nullopt);
    ui.templateSettingsAction->trigger();
    ASSERT_EQ(settingsEditor->calculations.size(), 4u);
    EXPECT_FALSE(settingsEditor->calculations[3].has_value());
}

// A fanned board's settings reach every file: each is what its writer makes
// of the fanned template, read with the window's separator, and differs from
// the square board's.
TEST_F(TemplateTest, AFannedBoardsSettingsShapeEveryFile) {
    show();
    calculateWith(QStringLiteral("686"), QStringLiteral("1,05946"));
    // Typed with the window's comma. The reference below reads 648.5 with '.', which is the same
    // value.
    setSettings(fanned("648,5"));
    for (const Command& c : commands()) {
        c.dialog->answer(at(QStringLiteral("fanned")));
        c.action->trigger();
    }
    setSettings({});
    for (const Command& c : commands()) {
        c.dialog->answer(at(QStringLiteral("square")));
        c.action->trigger();
    }
    EXPECT_EQ(errors(), std::vector<QString>{});
    const auto run = grifograf::testing::calculate("686", "1.05946", 21);
    // The reference drawing, built outside the window from the same calculation and settings.
    const TemplateGeometry drawing = buildTemplate(run.calculation, fanned("648.5"));
    ASSERT_TRUE(drawing.fanned);
    EXPECT_EQ(drawing.trebleScale, 648.5f);
    EXPECT_EQ(contentOf(at("fanned.csv")), QByteArray::fromStdString(templateCsv(drawing)));
    EXPECT_EQ(contentOf(at("fanned.svg")), QByteArray::fromStdString(templateSvg(drawing)));
    EXPECT_EQ(contentOf(at("fanned.dxf")), QByteArray::fromStdString(templateDxf(drawing)));
    // PDF bytes are not compared, only their start.
    EXPECT_TRUE(contentOf(at("fanned.pdf")).startsWith("%PDF-"));
    // Each distance on both sides, the treble side's from its own calculation.
    const QByteArray csv = contentOf(at("fanned.csv"));
    EXPECT_TRUE(
        csv.startsWith("fret,from_nut_treble_mm,from_nut_bass_mm,from_previous_treble_mm,"
                       "from_previous_bass_mm,to_saddle_treble_mm,to_saddle_bass_mm\r\n"));
    const auto treble = grifograf::testing::calculate("648.5", "1.05946", 21);
    // Fret 8 is at index 7. Its treble from-nut value comes first, from its own 648.5 mm
    // calculation, then the bass value from the window's.
    const auto eighth = "\r\n8," + fileLength(treble.tablePositions[7], LengthUnit::Millimetres) +
                        "," + fileLength(run.tablePositions[7], LengthUnit::Millimetres) + ",";
    EXPECT_TRUE(csv.contains(QByteArray::fromStdString(eighth))) << eighth;
    EXPECT_TRUE(contentOf(at("square.csv")).startsWith("fret,from_nut_mm,from_previous_mm,"));
    EXPECT_TRUE(contentOf(at("fanned.svg")).contains("id=\"string-6\""));
    // Every format changes when the board is fanned.
    for (const char* suffix : {".csv", ".svg", ".dxf", ".pdf"}) {
        EXPECT_NE(contentOf(at(QStringLiteral("fanned") + suffix)),
                  contentOf(at(QStringLiteral("square") + suffix)))
            << suffix;
    }
}

// The board as it is built, kept as the window's template settings, gives
// the files the template of those settings gives.
TEST_F(TemplateTest, TheBoardAsBuiltShapesEveryFile) {
    show();
    calculateWith(QStringLiteral("686"), QStringLiteral("1,05946"));
    // Every board-as-built field is set at once, on top of a fan.
    TemplateSettings built = fanned("648");
    built.saddleSetbacks = {1.5, 2, 2.25, 2.5, 2.75, 3};
    built.nutOffsets = {0.5};
    built.zeroFret = 3.5;
    // String 6 starting at fret 5, the value that the dialog writes as 6@5.
    built.shortString = TemplateSettings::ShortString{6, 5};
    built.slotWidth = 0.5;
    setSettings(built);
    for (const Command& c : commands()) {
        c.dialog->answer(at(QStringLiteral("built")));
        c.action->trigger();
    }
    EXPECT_EQ(errors(), std::vector<QString>{});
    const TemplateGeometry drawing =
        buildTemplate(grifograf::testing::calculate("686", "1.05946", 21).calculation, built);
    EXPECT_EQ(contentOf(at("built.csv")), QByteArray::fromStdString(templateCsv(drawing)));
    EXPECT_EQ(contentOf(at("built.svg")), QByteArray::fromStdString(templateSvg(drawing)));
    EXPECT_EQ(contentOf(at("built.dxf")), QByteArray::fromStdString(templateDxf(drawing)));
    // The saddle setbacks appear as per-string ticks in the SVG and as a table of their own in the
    // CSV.
    EXPECT_TRUE(contentOf(at("built.svg")).contains("id=\"saddle-tick-6\""));
    EXPECT_TRUE(
        contentOf(at("built.csv")).contains("\r\nstring,saddle_setback_mm,nut_offset_mm\r\n"));
}

// The settings dialog itself, shown without a modal loop.
class SettingsDialogTest : public FormFixture {
protected:
    // Non-default values, so a dialog that fell back to the defaults would be noticed.
    TemplateSettings current = [] {
        TemplateSettings s;
        s.nutWidth = 42.5;
        s.slotWidth = 0.6;
        s.paper = PaperSize::Letter;
        s.units = LengthUnit::Inches;
        return s;
    }();
    std::unique_ptr<TemplateSettingsDialog> dialog;

    // A fresh dialog per call, destroying the previous one. The optional calculation is what the
    // values are also checked against, as the RefusesWhat… tests show.
    TemplateSettingsDialog& open(const std::string& decimalSeparator = ",",
                                 std::optional<CompletedCalculation> calculation = std::nullopt) {
        dialog = std::make_unique<TemplateSettingsDialog>(current, decimalSeparator, reporter,
                                                          nullptr, std::move(calculation));
        dialog->show();
        return *dialog;
    }
    void press(QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(dialog->buttons->button(which), Qt::LeftButton);
    }
};

TEST_F(SettingsDialogTest, ShowsTheSettingsWithTheSeparatorInForce) {
    TemplateSettingsDialog& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Параметры шаблона"));
    EXPECT_EQ(d.edit("nutWidth")->text(), QStringLiteral("42,5"));
    // endWidth 56 and endMargin 6 are defaults that current leaves alone.
    EXPECT_EQ(d.edit("endWidth")->text(), QStringLiteral("56"));
    EXPECT_EQ(d.edit("endMargin")->text(), QStringLiteral("6"));
    EXPECT_EQ(d.edit("slotWidth")->text(), QStringLiteral("0,6"));
    // Five paper choices and two units; the current one is found by its item data, not by its
    // index.
    EXPECT_EQ(d.list("paper")->count(), 5);
    EXPECT_EQ(d.list("paper")->currentData().toInt(), static_cast<int>(PaperSize::Letter));
    EXPECT_EQ(d.list("units")->count(), 2);
    EXPECT_EQ(d.list("units")->currentData().toInt(), static_cast<int>(LengthUnit::Inches));
    // The strings and the fan: empty where their default holds, which the
    // empty field names.
    EXPECT_EQ(d.edit("nutStrings")->text(), QString());
    EXPECT_EQ(d.edit("nutStrings")->placeholderText(), QStringLiteral("пусто — ширина без 8 мм"));
    EXPECT_EQ(d.edit("saddleStrings")->text(), QString());
    EXPECT_EQ(d.edit("saddleStrings")->placeholderText(), QStringLiteral("пусто — 52 мм"));
    EXPECT_EQ(d.edit("trebleScale")->text(), QString());
    EXPECT_EQ(d.edit("trebleScale")->placeholderText(),
              QStringLiteral("пусто — M, лады без веера"));
    EXPECT_EQ(d.edit("perpendicularFret")->text(), QStringLiteral("0"));
    // Every field can be found by object name, not only through edit() and list().
    for (const char* name : {"nutWidthEdit", "endWidthEdit", "endMarginEdit", "slotWidthEdit",
                             "nutStringsEdit", "saddleStringsEdit", "trebleScaleEdit",
                             "perpendicularFretEdit", "paperList", "unitsList"}) {
        EXPECT_NE(d.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    }
    // This replaces the dialog; press() below acts on the U+066B one.
    EXPECT_EQ(open("\u066b").edit("nutWidth")->text(), QStringLiteral("42\u066b5"));
    // Confirmed as shown, the settings are the very ones shown.
    press(QDialogButtonBox::Ok);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // With nothing typed, the settings come back exactly as given.
    EXPECT_TRUE(dialog->settings() == current);
    EXPECT_TRUE(shower.boxes.empty());

    // Set, they are shown as they were given: the treble scale as it was typed.
    current.nutStrings = 1.0 / 3;
    current.saddleStrings = 50.25;
    // The string keeps its leading space and trailing zero, and is shown unchanged.
    current.trebleScale = " 648,50";
    current.perpendicularFret = 8;
    TemplateSettingsDialog& set = open();
    EXPECT_EQ(set.edit("nutStrings")->text(), QStringLiteral("0,3333333333333333"));
    EXPECT_EQ(set.edit("saddleStrings")->text(), QStringLiteral("50,25"));
    EXPECT_EQ(set.edit("trebleScale")->text(), QStringLiteral(" 648,50"));
    EXPECT_EQ(set.edit("perpendicularFret")->text(), QStringLiteral("8"));
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(set.result(), QDialog::Accepted);
    EXPECT_TRUE(set.settings() == current);
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(SettingsDialogTest, TakesTypedValuesReadAsTheScaleLengthIsRead) {
    TemplateSettingsDialog& d = open();
    // Surrounding spaces, exponents and a leading plus are all read the way the scale length is
    // read.
    d.edit("nutWidth")->setText(QStringLiteral(" 44,25 "));
    d.edit("endWidth")->setText(QStringLiteral("5,7E1"));
    d.edit("endMargin")->setText(QStringLiteral("0"));
    d.edit("slotWidth")->setText(QStringLiteral("+0,5"));
    d.edit("nutStrings")->setText(QStringLiteral(" 36,25 "));
    d.edit("saddleStrings")->setText(QStringLiteral("5,05E1"));
    d.edit("trebleScale")->setText(QStringLiteral("6,48e2 "));
    // A leading space and plus are accepted for the fret, while a trailing space is refused, as
    // the refusal cases show.
    d.edit("perpendicularFret")->setText(QStringLiteral(" +21"));
    d.list("paper")->setCurrentIndex(d.list("paper")->findData(static_cast<int>(PaperSize::Fit)));
    d.list("units")->setCurrentIndex(
        d.list("units")->findData(static_cast<int>(LengthUnit::Millimetres)));
    press(QDialogButtonBox::Ok);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const TemplateSettings& s = d.settings();
    EXPECT_EQ(s.nutWidth, 44.25);
    EXPECT_EQ(s.endWidth, 57.0);
    EXPECT_EQ(s.endMargin, 0.0);
    EXPECT_EQ(s.slotWidth, 0.5);
    EXPECT_EQ(s.nutStrings, 36.25);
    EXPECT_EQ(s.saddleStrings, 50.5);
    // Kept as typed, for the template to read with the calculation.
    EXPECT_EQ(s.trebleScale, "6,48e2 ");
    EXPECT_EQ(s.perpendicularFret, 21);
    EXPECT_EQ(s.paper, PaperSize::Fit);
    EXPECT_EQ(s.units, LengthUnit::Millimetres);
    EXPECT_TRUE(shower.boxes.empty());
}

// The strings' spreads and the treble scale left empty, or blank, give their
// defaults, whatever was set before.
TEST_F(SettingsDialogTest, AnEmptyOptionalFieldGivesTheDefault) {
    // Set to non-default values, so falling back to the default shows as a change.
    current.nutStrings = 35;
    current.saddleStrings = 50;
    current.trebleScale = "648";
    const struct {
        const char* field;
        // Each predicate also checks that one other field kept its set value, so only the emptied
        // field changes.
        bool (*isDefault)(const TemplateSettings&);
    } fields[] = {
        {"nutStrings",
         [](const TemplateSettings& s) { return !s.nutStrings && s.saddleStrings == 50.0; }},
        {"saddleStrings",
         [](const TemplateSettings& s) { return !s.saddleStrings && s.nutStrings == 35.0; }},
        {"trebleScale",
         [](const TemplateSettings& s) { return s.trebleScale.empty() && s.nutStrings == 35.0; }},
    };
    // Empty, a single space, and tab with U+00A0 no-break space all count as blank.
    for (const char* text : {"", " ", " \t\u00a0"}) {
        for (const auto& f : fields) {
            SCOPED_TRACE(::testing::PrintToString(text));
            TemplateSettingsDialog& d = open();
            d.edit(f.field)->setText(QString::fromUtf8(text));
            press(QDialogButtonBox::Ok);
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_TRUE(f.isDefault(d.settings()));
        }
    }
    EXPECT_TRUE(shower.boxes.empty());
}

// A value refused: its message in the error box, the text selected, the
// dialog still open; once put right, it is taken.
TEST_F(SettingsDialogTest, RefusesWhatIsNoNumberOrCannotBeDrawnAndStaysOpen) {
    // rightText defaults to 7,5, a value every float field accepts; rows for integer or list
    // fields give their own. nutWidth's 1e400 is reported as out of range, while 1e99999 is
    // reported as no number. 2147483648 is one above int32's maximum.
    const struct {
        const char* field;
        const char* text;
        const char* message;
        const char* rightText = "7,5";
    } cases[] = {
        {"nutWidth", "abc", "'abc' is not a valid floating point value."},
        {"nutWidth", "44.5", "'44.5' is not a valid floating point value."},
        {"endWidth", "", "'' is not a valid floating point value."},
        {"endMargin", "1e99999", "'1e99999' is not a valid floating point value."},
        {"nutWidth", "0", "The nut width must be greater than 0 mm."},
        {"nutWidth", "1e400", "The nut width must not be more than 10000 mm."},
        {"slotWidth", "20000", "The slot width must not be more than 10000 mm."},
        {"endWidth", "-1", "The width at the last fret must be greater than 0 mm."},
        {"endMargin", "-0,5", "The end margin must not be below 0 mm."},
        {"slotWidth", "-0,1", "The slot width must not be below 0 mm."},
        {"nutStrings", "abc", "'abc' is not a valid floating point value."},
        {"nutStrings", "35.5", "'35.5' is not a valid floating point value."},
        {"nutStrings", "0", "The strings' spread at the nut must be greater than 0 mm."},
        {"nutStrings", "1e400", "The strings' spread at the nut must not be more than 10000 mm."},
        {"saddleStrings", "-1", "The strings' spread at the saddle must be greater than 0 mm."},
        {"saddleStrings", "10000,5",
         "The strings' spread at the saddle must not be more than 10000 mm."},
        {"saddleStrings", "1e99999", "'1e99999' is not a valid floating point value."},
        {"perpendicularFret", "", "'' is not a valid integer value.", "7"},
        {"perpendicularFret", "abc", "'abc' is not a valid integer value.", "7"},
        {"perpendicularFret", "8,0", "'8,0' is not a valid integer value.", "7"},
        {"perpendicularFret", "8 ", "'8 ' is not a valid integer value.", "7"},
        {"perpendicularFret", "2147483648", "'2147483648' is not a valid integer value.", "7"},
        {"perpendicularFret", "51",
         "The perpendicular fret must be one of 0 (the nut) to 50, not 51.", "50"},
        {"perpendicularFret", "-1",
         "The perpendicular fret must be one of 0 (the nut) to 50, not -1.", "0"},
        {"saddleSetbacks", "1/x", "'x' is not a valid floating point value.", "1,5/2"},
        {"saddleSetbacks", "1.5", "'1.5' is not a valid floating point value.", "1,5"},
        {"saddleSetbacks", "1/1/1/1/1/1/1",
         "The saddle setbacks give 7 values, more than 6 strings.", "1/1/1/1/1/1"},
        {"nutOffsets", "0,5//1", "'' is not a valid floating point value.", "0,5"},
        {"nutOffsets", "-0,5",
         "The nut offset of string 1 must not be below 0 mm: the nut moves towards the saddle.",
         "0,5"},
        {"zeroFret", "3.5", "'3.5' is not a valid floating point value.", "3,5"},
        {"zeroFret", "-1", "The zero fret's string guide must not be below 0 mm behind it.", "0"},
        {"zeroFret", "350,5",
         "The zero fret's string guide must not be more than 350 mm behind it, the headstock's "
         "length.",
         "350"},
        {"shortString", "5", "'5' is not a string and a fret as S@F.", "6@5"},
        {"shortString", "3@5", "A string that starts at a fret must be an outer one, not string 3.",
         "6@5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared so that errors() holds only this case's message.
        shower.boxes.clear();
        TemplateSettingsDialog& d = open();
        QLineEdit* edit = d.edit(c.field);
        edit->setText(QString::fromUtf8(c.text));
        press(QDialogButtonBox::Ok);
        EXPECT_TRUE(d.isVisible());
        // Exactly one box per refused press.
        EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8(c.message)});
        // The field at fault is selected for the user to put right.
        EXPECT_EQ(edit->selectedText(), QString::fromUtf8(c.text));
        for (QLineEdit* other :
             {d.edit("nutWidth"), d.edit("endWidth"), d.edit("endMargin"), d.edit("slotWidth"),
              d.edit("nutStrings"), d.edit("saddleStrings"), d.edit("trebleScale"),
              d.edit("perpendicularFret"), d.edit("saddleSetbacks"), d.edit("nutOffsets"),
              d.edit("zeroFret"), d.edit("shortString")}) {
            // Only the field at fault is selected; every other field has no selection.
            EXPECT_TRUE(other == edit || !other->hasSelectedText());
        }
        // The settings stay as given until a press is accepted.
        EXPECT_TRUE(d.settings() == current);
        edit->setText(QString::fromUtf8(c.rightText));
        press(QDialogButtonBox::Ok);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // The corrected press adds no further box.
        EXPECT_EQ(errors().size(), 1u);
    }
}

// Several fields refused at once: the message is about one of them, and
// that one is selected, the others not; a text that is no number is told
// before a number out of range.
TEST_F(SettingsDialogTest, OfSeveralRefusedFieldsTheOneToldIsSelected) {
    // Which field is reported follows the fields' order, not the typing order: endWidth comes
    // before slotWidth even though slotWidth is typed first. A text that is no number wins over an
    // earlier field's range error.
    const struct {
        std::vector<std::pair<const char*, const char*>> texts;
        const char* selected;
        const char* message;
    } cases[] = {
        {{{"nutWidth", "0"}, {"endMargin", "-0,5"}},
         "nutWidth",
         "The nut width must be greater than 0 mm."},
        {{{"endMargin", "-0,5"}, {"slotWidth", "-0,1"}, {"saddleStrings", "-1"}},
         "endMargin",
         "The end margin must not be below 0 mm."},
        {{{"slotWidth", "-0,1"}, {"endWidth", "-1"}},
         "endWidth",
         "The width at the last fret must be greater than 0 mm."},
        {{{"endWidth", "-1"}, {"perpendicularFret", "abc"}},
         "perpendicularFret",
         "'abc' is not a valid integer value."},
        {{{"endMargin", "x"}, {"nutStrings", "y"}},
         "endMargin",
         "'x' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        shower.boxes.clear();
        TemplateSettingsDialog& d = open();
        for (const auto& [field, text] : c.texts) {
            d.edit(field)->setText(QString::fromUtf8(text));
        }
        press(QDialogButtonBox::Ok);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8(c.message)});
        for (const auto& [field, text] : c.texts) {
            EXPECT_EQ(d.edit(field)->selectedText(),
                      std::string(field) == c.selected ? QString::fromUtf8(text) : QString())
                << field;
        }
        // Closes this dialog before the next open() replaces it.
        d.reject();
    }
}

// Against the last calculation that completed, values its template cannot
// draw are refused with the message the template commands give; values it
// can draw, and any value without a calculation, are taken.
TEST_F(SettingsDialogTest, RefusesWhatTheLastCalculationsTemplateCannotDraw) {
    // The calculation each opening checks against, whose narrowest spacing is 11.450 mm.
    const CompletedCalculation standard =
        grifograf::testing::calculate("647.7", "1.05946", 21).calculation;
    // The messages come from the template and use '.', even though the dialog shows ','.
    const struct {
        const char* slot;
        const char* end;
        const char* margin;
        const char* selected;  // none: no single field is at fault
        const char* message;
    } cases[] = {
        {"20", "56", "6", "slotWidth",
         "The slot width 20 mm is wider than the narrowest fret spacing, 11.450 mm."},
        {"11,5", "56", "6", "slotWidth",
         "The slot width 11.5 mm is wider than the narrowest fret spacing, 11.450 mm."},
        // A board 1 mm wide at the last fret takes no strings whatever its
        // margin: the end width alone is at fault.
        {"0", "1", "100", "endWidth", EndWidthMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        shower.boxes.clear();
        TemplateSettingsDialog& d = open(",", standard);
        d.edit("slotWidth")->setText(QString::fromUtf8(c.slot));
        d.edit("endWidth")->setText(QString::fromUtf8(c.end));
        d.edit("endMargin")->setText(QString::fromUtf8(c.margin));
        press(QDialogButtonBox::Ok);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8(c.message)});
        for (QLineEdit* edit :
             {d.edit("nutWidth"), d.edit("endWidth"), d.edit("endMargin"), d.edit("slotWidth")}) {
            EXPECT_EQ(edit->hasSelectedText(), c.selected != nullptr && edit == d.edit(c.selected));
        }
        EXPECT_TRUE(d.settings() == current);

        // The same values with no calculation kept, and drawable ones, are taken.
        TemplateSettingsDialog& alone = open(",");
        alone.edit("slotWidth")->setText(QString::fromUtf8(c.slot));
        alone.edit("endWidth")->setText(QString::fromUtf8(c.end));
        alone.edit("endMargin")->setText(QString::fromUtf8(c.margin));
        press(QDialogButtonBox::Ok);
        EXPECT_EQ(alone.result(), QDialog::Accepted);
        // Still only the one box, from the dialog that had a calculation to check against.
        EXPECT_EQ(errors().size(), 1u);
    }
    TemplateSettingsDialog& d = open(",", standard);
    // 11.4 mm fits under 11.450 mm, so it is accepted.
    d.edit("slotWidth")->setText(QStringLiteral("11,4"));
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.settings().slotWidth, 11.4);

    // A calculation that no settings can draw is the template commands' to
    // report: the dialog takes the settings.
    const CompletedCalculation nan = grifograf::testing::calculate("0", "0", 21).calculation;
    shower.boxes.clear();
    TemplateSettingsDialog& any = open(",", nan);
    any.edit("nutWidth")->setText(QStringLiteral("40"));
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(any.result(), QDialog::Accepted);
    EXPECT_TRUE(shower.boxes.empty());
}

// The strings and the fan against the last calculation that completed: what
// its template refuses, with the field whose value alone is refused selected,
// or none where only the values together are; without a calculation the same
// values are taken, and values it can draw are taken with it.
TEST_F(SettingsDialogTest, RefusesStringsAndFansTheCalculationsTemplateCannotDraw) {
    // Read with ".": the treble scale is read with the calculation's separator.
    const CompletedCalculation standard =
        grifograf::testing::calculate("647.7", "1.05946", 21).calculation;
    using D = TemplateSettingsDialog;
    struct Typed {
        const char* field;
        const char* text;
    };
    // 34.5 mm is the default spread at the nut, current's 42.5 mm width less 8 mm; 52 mm is the
    // default at the saddle. 1e39 is beyond float's maximum of about 3.4e38. The 21 in the fret
    // message is the calculation's last fret.
    const struct {
        std::vector<Typed> typed;
        const char* selected;  // none: no single field is at fault
        const char* message;
    } cases[] = {
        {{{"trebleScale", "abc"}},
         "trebleScale",
         "The treble scale length: 'abc' is not a valid floating point value."},
        {{{"trebleScale", "648,5"}},
         "trebleScale",
         "The treble scale length: '648,5' is not a valid floating point value."},
        {{{"trebleScale", "0"}},
         "trebleScale",
         "The treble scale length must be greater than 0 mm."},
        {{{"trebleScale", "1e39"}},
         "trebleScale",
         "The treble scale length: Floating point overflow."},
        // The treble string ends far short of the board's end, outside its edge.
        {{{"trebleScale", "100"}},
         "trebleScale",
         "The strings would leave the board: their spread is 34.5 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board."},
        {{{"perpendicularFret", "22"}},
         "perpendicularFret",
         "The perpendicular fret must be one of 0 (the nut) to 21, the last fret, not 22."},
        {{{"nutStrings", "44"}},
         "nutStrings",
         "The strings would leave the board: their spread is 44 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board."},
        {{{"saddleStrings", "70"}},
         "saddleStrings",
         "The strings would leave the board: their spread is 34.5 mm at the nut and 70 mm at the "
         "saddle; narrow it or widen the board."},
        {{{"nutWidth", "30"}, {"nutStrings", "35"}},
         nullptr,
         "The strings would leave the board: their spread is 35 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board."},
        // Unset, the spread at the saddle narrows to the board; set, it does not.
        {{{"endWidth", "40"}, {"saddleStrings", "52"}},
         nullptr,
         "The strings would leave the board: their spread is 34.5 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board."},
        // The treble side's narrowest spacing is narrower than the bass side's.
        {{{"slotWidth", "11,3"}, {"trebleScale", "600"}},
         nullptr,
         "The slot width 11.3 mm is wider than the narrowest fret spacing, 10.607 mm."},
    };
    // Types the pairs, in order, into the given dialog.
    const auto type = [](D& d, const std::vector<Typed>& typed) {
        for (const Typed& t : typed) {
            d.edit(t.field)->setText(QString::fromUtf8(t.text));
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.back().text);
        shower.boxes.clear();
        D& d = open(",", standard);
        type(d, c.typed);
        press(QDialogButtonBox::Ok);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(errors(), std::vector<QString>{QString::fromUtf8(c.message)});
        for (QLineEdit* edit : {d.edit("nutWidth"), d.edit("endWidth"), d.edit("endMargin"),
                                d.edit("slotWidth"), d.edit("nutStrings"), d.edit("saddleStrings"),
                                d.edit("trebleScale"), d.edit("perpendicularFret")}) {
            EXPECT_EQ(edit->hasSelectedText(), c.selected != nullptr && edit == d.edit(c.selected));
        }
        EXPECT_TRUE(d.settings() == current);

        // The same texts with no calculation are accepted.
        D& alone = open(",");
        type(alone, c.typed);
        press(QDialogButtonBox::Ok);
        EXPECT_EQ(alone.result(), QDialog::Accepted);
        EXPECT_EQ(errors().size(), 1u);
    }
    shower.boxes.clear();
    D& d = open(",", standard);
    // A combination the calculation can draw. The treble scale is typed with '.', the
    // calculation's separator, and kept as typed.
    type(d, {{"nutStrings", "35"},
             {"saddleStrings", "50,5"},
             {"trebleScale", "610.5"},
             {"perpendicularFret", "21"}});
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.settings().nutStrings, 35.0);
    EXPECT_EQ(d.settings().saddleStrings, 50.5);
    EXPECT_EQ(d.settings().trebleScale, "610.5");
    EXPECT_EQ(d.settings().perpendicularFret, 21);
    // A treble scale together with a perpendicular fret makes the template fanned.
    EXPECT_TRUE(buildTemplate(standard, d.settings()).fanned);
    EXPECT_TRUE(shower.boxes.empty());
}

// The board's marks typed as a user types them: the separator in force,
// '/' between the strings' values, empty for none; shown again as typed.
TEST_F(SettingsDialogTest, TakesTheBoardAsBuiltAndShowsItAgain) {
    TemplateSettingsDialog& d = open();
    EXPECT_EQ(d.edit("saddleSetbacks")->text(), QString());
    EXPECT_EQ(d.edit("shortString")->text(), QString());
    // '/' separates the strings' values, each of which is read with ','.
    d.edit("saddleSetbacks")->setText(QStringLiteral("1,5/2/2,25/2,5/2,75/3,1"));
    d.edit("nutOffsets")->setText(QStringLiteral("0,35"));
    d.edit("zeroFret")->setText(QStringLiteral("3,5"));
    d.edit("shortString")->setText(QStringLiteral("6@5"));
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(errors(), std::vector<QString>{});
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const TemplateSettings taken = d.settings();
    EXPECT_EQ(taken.saddleSetbacks, (std::vector<double>{1.5, 2, 2.25, 2.5, 2.75, 3.1}));
    EXPECT_EQ(taken.nutOffsets, std::vector<double>{0.35});
    EXPECT_EQ(taken.zeroFret, 3.5);
    ASSERT_TRUE(taken.shortString);
    EXPECT_EQ(taken.shortString->string, 6);
    EXPECT_EQ(taken.shortString->fret, 5);
    // The accepted settings become current, so they are shown again.
    current = taken;
    TemplateSettingsDialog& again = open();
    EXPECT_EQ(again.edit("saddleSetbacks")->text(), QStringLiteral("1,5/2/2,25/2,5/2,75/3,1"));
    EXPECT_EQ(again.edit("nutOffsets")->text(), QStringLiteral("0,35"));
    EXPECT_EQ(again.edit("zeroFret")->text(), QStringLiteral("3,5"));
    EXPECT_EQ(again.edit("shortString")->text(), QStringLiteral("6@5"));
    // Left as shown, the values stay exactly what they were; emptied, none.
    again.edit("zeroFret")->setText(QString());
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(again.settings().saddleSetbacks, taken.saddleSetbacks);
    EXPECT_EQ(again.settings().nutOffsets, taken.nutOffsets);
    EXPECT_FALSE(again.settings().zeroFret);
}

TEST_F(SettingsDialogTest, CancelChangesNothing) {
    TemplateSettingsDialog& d = open();
    // An invalid text and a unit change, both dropped by Cancel with no box.
    d.edit("nutWidth")->setText(QStringLiteral("abc"));
    d.list("units")->setCurrentIndex(0);
    press(QDialogButtonBox::Cancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.settings() == current);
    EXPECT_TRUE(shower.boxes.empty());
}

// The window's own settings dialog, answered from inside its modal loop.
using RealSettingsDialogTest = ModalDialogFixture<TemplateSettingsDialog>;

TEST_F(RealSettingsDialogTest, RefusesABadValueThenTakesTheGoodOne) {
    MainWindow& f = show();
    bool stayedOpen = false;
    // In one modal run, 0 is refused and the dialog stays open; 45,5 is then accepted, which ends
    // the loop.
    answer([&](TemplateSettingsDialog& d) {
        d.edit("nutWidth")->setText(QStringLiteral("0"));
        QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        stayedOpen = d.isVisible();
        d.edit("nutWidth")->setText(QStringLiteral("45,5"));
        QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ui.templateSettingsAction->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(errors(), std::vector<QString>{"The nut width must be greater than 0 mm."});
    EXPECT_EQ(f.templateCommands().settings().nutWidth, 45.5);

    // The next opening shows the kept 45,5, and Escape drops the typed 50.
    answer([&](TemplateSettingsDialog& d) {
        EXPECT_EQ(d.edit("nutWidth")->text(), QStringLiteral("45,5"));
        d.edit("nutWidth")->setText(QStringLiteral("50"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ui.templateSettingsAction->trigger();
    EXPECT_EQ(f.templateCommands().settings().nutWidth, 45.5);
}

// A fan typed in the window's own dialog is checked against the window's last
// calculation, its treble scale read with the window's separator.
TEST_F(RealSettingsDialogTest, TakesAFanTypedWithTheWindowsSeparator) {
    MainWindow& f = show();
    bool stayedOpen = false;
    QString selected;
    // Perpendicular fret 22 is refused against the window's 21 frets and its field is selected; 8
    // is then accepted.
    answer([&](TemplateSettingsDialog& d) {
        d.edit("trebleScale")->setText(QStringLiteral("648,5"));
        d.edit("perpendicularFret")->setText(QStringLiteral("22"));
        QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        stayedOpen = d.isVisible();
        selected = d.edit("perpendicularFret")->selectedText();
        d.edit("perpendicularFret")->setText(QStringLiteral("8"));
        QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ui.templateSettingsAction->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(selected, QStringLiteral("22"));
    EXPECT_EQ(errors(),
              std::vector<QString>{"The perpendicular fret must be one of 0 (the nut) to 21, the "
                                   "last fret, not 22."});
    EXPECT_TRUE(f.templateCommands().settings() == fanned("648,5"));
    // The kept text 648,5 is read with the window's comma when the geometry is built.
    EXPECT_EQ(f.templateCommands().buildGeometry().trebleScale, 648.5f);

    answer([&](TemplateSettingsDialog& d) {
        EXPECT_EQ(d.edit("trebleScale")->text(), QStringLiteral("648,5"));
        EXPECT_EQ(d.edit("perpendicularFret")->text(), QStringLiteral("8"));
        // Clearing the field and then pressing Escape leaves the fan as it was kept.
        d.edit("trebleScale")->clear();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ui.templateSettingsAction->trigger();
    EXPECT_EQ(f.templateCommands().settings().trebleScale, "648,5");
}

// Qt's own save dialogs of the four commands, answered from inside their loops.
class RealTemplateSaveDialogTest : public ModalDialogFixture<QFileDialog> {
protected:
    // The real QFileDialogs write their files here.
    QTemporaryDir dir;
    void SetUp() override {
        ModalDialogFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Hands the dialog's name box to `act` too.
    static void answer(std::function<void(QFileDialog&, QLineEdit&)> act) {
        // The name box is found by Qt's object name for it in the non-native dialog. If it is
        // missing, the test fails without acting.
        ModalDialogFixture::answer([act](QFileDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit == nullptr) {
                ADD_FAILURE() << "no file name box";
                return;
            }
            act(dialog, *edit);
        });
    }
};

TEST_F(RealTemplateSaveDialogTest, EachDialogListsItsTypeAndTheNameGetsItsSuffix) {
    show();
    const std::pair<QAction*, const char*> dialogs[] = {{ui.saveTemplatePdfAction, "PDF (*.pdf)"},
                                                        {ui.saveTemplateSvgAction, "SVG (*.svg)"},
                                                        {ui.saveTemplateDxfAction, "DXF (*.dxf)"},
                                                        {ui.saveTemplateCsvAction, "CSV (*.csv)"}};
    for (const auto& [action, type] : dialogs) {
        QStringList filters;
        bool native = true;
        // Each dialog is rejected after its filters are read, so nothing is written.
        answer([&](QFileDialog& dialog, QLineEdit&) {
            filters = dialog.nameFilters();
            // The commands ask for Qt's own dialog, which is what makes the name box reachable.
            native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
            dialog.reject();
        });
        action->trigger();
        EXPECT_EQ(filters, QStringList{QString::fromLatin1(type)});
        EXPECT_FALSE(native);
    }
    // Typing frets and pressing Return saves frets.csv, with the suffix added.
    answer([&](QFileDialog& dialog, QLineEdit& edit) {
        dialog.setDirectory(dir.path());
        edit.setText(QStringLiteral("frets"));
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    ui.saveTemplateCsvAction->trigger();
    QString offered;
    // The folder is not set this time, yet the file lands in dir: the dialog opens where the last
    // save went and offers the name typed last.
    answer([&](QFileDialog&, QLineEdit& edit) {
        offered = edit.text();
        edit.setText(QStringLiteral("frets.CSV"));
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    ui.saveTemplateCsvAction->trigger();
    EXPECT_EQ(offered, QStringLiteral("frets"));
    QStringList written = QDir(dir.path()).entryList(QDir::Files);
    written.sort();
    // frets.CSV is kept as typed, a separate file from frets.csv.
    EXPECT_EQ(written, (QStringList{"frets.CSV", "frets.csv"}));
    EXPECT_TRUE(contentOf(dir.filePath("frets.csv")).startsWith("fret,from_nut_mm,"));
    // The same calculation gives the same bytes.
    EXPECT_EQ(contentOf(dir.filePath("frets.CSV")), contentOf(dir.filePath("frets.csv")));
    EXPECT_TRUE(shower.boxes.empty());
}

}  // namespace
}  // namespace grifograf::test
