/*
 * Builds an XML document in one string: the constructor writes the declaration, start() and
 * empty() open a tag, attribute(), beginAttribute(), raw() and number() append inside that
 * still-open start tag, characters() adds escaped text, and end() closes the innermost start()
 * element. Attributes must come before any text or child, since those close the tag. The four
 * flags describe only the current element, and open_ stacks the open names, whose count sets each
 * line's indent. finish() closes what is still open and hands the string over.
 */
#include "xml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "decimal_text.h"
#include "utf8.h"

namespace grifograf {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 character at `text[i]`, or 0; whether
// XML allows it in `allowed`.
size_t characterAt(std::string_view text, size_t i, bool& allowed) {
    const Utf8Character read = utf8CharacterAt(text, i);
    const char32_t c = read.character;
    // Below 0x80 only printable characters, tab, LF and CR are allowed; above it, every character
    // but U+FFFE and U+FFFF.
    allowed =
        c < 0x80 ? c >= 0x20 || c == '\t' || c == '\n' || c == '\r' : c != 0xFFFE && c != 0xFFFF;
    return read.length;
}

}  // namespace

XmlText::XmlText() {
    out_.reserve(32 * 1024);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void XmlText::appendEscaped(std::string& out, std::string_view text, bool attribute) {
    size_t plain = 0;  // the start of the run not yet copied
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::string_view escaped;
        size_t length = 1;
        switch (c) {
            case '&':
                escaped = "&amp;";
                break;
            case '<':
                escaped = "&lt;";
                break;
            case '>':
                escaped = "&gt;";
                break;
            // Quote, tab and LF become references only in attributes, where the value sits in
            // double quotes and a parser would turn a bare tab or LF into a space.
            case '"':
                escaped = attribute ? "&quot;" : "\"";
                break;
            case '\t':
                escaped = attribute ? "&#9;" : "\t";
                break;
            case '\n':
                escaped = attribute ? "&#10;" : "\n";
                break;
            case '\r':
                // Text keeps it as a reference too: a parser would read a
                // bare one as a line feed.
                escaped = "&#13;";
                break;
            default:
                // Printable ASCII stays in the plain run, copied later in one piece.
                if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80) {
                    ++i;
                    continue;
                }
                bool allowed = false;
                length = characterAt(text, i, allowed);
                if (length > 0 && allowed) {
                    i += length;
                    continue;
                }
                // One replacement for a character XML cannot hold, one for
                // each byte that starts none.
                escaped = Replacement;
                length = std::max<size_t>(length, 1);
                break;
        }
        // The plain run is copied, then the escape; a byte such as 0x01 reads as a one-byte
        // character that is not allowed, so it becomes one U+FFFD.
        out.append(text.substr(plain, i - plain));
        out.append(escaped);
        i += length;
        plain = i;
    }
    out.append(text.substr(plain));
}

void XmlText::appendNumber(std::string& out, double value, int decimals) {
    // The common case without the general conversion: a value whose scaled
    // fraction is clear of one half rounds the same from the product as from
    // the exact value (the product is off by far less than 1e-6).
    constexpr double Scales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    // With 4 decimals, 12.34567 scales to 123456.7, whose fraction 0.7 rounds up to 123457,
    // written as 12.3457; the bounds keep the scaled value under 1e15, inside uint64_t and the
    // buffer.
    if (decimals >= 0 && decimals <= 6 && std::fabs(value) < 1e9) {
        const double scaled = std::fabs(value) * Scales[decimals];
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            auto digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
            char buffer[32];
            char* p = buffer + sizeof buffer;
            // Digits fill from the buffer's end: the decimals, the point, then at least one whole
            // digit, so 0.05 gives 0.0500.
            for (int d = 0; d < decimals; ++d) {
                *--p = static_cast<char>('0' + digits % 10);
                digits /= 10;
            }
            if (decimals > 0) {
                *--p = '.';
            }
            do {
                *--p = static_cast<char>('0' + digits % 10);
                digits /= 10;
            } while (digits > 0);
            // A value that rounds to zero is "0.0000", never "-0.0000".
            const bool zero = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0) == 0;
            if (value < 0 && !zero) {
                *--p = '-';
            }
            out.append(p, static_cast<size_t>(buffer + sizeof buffer - p));
            return;
        }
    }
    // Values near a tie or out of range take the general conversion; a minus followed only by
    // zeros and the point is dropped.
    const std::string text = fixedDecimalsText(value, decimals);
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '-') {
        bool zero = true;
        for (const char* d = begin + 1; d < end; ++d) {
            zero = zero && (*d == '0' || *d == '.');
        }
        begin += zero ? 1 : 0;
    }
    out.append(begin, static_cast<size_t>(end - begin));
}

