// «Коэффициент для равной темперации…»: the dialog itself, shown without a
// modal loop; the window's command with a recording stand-in; and the
// window's own dialog answered from inside its modal loop.

#include "temperament_dialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "modal_dialog_fixture.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

// Expected deviation line for the default dialog: twelve steps of the octave over frets 1 to 21,
// with the comma separator. The dash in "1–21" is an en dash, so the expected text must keep it
// exactly.
const QString Deviation12Of21 =
    QStringLiteral("Наибольшее отклонение от точной темперации на ладах 1–21: 0,001681 цента");

// Builds the dialog on its own, with no main window behind it. Message boxes are collected in
// shower, reached from FormFixture, so each test can check that none appeared.
class TemperamentDialogTest : public FormFixture {
protected:
    // Holds the dialog last opened. Each open() replaces it, and so destroys the one before, so a
    // reference taken from an earlier open() must not be used after the next call.
    std::unique_ptr<TemperamentDialog> dialog;

    // Shows the dialog without exec(), so no modal loop runs and the test can set fields and read
    // labels straight after. The defaults are the comma separator and 21 frets.
    TemperamentDialog& open(const std::string& decimalSeparator = ",", int32_t frets = 21) {
        dialog = std::make_unique<TemperamentDialog>(decimalSeparator, frets);
        dialog->show();
        return *dialog;
    }
    // Valid only after open(), since it reads the button box of the current dialog.
    QPushButton* ok() const { return dialog->buttons->button(QDialogButtonBox::Ok); }
    // Sends a real mouse click, so the button's own signals decide whether the dialog accepts,
    // rejects or, for a refused value, stays open.
    void press(QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(dialog->buttons->button(which), Qt::LeftButton);
    }
};

TEST_F(TemperamentDialogTest, OpensOnTwelveStepsOfTheOctaveWithTheSeparatorInForce) {
    TemperamentDialog& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Коэффициент для равной темперации"));
    EXPECT_EQ(d.objectName(), QStringLiteral("temperamentDialog"));
    EXPECT_EQ(d.stepsBox->value(), 12);
    EXPECT_EQ(d.stepsBox->minimum(), 1);
    EXPECT_EQ(d.stepsBox->maximum(), 1000);
    EXPECT_EQ(d.intervalEdit->text(), QStringLiteral("2"));
    // 2^(1/12) = 1.059463094…, shown with eight significant digits as 1,0594631, using the
    // separator in force.
    EXPECT_EQ(d.coefficientLabel->text(), QStringLiteral("K = 1,0594631"));
    EXPECT_EQ(d.deviationLabel->text(), Deviation12Of21);
    EXPECT_TRUE(ok()->isEnabled());
    press(QDialogButtonBox::Ok);
    // The dialog is accepted without a modal loop: result() is set even though exec() never ran.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.coefficientText(), "1,0594631");

    // Each open() here replaces the dialog, so the label checks go through dialog-> and not
    // through d, which now refers to a destroyed object.
    EXPECT_EQ(open(".").coefficientText(), "1.0594631");
    EXPECT_EQ(
        dialog->deviationLabel->text(),
        QStringLiteral("Наибольшее отклонение от точной темперации на ладах 1–21: 0.001681 цента"));
    // U+066B, the Arabic decimal separator, shows that any separator string is used as given. With
    // 50 frets the range widens, and the largest deviation grows from 0,001681 to 0,004003 cents.
    EXPECT_EQ(open("\u066b", 50).coefficientText(), "1\u066b0594631");
    EXPECT_EQ(dialog->deviationLabel->text(),
              QStringLiteral("Наибольшее отклонение от точной темперации на ладах 1–50: "
                             "0\u066b004003 цента"));
    // None of the three dialogs raised a message box.
    EXPECT_TRUE(shower.boxes.empty());
}

