#pragma once
// The texts of a string grid. The grid keeps every text it was given, also in
// rows beyond its current row count: lowering the row count hides rows,
// raising it shows their old texts again (or empty texts where none was set).

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "fret_table.h"

namespace grifograf {

class GridCells : public FretTableTarget {
public:
    GridCells(int32_t columns, int32_t rows) : columns_(columns), rows_(rows) {}

    int32_t columnCount() const { return columns_; }
    int32_t rowCount() const { return rows_; }
    void setRowCount(int32_t rows) override { rows_ = rows; }

    // Any column and row may be read or written, shown or not.
    const std::string& cell(int32_t column, int32_t row) const;
    void setCell(int32_t column, int32_t row, const std::string& text) override;

private:
    int32_t columns_;
    int32_t rows_;
    std::map<std::pair<int32_t, int32_t>, std::string> texts_;
};

}  // namespace grifograf
