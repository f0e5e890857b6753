#pragma once
// The result table: a read-only grid of texts over GridCells. Row 0 of the
// grid is its fixed header row, shown as the view's horizontal header and kept
// in view; grid rows 1.. are the model's rows 0.. . Texts written to rows
// beyond the row count are kept and show again when the count grows.

#include <QAbstractTableModel>
#include <QTableView>

#include "fret_table.h"
#include "grid_cells.h"

namespace grifograf {

class FretTableModel : public QAbstractTableModel {
public:
    FretTableModel(int32_t columns, int32_t rows, QObject* parent = nullptr);

    const GridCells& cells() const { return cells_; }
    // The grid's row count, header row included.
    int32_t rowCountWithHeader() const { return cells_.rowCount(); }
    void setRowCount(int32_t rows);
    void setCell(int32_t column, int32_t row, const std::string& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static int shownRows(int32_t gridRows) { return gridRows > 1 ? gridRows - 1 : 0; }

    GridCells cells_;
};

// The calculation writes into it as into any FretTableTarget.
class FretTableView : public QTableView, public FretTableTarget {
public:
    explicit FretTableView(QWidget* parent = nullptr);

    int32_t rowCountWithHeader() const { return model_->rowCountWithHeader(); }
    const std::string& cellText(int32_t column, int32_t row) const {
        return model_->cells().cell(column, row);
    }
    const GridCells& cells() const { return model_->cells(); }
    void setRowCount(int32_t rows) override { model_->setRowCount(rows); }
    void setCell(int32_t column, int32_t row, const std::string& text) override {
        model_->setCell(column, row, text);
    }

protected:
    // Typing in the grid neither edits nor jumps to a matching cell.
    void keyboardSearch(const QString&) override {}

private:
    FretTableModel* model_;
};

}  // namespace grifograf
