#pragma once
// Reading a template PDF back through poppler's own tools, as a print shop
// would see it: pdfinfo for the pages, pdftotext for the words, pdffonts for
// the embedded fonts, and pdftoppm's raster at 254 dpi (10 px per mm) for
// what prints where.

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "template_pages.h"

namespace grifograf::testing {

constexpr int PixelsPerMm = 10;  // pdftoppm -r 254

struct PdfPage {
    double widthPoints = 0;
    double heightPoints = 0;
};

// Runs a poppler tool and gives its standard output; a tool that fails fails the test.
QByteArray runTool(const QString& program, const QStringList& arguments);

std::vector<PdfPage> pdfPages(const QString& pdf);
// The title of the document information, as pdfinfo gives it.
QString pdfTitle(const QString& pdf);
// The text laid out as on the page (pdftotext -layout).
QString pdfText(const QString& pdf);
// Each embedded-font row of pdffonts: the font's name and whether it is embedded.
QStringList pdfFontRows(const QString& pdf);
// Every page at 254 dpi, grey; or pages `first` to `last` (from 1).
std::vector<QImage> renderPages(const QString& pdf, const QString& folder, int first = 0,
                                int last = 0);

// A solid black bar on a page: rows of one dark run of (about) the same place
// and length, at least 1.5 mm thick.
struct Bar {
    int left = 0;       // first column of its first row, px
    int top = 0;        // first row, px
    int rows = 0;       // thickness, px
    double length = 0;  // the median run over its rows, px
};
// The bars at least `minimumLength` px long, from the top of the page.
std::vector<Bar> solidBars(const QImage& page, int minimumLength);

// The centres of the dark runs down the column x from row `from` to row
// `to`, mm from the page's top.
std::vector<double> darkRunsDown(const QImage& page, int x, int from, int to);

// Every page carries the two bars of the ruler, and nothing else as long and
// as solid: the 100 mm bar first, 1000 ± 2 px, then the 4 in bar, 1016 ± 2 px.
// Above each bar stand its ticks, every one from its 0 to its end (101
// millimetres, 65 sixteenths of an inch), each at its place, and its labels
// (0 to 10 cm, 0 to 4 in), each over its tick.
void expectRulerOnEveryPage(const std::vector<QImage>& pages);

// A line along a square board clear of every string (which run down the
// page) and of the centre line: y across it, mm, in the middle of the widest
// gap between two neighbouring strings on the bass side, over their length.
double clearOfStrings(const TemplateGeometry& g);

// The nut and every fret of a square board a page of `layout` shows lie
// within 0.2 mm of their places, measured down a column through the board
// clear of the strings (clearOfStrings); each is on some page. With
// `strict`, a page shows them and nothing else between the nut and its last
// fret.
void expectFretsInPlace(const TemplateGeometry& g, const TemplatePages& layout,
                        const std::vector<QImage>& pages, bool strict);

// Each line (the geometry's frame) is printed within 0.2 mm of its place 1
// mm inside each of its ends, and nothing of it 0.8 mm beyond them; each end
// measured on some page of `layout`, on every page that shows the place
// measured with 2 mm about it. For lines across the board (frets, slanted or
// not) away from the strings' ends.
void expectLineEndsInPlace(const std::vector<Line>& lines, const TemplatePages& layout,
                           const std::vector<QImage>& pages);

}  // namespace grifograf::testing