// The window runs in the user's locale, whose C library writes "," for the
// point: the dialog's texts take the separator in force all the same.
TEST_F(TemperamentDialogTest, TheTextsAreTheSameWhateverTheCLibrarysLocale) {
    // These are filled inside the block while the comma locale holds and checked after it, so the
    // assertions run with the locale already restored.
    std::string point;
    std::string comma;
    char printed[16] = "";
    {
        const CommaLocale locale;
        ASSERT_TRUE(locale.inForce()) << "no ru_RU.UTF-8 locale, and localedef could not build one";
        // printf-style formatting follows LC_NUMERIC, so this result shows whether the locale
        // really switched. Its check below keeps the test from passing when it never took hold.
        std::snprintf(printed, sizeof printed, "%.1f", 0.5);
        // value_or("") turns a refused value into an empty string, which then fails the comparison
        // instead of throwing.
        point = open(".").coefficientText().value_or("");
        comma = open(",").coefficientText().value_or("");
    }
    EXPECT_STREQ(printed, "0,5");  // the locale did take hold
    EXPECT_EQ(point, "1.0594631");
    EXPECT_EQ(comma, "1,0594631");
}

// K and the deviation follow the fields as they change; the interval is read
// as the scale length is read.
TEST_F(TemperamentDialogTest, FollowsTheFields) {
    // Each row sets the steps, then the interval. Spaces around the text and an exponent are both
    // accepted. K keeps eight significant digits and drops trailing zeros: 1.5^(1/7) = 1.0596340…
    // prints as 1,059634, and 1000^(1/1) as 1000. The last row returns to the opening twelve
    // steps, with the interval written 2,0.
    const struct {
        int steps;
        const char* interval;
        const char* coefficient;
        const char* cents;
    } cases[] = {
        {13, "3", "1,0881822", "0,001087"},    {24, "2", "1,0293022", "0,000098"},
        {5, " 1,5 ", "1,0844718", "0,001696"}, {7, "1,5E0", "1,059634", "0,001798"},
        {1, "1000", "1000", "0,000000"},       {12, "2,0", "1,0594631", "0,001681"},
    };
    TemperamentDialog& d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coefficient);
        // Each setter fires the update at once, so after the second one both labels reflect the
        // pair. OK stays enabled for every accepted row.
        d.stepsBox->setValue(c.steps);
        d.intervalEdit->setText(QString::fromUtf8(c.interval));
        EXPECT_EQ(d.coefficientLabel->text(), "K = " + QString::fromUtf8(c.coefficient));
        EXPECT_EQ(d.deviationLabel->text(),
                  QStringLiteral("Наибольшее отклонение от точной темперации на ладах 1–21: ") +
                      QString::fromUtf8(c.cents) + QStringLiteral(" цента"));
        EXPECT_EQ(d.coefficientText(), c.coefficient);
        EXPECT_TRUE(ok()->isEnabled());
    }
    // Typed into the spin box as a person would.
    d.stepsBox->selectAll();
    // selectAll() comes first so the typed keys replace 12 instead of being appended to it. The
    // typed 13 must reach the calculation just as setValue() does, giving 3^(1/13) = 1,0881822
    // again.
    QTest::keyClicks(d.stepsBox, QStringLiteral("13"));
    d.intervalEdit->setText(QStringLiteral("3"));
    EXPECT_EQ(d.coefficientText(), "1,0881822");
}

