/*
 * Keeps texts in a map keyed by (column, row), so reading a cell never set returns one shared
 * empty string.
 */
#include "grid_cells.h"

namespace grifograf {

const std::string& GridCells::cell(int32_t column, int32_t row) const {
    static const std::string empty;
    const auto found = texts_.find({column, row});
    return found == texts_.end() ? empty : found->second;
}

void GridCells::setCell(int32_t column, int32_t row, const std::string& text) {
    texts_[{column, row}] = text;
}

}  // namespace grifograf
