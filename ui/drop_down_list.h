#pragma once
// A list the user can only pick an entry from, never type into.
//
// Open, it shows a fixed number of entries of a fixed height below the
// control and scrolls for the rest. A key that moves the highlight in the
// open list (an arrow key, Page Up/Down, Home, End, a typed first character)
// changes the selection at once, just as it does on the closed list, so every
// such step is one currentIndexChanged while the list stays open. Enter or a
// click on the highlighted entry then only closes the list; a click on
// another entry is one more change. The mouse passing over the entries moves
// the highlight alone. Esc closes the list and keeps the selection it has.

#include <QComboBox>
#include <QSize>

namespace grifograf {

class DropDownList : public QComboBox {
public:
    DropDownList(int visibleEntries, int entryHeight, QWidget* parent = nullptr);

    int entryHeight() const { return entryHeight_; }

private:
    // The open list's view hands every key-made step of its highlight here.
    void stepTo(int row);

    int entryHeight_;
};

}  // namespace grifograf