// A value the helper refuses, or no number: its message in the dialog, no
// box, OK disabled; put right, it is taken.
TEST_F(TemperamentDialogTest, ARefusedValueIsToldInPlaceAndDisablesOk) {
    // The first five rows break the range, which is above 1 and at most 1000. 1e400 overflows a
    // double and is reported as out of range, not as text that is no number. 1.00001^(1/1000) ≈ 1
    // + 1e-8, which is below float's step of about 1.19e-7 at 1, hence the single-precision
    // message. "1.5" is no number because ',' is in force.
    const struct {
        int steps;
        const char* interval;
        const char* message;
    } cases[] = {
        {12, "1", "The interval must be a ratio above 1 and at most 1000."},
        {12, "0,5", "The interval must be a ratio above 1 and at most 1000."},
        {12, "1000,5", "The interval must be a ratio above 1 and at most 1000."},
        {12, "-2", "The interval must be a ratio above 1 and at most 1000."},
        {12, "1e400", "The interval must be a ratio above 1 and at most 1000."},
        {1000, "1,00001", "The steps are too small to tell from 1 in single precision."},
        {12, "1.5", "'1.5' is not a valid floating point value."},
        {12, "", "'' is not a valid floating point value."},
        {12, "3/2", "'3/2' is not a valid floating point value."},
    };
    TemperamentDialog& d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        d.stepsBox->setValue(c.steps);
        d.intervalEdit->setText(QString::fromUtf8(c.interval));
        EXPECT_EQ(d.coefficientLabel->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(d.deviationLabel->text(), QString());
        EXPECT_EQ(d.coefficientText(), std::nullopt);
        EXPECT_FALSE(ok()->isEnabled());
        // Neither OK nor Enter closes it.
        press(QDialogButtonBox::Ok);
        QTest::keyClick(d.intervalEdit, Qt::Key_Return);
        // Neither the refused click nor Return may end the dialog while the value is refused.
        EXPECT_TRUE(d.isVisible());
    }
    // A long paste: told shortened in the middle, the dialog as wide as
    // before, the whole message in the tip.
    const int width = d.sizeHint().width();
    // Twenty thousand digits: the label shortens the message in its middle with U+2026, while the
    // tooltip keeps the whole text.
    const QString pasted(20000, QLatin1Char('7'));
    d.intervalEdit->setText(QStringLiteral("x") + pasted);
    const QString message = "'x" + pasted + "' is not a valid floating point value.";
    EXPECT_EQ(d.coefficientLabel->toolTip(), message);
    EXPECT_TRUE(d.coefficientLabel->text().startsWith(QStringLiteral("'x777")));
    EXPECT_TRUE(d.coefficientLabel->text().contains(QChar(0x2026)));
    EXPECT_TRUE(d.coefficientLabel->text().endsWith(QStringLiteral("floating point value.")));
    EXPECT_EQ(d.sizeHint().width(), width);
    EXPECT_FALSE(ok()->isEnabled());

    // Back to a valid pair. The tooltip is cleared along with the message, and Return now accepts
    // through the default OK button.
    d.stepsBox->setValue(12);
    d.intervalEdit->setText(QStringLiteral("2"));
    EXPECT_EQ(d.coefficientLabel->toolTip(), QString());
    EXPECT_TRUE(ok()->isEnabled());
    QTest::keyClick(d.intervalEdit, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.coefficientText(), "1,0594631");
    EXPECT_TRUE(shower.boxes.empty());
}

// Answers the window's command without showing anything, and records what
// it was asked.
class FakeTemperamentAsker : public TemperamentCoefficientAsker {
public:
    // Answers are handed out front first, one per ask(); std::nullopt is the Cancel answer, as
    // CancelChangesNothing uses it.
    std::deque<std::optional<std::string>> answers;
    struct Asked {
        std::string decimalSeparator;
        int32_t frets;
    };
    // Every call is recorded, even one with no answer queued, so the count also shows openings
    // nobody expected.
    std::vector<Asked> asked;

    std::optional<std::string> ask(const std::string& decimalSeparator, int32_t frets) override {
        asked.push_back({decimalSeparator, frets});
        // A call with nothing queued fails the test and answers as Cancel, so the window carries
        // on and later checks still run.
        if (answers.empty()) {
            ADD_FAILURE() << "the temperament dialog opened unasked";
            return std::nullopt;
        }
        auto next = answers.front();
        answers.pop_front();
        return next;
    }
};

// Puts the fake asker in place of the real dialog. The fixture's temperamentDialog owns it, and
// asker only observes it.
class TemperamentCommandTest : public FormFixture {
protected:
    FakeTemperamentAsker* asker = nullptr;
    // Runs before each test body, so the window that the test shows uses the fake.
    void SetUp() override {
        auto fake = std::make_unique<FakeTemperamentAsker>();
        asker = fake.get();
        temperamentDialog = std::move(fake);
    }
    // The table's second column: what a calculation changes.
    std::vector<std::string> table() const {
        std::vector<std::string> cells;
        // rowCountWithHeader counts the header row as well, so the header cell is compared too.
        for (int32_t row = 0; row < ui.fretTable->rowCountWithHeader(); ++row) {
            cells.push_back(ui.fretTable->cellText(1, row));
        }
        return cells;
    }
};

