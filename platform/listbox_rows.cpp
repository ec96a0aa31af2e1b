/*
 * Builds all the rows detached, then inserts them with one call, after which the tree owns them.
 */
#include "platform/listbox.h"

namespace platform {

void ListBox::appendRows(const QList<QStringList> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &cells : rows)
        items.append(makeItem(cells, false));
    addTopLevelItems(items);
}

} // namespace platform
