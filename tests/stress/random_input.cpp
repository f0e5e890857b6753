/*
 * Builds the random texts the stress tests type into the edit boxes. Each generator draws all of
 * its choices from one RandomSource, so a seed replays the same texts. Templates are written with
 * ',' and withSeparator swaps in the separator in force, so one table serves every locale.
 * scaleLengthText and intervalCoefText roll a percentage and hand off to numberText, edgeText,
 * numberNoise, anyCharacters or longDigits. printable turns any result into ASCII for the log.
 */
#include "random_input.h"

#include <QList>
#include <cstdio>

namespace grifograf::test {

namespace {

// "," in a template stands for the separator in force.
QString withSeparator(QString text, const QString& separator) {
    // Every comma is replaced, not just the first, so "1,2,3" becomes "1.2.3" under a full stop.
    return text.replace(QLatin1Char(','), separator);
}

QString digits(RandomSource& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        // below(10) gives 0 to 9, and adding it to '0' gives one ASCII digit; a count of zero or
        // less yields an empty string.
        text += QChar(u'0' + static_cast<char16_t>(random.below(10)));
    }
    return text;
}

QString blanks(RandomSource& random) {
    // chance(100) is one time in ten, and then one to three spaces are drawn, so most texts have
    // no padding on that side.
    return random.chance(100) ? QString(random.between(1, 3), u' ') : QString();
}

// Code points from the blocks a typed or pasted text draws on.
char32_t anyCodePoint(RandomSource& random) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    // Half the draws take index 1 or 5 at even odds; the other half pick uniformly among all 18
    // ranges, which count those two again.
    static const std::vector<Range> ranges = {
        {0x0000, 0x001F},   {0x0020, 0x007E},     {0x007F, 0x009F},   {0x00A0, 0x00FF},
        {0x0300, 0x036F},   {0x0400, 0x045F},     {0x0600, 0x06FF},   {0x2000, 0x206F},
        {0x2100, 0x218F},   {0x3000, 0x30FF},     {0x4E00, 0x9FFF},   {0xE000, 0xF8FF},
        {0xFE00, 0xFFFF},   {0x10000, 0x1007F},   {0x1D400, 0x1D7FF}, {0x1F300, 0x1F64F},
        {0xE0000, 0xE007F}, {0x10FF00, 0x10FFFF},
    };
    // Cyrillic and ASCII come up as often as all the rest together.
    const Range& range =
        random.chance(500) ? ranges[random.chance(500) ? 1 : 5] : random.pick(ranges);
    // last - first + 1 is the range's size, so the result lies in [first, last]; for example, the
    // range 0x0400 to 0x045F yields one of 96 code points.
    return range.first + static_cast<char32_t>(random.below(range.last - range.first + 1));
}

}  // namespace

QString numberText(RandomSource& random, const QString& separator, int maxInteger,
                   bool mayBeNegative) {
    // Three times in ten the number has no fraction digits, otherwise one to five; both the
    // fraction and case 0's exponent use this count.
    const int fractionDigits = random.chance(300) ? 0 : random.between(1, 5);
    const QString whole = QString::number(random.between(0, maxInteger));
    const QString fraction = digits(random, fractionDigits);
    QString body;
    // Cases 0 to 4 each come one time in eight, and the plain form in default takes the remaining
    // three in eight.
    switch (random.below(8)) {
        case 0:  // all digits, then an exponent that puts the separator back
            // The exponent equals the count of fraction digits, so the value is whole.fraction:
            // whole 647 with fraction "25" gives "64725e-2", which is 647.25, and with no fraction
            // the text ends in "e-0".
            body = whole + fraction +
                   (random.chance(500) ? QStringLiteral("E-") : QStringLiteral("e-")) +
                   QString::number(fractionDigits);
            break;
        case 1:  // a trailing separator
            body = whole + separator;
            break;
        case 2:  // no integer digits
            // A bare separator is not a number, so an empty fraction is replaced by 5, giving
            // ",5".
            body = separator + (fraction.isEmpty() ? QStringLiteral("5") : fraction);
            break;
        case 3:  // an exponent without digits, or a zero one
            // With no fraction digits this yields forms such as "647,E".
            body = whole + separator + fraction +
                   (random.chance(500) ? QStringLiteral("E") : QStringLiteral("e+0"));
            break;
        case 4:  // leading zeros
            // whole may itself be 0, which gives "000,25", or "000," when there is no fraction.
            body = QStringLiteral("00") + whole + separator + fraction;
            break;
        default:
            // Without fraction digits the separator is left out, so whole numbers appear bare.
            body = fraction.isEmpty() ? whole : whole + separator + fraction;
    }
    QString sign;
    // A minus comes 8% of the time when it is allowed; otherwise a plus comes in 5% of the
    // remaining draws, so calls that forbid a minus still see "+".
    if (mayBeNegative && random.chance(80)) {
        sign = QStringLiteral("-");
    } else if (random.chance(50)) {
        sign = QStringLiteral("+");
    }
    // The padding before and the padding after are drawn independently, each one time in ten.
    return blanks(random) + sign + body + blanks(random);
}

