#include "drop_down_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <functional>

namespace grifograf {

namespace {

// Styles that open a list as a menu over the control (Fusion among them)
// ignore the number of entries to show; this one opens every list as a list
// below the control.
class ListBelowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Every entry the same height, whatever the font.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// The open list: tells of every move of its highlight that a key made.
class EntryView : public QListView {
public:
    explicit EntryView(std::function<void(int)> stepped) : stepped_(std::move(stepped)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        const QModelIndex after = currentIndex();
        if (after.isValid() && after != before) {
            stepped_(after.row());
        }
    }

private:
    std::function<void(int)> stepped_;
};

}  // namespace

DropDownList::DropDownList(int visibleEntries, int entryHeight, QWidget* parent)
    : QComboBox(parent), entryHeight_(entryHeight) {
    // The base is the style the application runs with; the list owns its own.
    auto* style = new ListBelowStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    setView(new EntryView([this](int row) { stepTo(row); }));
    setItemDelegate(new FixedHeightDelegate(entryHeight, this));
    setMaxVisibleItems(visibleEntries);
}

void DropDownList::stepTo(int row) {
    setCurrentIndex(row);
}

}  // namespace grifograf
