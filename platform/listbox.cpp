#include "platform/listbox.h"

#include "platform/onelinetext.h"
#include "platform/window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QResizeEvent>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// The alignment a cell is drawn with: centred vertically unless the caller
// asked otherwise, like the cells of columns left at the default.
int cellAlignment(Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    return int(alignment);
}

} // namespace

// A row whose cells take their alignment from their column, so that no row
// has to store it. A cell keeps its text as it was set; the view is given
// it as one line (oneLineText), whatever line breaks, tabs, length or
// direction controls it holds.
class ListBoxRow : public QTreeWidgetItem
{
public:
    // The cell's text as it was set.
    QString cellText(int column) const { return QTreeWidgetItem::data(column, Qt::DisplayRole).toString(); }

    QVariant data(int column, int role) const override
    {
        if (role == Qt::DisplayRole)
            return oneLineText(cellText(column));
        if (role == Qt::TextAlignmentRole) {
            if (const auto *list = qobject_cast<const ListBox *>(treeWidget())) {
                const Qt::Alignment alignment = list->columnAlignment(column);
                if (alignment != kDefaultAlignment)
                    return cellAlignment(alignment);
            }
        }
        return QTreeWidgetItem::data(column, role);
    }
};

namespace {

// Every row is one line of the list's font high: the height is that of a
// cell holding one line of text, whatever the first row (which sets the
// height of all, the rows being uniform) holds.
class OneLineRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem line = option;
        initStyleOption(&line, index);
        line.text = QStringLiteral("Xg");
        line.features |= QStyleOptionViewItem::HasDisplay;
        line.features &= ~QStyleOptionViewItem::WrapText;
        const QWidget *widget = line.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        size.setHeight(style->sizeFromContents(QStyle::CT_ItemViewItem, &line, QSize(), widget).height());
        return size;
    }
};

// Re-applies the column widths when the viewport changes size on its own,
// for example when the vertical scroll bar comes or goes.
class ViewportWatcher : public QObject
{
public:
    ViewportWatcher(QObject *parent, std::function<void()> onResize)
        : QObject(parent), m_onResize(std::move(onResize))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

// One entry of the column-widths text: a share of the width in percent, a
// width in pixels, or nothing (the column shares what is left).
struct WidthEntry
{
    enum Kind { Percent, Pixels, Share } kind = Share;
    double amount = 0.0;
};

std::vector<WidthEntry> parseWidths(const QString &text)
{
    std::vector<WidthEntry> entries;
    if (text.trimmed().isEmpty())
        return entries;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &raw : parts) {
        QString part = raw.trimmed();
        WidthEntry entry;
        bool ok = false;
        if (part.endsWith(QLatin1Char('%'))) {
            part.chop(1);
            const double amount = part.trimmed().toDouble(&ok);
            if (ok && amount >= 0.0)
                entry = {WidthEntry::Percent, amount};
        } else if (!part.isEmpty() && part != QLatin1String("*")) {
            const double amount = part.toDouble(&ok);
            if (ok && amount >= 0.0)
                entry = {WidthEntry::Pixels, amount};
        }
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

ListBox::ListBox(QWidget *parent)
    : QTreeWidget(parent)
{
    QTreeWidget::setColumnCount(1);
    headerItem()->setText(0, QString());
    setHeaderHidden(false);

    setAnimated(false);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(true);
    setItemDelegate(new OneLineRows(this));
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QHeaderView *head = header();
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(0); // narrow percentages are honoured too
    head->setSectionsMovable(false);
    head->setSectionsClickable(false);
    head->setSortIndicatorShown(false);

    // Direct connections: the handlers run inside the expansion, before the
    // call that opened the folder returns.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const int row = indexOfTopLevelItem(item);
        if (row >= 0)
            emit expandRowRequested(row);
    }, Qt::DirectConnection);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        const int row = indexOfTopLevelItem(item);
        if (row >= 0)
            emit collapseRowRequested(row);
    }, Qt::DirectConnection);
    // A press of any mouse button on a cell counts as a click on that cell,
    // so a context click first moves the clicked cell to the one under the
    // pointer and then raises the context menu. A press on a folder's
    // expand indicator is no cell click.
    connect(this, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item, int column) {
        const int row = indexOfTopLevelItem(item);
        if (row >= 0 && column >= 0)
            emit cellClicked(row, column);
    }, Qt::DirectConnection);

    viewport()->installEventFilter(new ViewportWatcher(this, [this] { applyColumnWidths(); }));
}

int ListBox::rowCount() const
{
    return topLevelItemCount();
}

QTreeWidgetItem *ListBox::itemAt(int row) const
{
    if (row < 0 || row >= topLevelItemCount())
        return nullptr;
    return topLevelItem(row);
}

QTreeWidgetItem *ListBox::makeItem(const QString &text, bool folder) const
{
    return makeItem(QStringList{text}, folder);
}

QTreeWidgetItem *ListBox::makeItem(const QStringList &cells, bool folder) const
{
    auto *item = new ListBoxRow;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (folder) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    } else {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        flags |= Qt::ItemNeverHasChildren;
    }
    item->setFlags(flags);
    const int columns = columnCount();
    item->setText(0, cells.value(0));
    for (int column = 1; column < columns; ++column)
        item->setText(column, cells.value(column));
    return item;
}

void ListBox::addRow(const QString &text)
{
    addTopLevelItem(makeItem(text, false));
}

void ListBox::addFolder(const QString &text)
{
    addTopLevelItem(makeItem(text, true));
}

void ListBox::insertRow(int position, const QString &text, int indent)
{
    Q_UNUSED(indent);
    if (position < 0 || position > topLevelItemCount())
        return;
    insertTopLevelItem(position, makeItem(text, false));
}