QString edgeText(RandomSource& random, const QString& separator) {
    // Each template is picked with equal odds, and only its commas change with the separator, so
    // texts such as "Мензура" or "١٢٣" come out unchanged.
    static const std::vector<QString> templates = {
        QString(),
        QStringLiteral(","),
        QStringLiteral(" "),
        QStringLiteral("   "),
        QStringLiteral("0"),
        QStringLiteral("-0"),
        QStringLiteral("0,0"),
        QStringLiteral("-450"),
        QStringLiteral("-451"),
        QStringLiteral("-449,5"),
        QStringLiteral("-10000"),
        QStringLiteral("1e39"),
        QStringLiteral("-1e39"),
        QStringLiteral("1e30"),
        QStringLiteral("-1e30"),
        QStringLiteral("3,4028234e38"),
        QStringLiteral("3,4028236e38"),
        QStringLiteral("1e-45"),
        QStringLiteral("1e-46"),
        QStringLiteral("1e-300"),
        QStringLiteral("0,1"),
        QStringLiteral("1"),
        QStringLiteral("1e499"),
        QStringLiteral("1e500"),
        QStringLiteral("1e5000"),
        QStringLiteral("1e0000000000000000000005"),
        QStringLiteral("1E4932"),
        QStringLiteral("1e4933"),
        QStringLiteral("1e-4950"),
        QStringLiteral("4294967296"),
        QStringLiteral("4294966846"),
        QStringLiteral("2147483648"),
        QStringLiteral("2147483197"),
        QStringLiteral("9223372036854775807"),
        QStringLiteral("1e19"),
        QStringLiteral("1e18"),
        QStringLiteral("<&>"),
        QStringLiteral("a&b<c>d\"e'"),
        QStringLiteral("Мензура"),
        QStringLiteral("647,7 мм"),
        QStringLiteral("\t647"),
        QStringLiteral("647\n"),
        QStringLiteral("\r\n"),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral("e"),
        QStringLiteral("E5"),
        QStringLiteral(",e"),
        QStringLiteral("1,2,3"),
        QStringLiteral("--1"),
        QStringLiteral("+-1"),
        QStringLiteral("1 000"),
        QStringLiteral("0x10"),
        QStringLiteral("inf"),
        QStringLiteral("NAN"),
        QStringLiteral("١٢٣"),
        QStringLiteral("６４７"),
        QStringLiteral("٫"),
        QStringLiteral("🎸"),
        QString(QChar(u'\0')) + QStringLiteral("1"),
        QStringLiteral("1") + QChar(u'\0'),
        QStringLiteral("\u00a0647"),
        QStringLiteral("\ufeff647"),
        QStringLiteral("\ufffd"),
    };
    // pick returns a reference into the static table, and withSeparator takes its text by value,
    // so the table itself is never altered.
    return withSeparator(random.pick(templates), separator);
}

