#pragma once
// The table page: the four inputs and the fret table as a small HTML fragment.
//
//   input texts + table cells ──tablePageLines──► lines (UTF-8)
//     ──encodeTablePage──► Windows-1251 bytes, CR LF after every line
//     ──saveFileReplacing──► the named file
//
// The page copies the texts as they stand and computes nothing. Copied texts
// are escaped ("&", "<", ">" as &amp; &lt; &gt;) so that no input can break the
// page's markup; a character that Windows-1251 cannot hold is written as an
// HTML character reference (&#NNNN;, its code point in decimal), so nothing
// typed is lost.

#include <string>
#include <vector>

#include "grid_cells.h"
#include "inputs.h"

namespace grifograf {

// `texts` are the four inputs as they stand at the moment of saving, whether
// or not a calculation has run since they were typed.
// The page's lines in order: the inputs in a preformatted block, then a table
// with the header row and one row per fret. N is StrToInt(fretCount), read now
// (EConvertError for a text that is no integer); rows 1 to N come from cells
// (0, row) and (1, row), whatever the grid's current row count, so the page
// follows N even when the last calculation failed. 9 + 2N lines, without line ends.
std::vector<std::string> tablePageLines(const CalculationInputs& texts, const GridCells& cells);

// Each line as Windows-1251 bytes followed by CR LF, the last line too; no
// byte-order mark. A character with no Windows-1251 form becomes &#NNNN;.
// Invalid UTF-8 is not an error: each byte of it stands for U+FFFD, the
// replacement character, and is written as &#65533;.
std::string encodeTablePage(const std::vector<std::string>& lines);

// Builds, encodes and writes the page under exactly `fileName` (bytes, as for
// saveFileReplacing), replacing an existing file only once the new one is
// complete. Failures as for tablePageLines and saveFileReplacing; a page that
// cannot be built touches no file.
void saveTablePage(const std::string& fileName, const CalculationInputs& texts,
                   const GridCells& cells);

}  // namespace grifograf