void ListBox::removeRow(int row)
{
    if (row < 0 || row >= topLevelItemCount())
        return;
    delete takeTopLevelItem(row);
}

void ListBox::deleteAllRows()
{
    clear();
}

bool ListBox::isFolder(int row) const
{
    const QTreeWidgetItem *item = itemAt(row);
    return item && item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

bool ListBox::isExpanded(int row) const
{
    return isFolder(row) && itemAt(row)->isExpanded();
}

void ListBox::expandRow(int row)
{
    if (!isFolder(row) || isExpanded(row))
        return;
    itemAt(row)->setExpanded(true);
}

QString ListBox::rowTag(int row) const
{
    const QTreeWidgetItem *item = itemAt(row);
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void ListBox::setRowTag(int row, const QString &tag)
{
    if (QTreeWidgetItem *item = itemAt(row))
        item->setData(0, Qt::UserRole, tag);
}

bool ListBox::hasCell(int row, int column) const
{
    return itemAt(row) && column >= 0 && column < columnCount();
}

QString ListBox::cell(int row, int column, bool *exists) const
{
    const bool found = hasCell(row, column);
    if (exists)
        *exists = found;
    return found ? static_cast<const ListBoxRow *>(itemAt(row))->cellText(column) : QString();
}

void ListBox::setCell(int row, int column, const QString &text)
{
    if (!hasCell(row, column))
        return;
    itemAt(row)->setText(column, text);
}

void ListBox::setColumnCount(int columns)
{
    const int count = std::max(1, columns);
    const int before = columnCount();
    QTreeWidget::setColumnCount(count);
    // New columns start without a heading.
    for (int column = before; column < count; ++column)
        headerItem()->setText(column, QString());
    applyColumnWidths();
}

void ListBox::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    headerItem()->setText(column, text);
}

QString ListBox::heading(int column) const
{
    if (column < 0 || column >= columnCount())
        return QString();
    return headerItem()->text(column);
}

void ListBox::setColumnWidths(const QString &widths)
{
    m_widths = widths;
    applyColumnWidths();
}

// Columns with a percentage get that share of the viewport's width, columns
// with a plain number that many pixels; columns without an entry (or "*")
// share the rest equally, so that a list without widths fills its width.
// Edges are rounded, not widths, so the rounding never adds up.
void ListBox::applyColumnWidths()
{
    const int columns = columnCount();
    const double available = viewport()->width();
    const std::vector<WidthEntry> entries = parseWidths(m_widths);

    std::vector<std::optional<double>> wanted(static_cast<size_t>(columns));
    double fixed = 0.0;
    int shares = 0;
    for (int column = 0; column < columns; ++column) {
        const WidthEntry entry = column < int(entries.size()) ? entries[size_t(column)] : WidthEntry{};
        switch (entry.kind) {
        case WidthEntry::Percent:
            wanted[size_t(column)] = available * entry.amount / 100.0;
            break;
        case WidthEntry::Pixels:
            wanted[size_t(column)] = entry.amount;
            break;
        case WidthEntry::Share:
            ++shares;
            break;
        }
        if (wanted[size_t(column)])
            fixed += *wanted[size_t(column)];
    }
    const double share = shares > 0 ? std::max(0.0, available - fixed) / shares : 0.0;

    double edge = 0.0;
    int previous = 0;
    for (int column = 0; column < columns; ++column) {
        edge += wanted[size_t(column)].value_or(share);
        const int next = toPixels(edge);
        header()->resizeSection(column, std::max(0, next - previous));
        previous = next;
    }
}

void ListBox::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0)
        return;
    while (m_alignments.size() <= column)
        m_alignments.append(kDefaultAlignment);
    m_alignments[column] = alignment;
    headerItem()->setData(column, Qt::TextAlignmentRole, cellAlignment(alignment));
    viewport()->update(); // every row takes its alignment from the column
}

Qt::Alignment ListBox::columnAlignment(int column) const
{
    if (column < 0 || column >= m_alignments.size())
        return kDefaultAlignment;
    return m_alignments.at(column);
}

int ListBox::rowFromPoint(int x, int y) const
{
    const QPoint point = viewport()->mapFrom(this, QPoint(x, y));
    if (!viewport()->rect().contains(point))
        return -1;
    QModelIndex index = indexAt(point);
    // Right of the last column the row still counts as under the point.
    if (!index.isValid())
        index = indexAt(QPoint(0, point.y()));
    if (!index.isValid())
        return -1;
    return indexOfTopLevelItem(itemFromIndex(index));
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit contextMenuRequested(event->globalPos());
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The row is taken where the double-click happened, before the list's
    // own handling (a folder opens or closes) moves anything.
    const QPoint inList = viewport()->mapTo(this, event->position().toPoint());
    const int row = rowFromPoint(inList.x(), inList.y());
    QTreeWidget::mouseDoubleClickEvent(event);
    if (row >= 0)
        emit rowDoubleClicked(row);
}

bool ListBox::onIndicator(int row, const QPoint &viewportPoint) const
{
    if (!rootIsDecorated() || !isFolder(row))
        return false;
    const QRect cellRect = visualItemRect(itemAt(row));
    const QRect indicator(cellRect.left() - indentation(), cellRect.top(), indentation(), cellRect.height());
    return indicator.contains(viewportPoint);
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    // A press on a folder's indicator opens or closes the folder; it is no
    // click on a cell.
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid() && !index.parent().isValid()
        && onIndicator(index.row(), at)) {
        QTreeWidgetItem *item = itemAt(index.row());
        item->setExpanded(!item->isExpanded());
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void ListBox::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (index.parent().isValid() || !isFolder(index.row())) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    option.state = QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index.row()))
        option.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}

} // namespace platform
