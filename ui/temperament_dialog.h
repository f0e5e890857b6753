#pragma once
// «Коэффициент для равной темперации…»: the interval coefficient of an equal
// temperament, in a small modal dialog behind an interface so that tests
// answer it without a person.
//
//   steps (1..1000), interval (a ratio, read as the scale length is read)
//     ──► equalTemperamentCoefficient ──► K, its text (coefficientText with
//         the decimal separator in force) and the largest deviation in cents
//         over the frets chosen in the window, shown as the fields change
//     a value refused: its message in place of K, OK disabled
//   OK ──► K's text, which the window writes into the coefficient box (and
//          nothing else: the user calculates as always)
//   Cancel, Esc, the close button ──► nothing

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace grifograf {

class TemperamentCoefficientAsker {
public:
    virtual ~TemperamentCoefficientAsker() = default;
    // Asks for the steps and the interval, modally; the coefficient's text
    // written with `decimalSeparator`, or nothing when the user cancelled.
    // The deviation shown is over frets 1..`frets`.
    virtual std::optional<std::string> ask(const std::string& decimalSeparator, int32_t frets) = 0;
};

class TemperamentDialog : public QDialog {
public:
    TemperamentDialog(std::string decimalSeparator, int32_t frets, QWidget* owner = nullptr);

    QSpinBox* stepsBox;
    QLineEdit* intervalEdit;
    QLabel* coefficientLabel;  // K, or why the fields give none
    QLabel* deviationLabel;    // the largest deviation in cents, or empty
    QDialogButtonBox* buttons;

    // The text of K while the fields give one (what OK confirms).
    const std::optional<std::string>& coefficientText() const { return coefficientText_; }

private:
    // Works K out from the fields as they stand and shows it.
    void update();

    std::string decimalSeparator_;
    int32_t frets_;
    std::optional<std::string> coefficientText_;
    int textWidth_ = 0;  // the width of the first texts, which a message keeps to
};

// The dialog made anew at each opening, owned by `owner`.
class QtTemperamentAsker : public TemperamentCoefficientAsker {
public:
    explicit QtTemperamentAsker(QWidget* owner) : owner_(owner) {}
    std::optional<std::string> ask(const std::string& decimalSeparator, int32_t frets) override;

private:
    QWidget* owner_;
};

}  // namespace grifograf
