#include "platform/listbox.h"

namespace platform {

void ListBox::appendRows(const QList<QStringList> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    const int columns = columnCount();
    for (const QStringList &cells : rows) {
        QTreeWidgetItem *item = makeItem(cells.value(0), false);
        for (int c = 1; c < cells.size() && c < columns; ++c)
            item->setText(c, cells[c]);
        items.append(item);
    }
    addTopLevelItems(items);
}

} // namespace platform
