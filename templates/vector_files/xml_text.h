#pragma once
// A small XML writer for the template's SVG files: elements one per line,
// each level indented by one blank, attributes in the order given, and every
// text and attribute value escaped. Standard C++ only.
//
//   XmlText xml;
//   xml.start("g").attribute("id", "board");   <g id="board">
//   xml.empty("line").attribute("x1", "0");      <line x1="0"/>
//   xml.end();                                  </g>
//
// Text is UTF-8; a byte that does not start a well-formed character, and a
// character XML 1.0 does not allow (C0 controls but tab, line feed and
// carriage return; U+FFFE, U+FFFF), are written as U+FFFD.

#include <string>
#include <string_view>
#include <vector>

namespace grifograf {

class XmlText {
public:
    XmlText();  // with the XML declaration

    // A new element, open until end(); attributes follow it. `name` must
    // outlive the element (a literal).
    XmlText& start(std::string_view name);
    // A new element without content, "<name .../>".
    XmlText& empty(std::string_view name);
    XmlText& attribute(std::string_view name, std::string_view value);
    // A number with `decimals` decimals and "." as the point (fixedText),
    // followed by `unit`.
    XmlText& attribute(std::string_view name, double value, int decimals,
                       std::string_view unit = {});
    // The value's text written in place, then closed: for a value built of
    // numbers ("x,y x,y"), with appendNumber.
    XmlText& beginAttribute(std::string_view name);
    XmlText& endAttribute();
    // A number into the value begun, or anywhere into the document.
    XmlText& number(double value, int decimals);
    XmlText& raw(std::string_view text);  // already escaped
    // An element holding only `text`: "<name>text</name>".
    XmlText& textElement(std::string_view name, std::string_view text);
    // Text inside the element last started; the element then ends on the
    // same line.
    XmlText& characters(std::string_view text);
    XmlText& end();

    // The document, every element ended, with its last line's line feed.
    std::string finish();

    // `text` escaped for an attribute value ("&<>\"", tab, LF, CR as
    // character references) or for content ("&<>").
    static void appendEscaped(std::string& out, std::string_view text, bool attribute);
    // fixedText's digits: no "-" before a value that rounds to zero.
    static void appendNumber(std::string& out, double value, int decimals);

private:
    void closeStartTag();
    void newLine();

    std::string out_;
    std::vector<std::string_view> open_;  // names the caller keeps (literals)
    bool inStartTag_ = false;             // the last start tag still takes attributes
    bool emptyTag_ = false;               // ...and is an empty element's
    bool hasContent_ = false;             // the open element has children or text
    bool textContent_ = false;            // ...and that is text, which ends on its line
};

// Opens an <svg> document of width × height millimetres whose user unit is
// the millimetre: its viewBox is `viewOrigin` (the text of its left and top
// edges, such as "0 0") and then the same width and height, written with the
// same digits as the size, so that the two agree to the last one.
XmlText& startSvgInMillimetres(XmlText& xml, std::string_view viewOrigin, double width,
                               double height, int decimals);

}  // namespace grifograf
