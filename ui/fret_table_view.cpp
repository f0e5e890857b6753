/*
 * Presents GridCells as a read-only Qt table. Grid row 0 is shown as the horizontal header and
 * grid row r as model row r−1. FretTableView receives the calculation's writes through its
 * FretTableTarget overrides and passes them to FretTableModel. The model updates cells_ first and
 * then sends the row-insert, row-remove, header or data-changed notification that the view needs
 * to redraw. The view is set up with fixed section sizes, no editing and no vertical header.
 */
#include "fret_table_view.h"

#include <QHeaderView>

#include "inputs.h"

namespace grifograf {

namespace {

// ColumnWidths needs exactly one width for each of these columns.
constexpr int32_t ColumnCount = TableColumns;
// Cell sizes of the grid; each grid line of 1 pixel lies outside the cell, so
// Qt's sections, which hold the line, are one pixel larger.
constexpr int ColumnWidths[ColumnCount] = {87, 88};
// With the grid line, each row section is 25 pixels.
constexpr int RowHeight = 24;
constexpr int GridLineWidth = 1;

}  // namespace

FretTableModel::FretTableModel(int32_t columns, int32_t rows, QObject* parent)
    : QAbstractTableModel(parent), cells_(columns, rows) {}

// `rows` counts the header row as well. Going from 22 grid rows to 10 removes model rows 9..20;
// the begin/end pair must bracket the change to cells_, or attached views would read rows that no
// longer exist.
void FretTableModel::setRowCount(int32_t rows) {
    const int before = shownRows(cells_.rowCount());
    const int after = shownRows(rows);
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        cells_.setRowCount(rows);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        cells_.setRowCount(rows);
        endRemoveRows();
    } else {
        cells_.setRowCount(rows);
    }
}

void FretTableModel::setCell(int32_t column, int32_t row, const std::string& text) {
    // Texts are stored even for rows beyond the count, but only rows in range send a notification.
    cells_.setCell(column, row, text);
    if (column < 0 || column >= cells_.columnCount()) {
        return;
    }
    // Grid row 0 is the header, so its change is a header change.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else if (row > 0 && row - 1 < rowCount()) {
        const QModelIndex changed = index(row - 1, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

int FretTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : shownRows(cells_.rowCount());
}

int FretTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells_.columnCount();
}

QVariant FretTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    // The +1 skips the header row held in grid row 0.
    return QString::fromStdString(cells_.cell(index.column(), index.row() + 1));
}

QVariant FretTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    return QString::fromStdString(cells_.cell(section, 0));
}

Qt::ItemFlags FretTableModel::flags(const QModelIndex& index) const {
    // Cells can be selected and copied but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

FretTableView::FretTableView(QWidget* parent)
    : QTableView(parent), model_(new FretTableModel(ColumnCount, InitialTableRows, this)) {
    setModel(model_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    // Tab leaves the grid for the next control instead of moving between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // The rows are hidden and fixed in size, and each section holds its cell plus one grid line.
    verticalHeader()->setDefaultSectionSize(RowHeight + GridLineWidth);

    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header is as tall as a data row.
    header->setFixedHeight(RowHeight + GridLineWidth);
    for (int column = 0; column < ColumnCount; ++column) {
        // The sections come to 88 and 89 pixels.
        header->resizeSection(column, ColumnWidths[column] + GridLineWidth);
    }
    // The first scrolling cell is current from the start.
    setCurrentIndex(model_->index(0, 0));
}

}  // namespace grifograf