QString anyCharacters(RandomSource& random, int maxLength) {
    QString text;
    // The length counts code points, and a code point above 0xFFFF takes two UTF-16 units, so
    // size() may exceed maxLength.
    const int length = random.between(1, maxLength);
    for (int i = 0; i < length; ++i) {
        char32_t c = anyCodePoint(random);
        // Any surrogate code point becomes '?', so that fromUcs4 always receives a scalar value.
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = u'?';
        }
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

QString numberNoise(RandomSource& random, const QString& separator) {
    // The ',' in the alphabet becomes the separator while '.' stays literal, so with a full stop
    // as the separator, '.' is drawn twice as often as any other character.
    static const QString alphabet = QStringLiteral("0123456789+-eE ,.;'<&x");
    QString text;
    const int length = random.between(1, 12);
    for (int i = 0; i < length; ++i) {
        const QChar c = alphabet[random.below(alphabet.size())];
        text += c == u',' ? separator : QString(c);
    }
    return text;
}

QString longDigits(RandomSource& random, const QString& separator) {
    const int length = random.between(20, 400);
    QString text = digits(random, length);
    // Each of the four forms comes one time in four, and default leaves the bare run of digits.
    switch (random.below(4)) {
        case 0:
            // below(size) gives 0 to size-1, so the separator may lead the text but never ends it.
            text.insert(static_cast<qsizetype>(random.below(text.size())), separator);
            break;
        case 1:
            text = QStringLiteral("0") + separator + text;
            break;
        case 2:
            text +=
                QStringLiteral("e-") + QString::number(random.between(length - 40, length + 10));
            break;
        default:
            break;
    }
    return text;
}

QString scaleLengthText(RandomSource& random, const QString& separator) {
    // kind runs from 0 to 99, so the gaps between the thresholds below are percentages: 68, 3, 4,
    // 12, 5, 6 and 2.
    const int kind = static_cast<int>(random.below(100));
    if (kind < 68) {
        return numberText(random, separator, 2000, true);
    }
    if (kind < 71) {
        return numberText(random, separator, 20000, false);
    }
    if (kind < 75) {
        // A number written with the other of the two usual separators.
        const QString other = separator == u"," ? QStringLiteral(".") : QStringLiteral(",");
        return numberText(random, other, 2000, false);
    }
    if (kind < 87) {
        return edgeText(random, separator);
    }
    if (kind < 92) {
        return numberNoise(random, separator);
    }
    if (kind < 98) {
        return anyCharacters(random, 20);
    }
    return longDigits(random, separator);
}

QString intervalCoefText(RandomSource& random, const QString& separator) {
    static const std::vector<QString> usual = {
        QStringLiteral("1,05946"), QStringLiteral("1,0595"), QStringLiteral("1,1"),
        QStringLiteral("1,5"),     QStringLiteral("2"),      QStringLiteral("1"),
        QStringLiteral("0,95"),    QStringLiteral("-1"),     QStringLiteral("0"),
        QStringLiteral("-0"),      QStringLiteral("1e-30"),  QStringLiteral("1e-45"),
        QStringLiteral("1e30"),    QStringLiteral("1,0001"), QStringLiteral("100"),
    };
    // In percentages, in order: 45 usual values, 25 values just above 1, 8 generated numbers, 10
    // edge texts, 5 noise, 5 any characters and 2 long digit runs.
    const int kind = static_cast<int>(random.below(100));
    if (kind < 45) {
        return withSeparator(random.pick(usual), separator);
    }
    if (kind < 70) {
        // One to six fraction digits follow the 1, for example "1,0594".
        return QStringLiteral("1") + separator + digits(random, random.between(1, 6));
    }
    if (kind < 78) {
        return numberText(random, separator, 3, true);
    }
    if (kind < 88) {
        return edgeText(random, separator);
    }
    if (kind < 93) {
        return numberNoise(random, separator);
    }
    if (kind < 98) {
        return anyCharacters(random, 20);
    }
    return longDigits(random, separator);
}

QString scaleLengthNearBudget(RandomSource& random, const QString& separator, bool fits) {
    static const std::vector<QString> within = {
        QStringLiteral("133767"),
        QStringLiteral("133767,9"),
        QStringLiteral("1,33767E5"),
        QStringLiteral(" 133766,5 "),
    };
    static const std::vector<QString> beyond = {
        QStringLiteral("133768"),
        QStringLiteral("133768,0"),
        QStringLiteral("1,33768e5"),
        QStringLiteral("134000"),
    };
    // The two lists meet between 133767 and 133768, each written plain, with a fraction and with
    // an exponent, and the within list also has a padded form; fits chooses the side.
    return withSeparator(random.pick(fits ? within : beyond), separator);
}

std::string printable(const QString& text) {
    std::string out;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out;
}

}  // namespace grifograf::test