// The dialog's text goes into the coefficient box and nowhere else: nothing
// is calculated until the user asks.
TEST_F(TemperamentCommandTest, WritesTheTextIntoTheCoefficientBoxOnly) {
    MainWindow& f = show();
    ui.fretCountList->setCurrentIndex(ui.fretCountList->findText(QStringLiteral("24")));
    const std::vector<std::string> before = table();
    // Showing the window leaves a completed calculation. Its K is kept to prove that the command
    // does not touch it.
    ASSERT_TRUE(f.templateCommands().calculation().has_value());
    const float keptK = f.templateCommands().calculation()->intervalCoef;
    asker->answers.push_back("1,0881822");
    ui.temperamentAction->trigger();
    ASSERT_EQ(asker->asked.size(), 1u);
    EXPECT_EQ(asker->asked[0].decimalSeparator, ",");
    // The asker gets the fret count from the list, 24 here, and not the default 21.
    EXPECT_EQ(asker->asked[0].frets, 24);
    EXPECT_EQ(ui.intervalCoefEdit->text(), QStringLiteral("1,0881822"));
    // The scale length box keeps its default; only the coefficient box takes the text.
    EXPECT_EQ(ui.scaleLengthEdit->text(), QStringLiteral("647,7"));
    EXPECT_EQ(table(), before);
    EXPECT_EQ(f.templateCommands().calculation()->intervalCoef, keptK);
    EXPECT_TRUE(shower.boxes.empty());
    // Then the user calculates as always.
    ui.calculateButton->click();
    EXPECT_NE(table(), before);
}

TEST_F(TemperamentCommandTest, CancelChangesNothing) {
    show();
    // Typed but not calculated, so the cancelled command has a non-default value to leave alone.
    ui.intervalCoefEdit->setText(QStringLiteral("1,06"));
    const std::vector<std::string> before = table();
    // The Cancel answer: the box keeps 1,06 and the table is unchanged.
    asker->answers.push_back(std::nullopt);
    ui.temperamentAction->trigger();
    EXPECT_EQ(asker->asked.size(), 1u);
    EXPECT_EQ(ui.intervalCoefEdit->text(), QStringLiteral("1,06"));
    EXPECT_EQ(table(), before);
    EXPECT_TRUE(shower.boxes.empty());
}

// The window's own dialog, answered from inside its modal loop.
class RealTemperamentDialogTest : public ModalDialogFixture<TemperamentDialog> {};

// Runs once with each separator. form.reset() drops the window, so show() builds a new one under
// the new separator.
TEST_F(RealTemperamentDialogTest, TwelveStepsOfTheOctaveUnderACommaAndAPointLocale) {
    for (const char* point : {",", "."}) {
        SCOPED_TRACE(point);
        separator = point;
        form.reset();
        show();
        // The cell in row 21 before the command, to compare with afterwards.
        const QString table = QString::fromStdString(ui.fretTable->cellText(1, 21));
        QString shown;
        // The callback runs inside the dialog's exec(). It reads the label and clicks OK, which
        // ends the loop so that trigger() returns.
        answer([&](TemperamentDialog& d) {
            shown = d.deviationLabel->text();
            QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ui.temperamentAction->trigger();
        EXPECT_EQ(ui.intervalCoefEdit->text(), "1" + QString::fromLatin1(point) + "0594631");
        EXPECT_EQ(shown,
                  QStringLiteral("Наибольшее отклонение от точной темперации на ладах 1–21: 0") +
                      QString::fromLatin1(point) + QStringLiteral("001681 цента"));
        EXPECT_EQ(QString::fromStdString(ui.fretTable->cellText(1, 21)), table);
    }
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(RealTemperamentDialogTest, ARefusedValueKeepsItOpenAndEscapeChangesNothing) {
    show();
    bool stayedOpen = false;
    QString told;
    // Inside the loop, a refused interval leaves the dialog open, and Escape then rejects it. The
    // coefficient box therefore keeps its starting text, 1,05946.
    answer([&](TemperamentDialog& d) {
        d.intervalEdit->setText(QStringLiteral("1"));
        QTest::mouseClick(d.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        stayedOpen = d.isVisible();
        told = d.coefficientLabel->text();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ui.temperamentAction->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(told, QStringLiteral("The interval must be a ratio above 1 and at most 1000."));
    EXPECT_EQ(ui.intervalCoefEdit->text(), QStringLiteral("1,05946"));
    EXPECT_TRUE(shower.boxes.empty());
}

}  // namespace
}  // namespace grifograf::test