void XmlText::closeStartTag() {
    if (inStartTag_) {
        out_ += emptyTag_ ? "/>" : ">";
        inStartTag_ = false;
        emptyTag_ = false;
    }
}

void XmlText::newLine() {
    out_ += '\n';
    out_.append(open_.size(), ' ');
}

XmlText& XmlText::start(std::string_view name) {
    closeStartTag();
    // Marks the parent as having content before this child is pushed; then the flags describe the
    // new element.
    hasContent_ = true;
    newLine();
    out_ += '<';
    out_ += name;
    open_.emplace_back(name);
    inStartTag_ = true;
    hasContent_ = false;
    textContent_ = false;
    return *this;
}

// An empty element is not pushed on open_ and takes no end(); whatever next closes the start tag
// writes its />.
XmlText& XmlText::empty(std::string_view name) {
    closeStartTag();
    hasContent_ = true;
    newLine();
    out_ += '<';
    out_ += name;
    inStartTag_ = true;
    emptyTag_ = true;
    return *this;
}

XmlText& XmlText::attribute(std::string_view name, std::string_view value) {
    beginAttribute(name);
    appendEscaped(out_, value, true);
    return endAttribute();
}

XmlText& XmlText::attribute(std::string_view name, double value, int decimals,
                            std::string_view unit) {
    beginAttribute(name);
    appendNumber(out_, value, decimals);
    out_ += unit;
    return endAttribute();
}

XmlText& XmlText::beginAttribute(std::string_view name) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    return *this;
}

XmlText& XmlText::endAttribute() {
    out_ += '"';
    return *this;
}

XmlText& XmlText::number(double value, int decimals) {
    appendNumber(out_, value, decimals);
    return *this;
}

// Nothing is escaped here, so the text must already be valid where it lands, such as inside
// beginAttribute().
XmlText& XmlText::raw(std::string_view text) {
    out_ += text;
    return *this;
}

XmlText& XmlText::characters(std::string_view text) {
    closeStartTag();
    appendEscaped(out_, text, false);
    hasContent_ = true;
    textContent_ = true;
    return *this;
}

XmlText& XmlText::textElement(std::string_view name, std::string_view text) {
    start(name);
    characters(text);
    return end();
}

XmlText& XmlText::end() {
    // A start() element with no text or child closes as <g/>; otherwise the closing tag goes on
    // its own indented line unless the element holds text, so <title>A</title> stays on one line.
    if (inStartTag_ && !emptyTag_ && !hasContent_) {
        // An element without content closes in its start tag.
        out_ += "/>";
        inStartTag_ = false;
    } else {
        closeStartTag();
        const std::string_view name = open_.back();
        open_.pop_back();
        if (!textContent_) {
            newLine();
        }
        out_ += "</";
        out_ += name;
        out_ += '>';
        textContent_ = false;
        hasContent_ = true;
        return *this;
    }
    open_.pop_back();
    textContent_ = false;
    hasContent_ = true;
    return *this;
}

// The string is moved out of out_; the last closeStartTag finishes a trailing empty() element.
std::string XmlText::finish() {
    while (!open_.empty()) {
        end();
    }
    closeStartTag();
    out_ += '\n';
    return std::move(out_);
}

XmlText& startSvgInMillimetres(XmlText& xml, std::string_view viewOrigin, double width,
                               double height, int decimals) {
    // Width and height are formatted once and reused in the mm sizes and the viewBox, so one user
    // unit is one millimetre; the svg element stays open for finish().
    std::string widthText;
    XmlText::appendNumber(widthText, width, decimals);
    std::string heightText;
    XmlText::appendNumber(heightText, height, decimals);
    return xml.start("svg")
        .attribute("xmlns", "http://www.w3.org/2000/svg")
        .attribute("version", "1.1")
        .beginAttribute("width")
        .raw(widthText)
        .raw("mm")
        .endAttribute()
        .beginAttribute("height")
        .raw(heightText)
        .raw("mm")
        .endAttribute()
        .beginAttribute("viewBox")
        .raw(viewOrigin)
        .raw(" ")
        .raw(widthText)
        .raw(" ")
        .raw(heightText)
        .endAttribute();
}

}  // namespace grifograf
