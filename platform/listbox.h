#pragma once

#include <QList>
#include <QString>
#include <QTreeWidget>

class QMenu;

namespace platform {

// A multi-column list box whose rows are all top-level rows, so that row
// numbers are the flat row numbers the views use. A folder row shows an
// expand indicator and carries a tag; the rows "inside" a folder are plain
// rows that follow it. Rows and columns count from 0.
//
// Expanding a folder, by the user or by expandRow(), raises expandRow(row)
// before the call returns (direct connection, no animation); the user closing
// a folder raises collapseRow(row). No sorting, single selection, columns
// cannot be resized by the user.
//
// Every row is one line of the list's font high. A cell keeps its text as
// it was set, and cell() gives it back so; the view shows it on one line,
// cut short when very long and isolated from its neighbours' direction
// (oneLineText, platform/onelinetext.h).
class ListBox : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    // Number of rows (0 when empty).
    int rowCount() const;

    // Appends a plain row with text in column 0, the other cells empty.
    void addRow(const QString &text);
    // Appends plain rows in one go, each given as its cell texts (missing
    // cells stay empty); much faster than row by row for long tables.
    void appendRows(const QList<QStringList> &rows);
    // Appends a folder row (collapsed) with text in column 0.
    void addFolder(const QString &text);
    // Inserts a plain row at position (0..rowCount(); rowCount() appends).
    // indent is accepted for the caller's sake; every row is top-level.
    // A position outside that range does nothing.
    void insertRow(int position, const QString &text, int indent = 0);
    // Removes one row; a row out of range does nothing.
    void removeRow(int row);
    // Removes every row; raises no collapse event.
    void deleteAllRows();

    // Whether row is a folder row; false for a row out of range.
    bool isFolder(int row) const;
    // Whether the folder row is open; false for a plain row or out of range.
    bool isExpanded(int row) const;
    // Opens the folder row: raises expandRow(row) before returning. Does
    // nothing for a plain row, a row out of range or a folder already open.
    void expandRow(int row);

    // Row tag: any text, "" when unset or out of range.
    QString rowTag(int row) const;
    void setRowTag(int row, const QString &tag);

    // Whether (row, column) is a cell of this list.
    bool hasCell(int row, int column) const;
    // Text of the cell as it was set; "" when the cell is empty. Out of
    // range gives "" and *exists false, so callers can tell the two apart.
    QString cell(int row, int column, bool *exists = nullptr) const;
    // Sets the text of a cell; out of range does nothing.
    void setCell(int row, int column, const QString &text);

    // Column count at least 1; headings shown above the columns.
    void setColumnCount(int columns);
    void setHeading(int column, const QString &text);
    QString heading(int column) const;
    // Column widths as one text of percentages of the list's width, such as
    // "10%, 40%, 15%, 15%, 15%, 5%"; re-applied when the list is resized.
    void setColumnWidths(const QString &widths);
    QString columnWidths() const { return m_widths; }
    // Alignment of one column's cells, applied to existing rows and to every
    // row inserted later.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    // The row at a point in the list's own coordinates (its top-left corner
    // is 0, 0), or -1 when no row lies there.
    int rowFromPoint(int x, int y) const;

signals:
    void expandRowRequested(int row);  // a folder was opened: fill it
    void collapseRowRequested(int row); // the user closed a folder
    void cellClicked(int row, int column);
    void rowDoubleClicked(int row);     // the row that was double-clicked
    // The user asked for a context menu at globalPos; the handler fills and
    // runs it (through the menu seam).
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Folder rows hold no child rows, so the view would draw no indicator for
    // an open folder; the list draws it for every folder row itself.
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    QTreeWidgetItem *itemAt(int row) const;
    QTreeWidgetItem *makeItem(const QString &text, bool folder) const;
    // A row holding the given cells (the missing ones empty), each set once.
    QTreeWidgetItem *makeItem(const QStringList &cells, bool folder) const;
    void applyColumnWidths();
    // Whether a point of the viewport lies on the expand indicator of row.
    bool onIndicator(int row, const QPoint &viewportPoint) const;

    QString m_widths;
    QList<Qt::Alignment> m_alignments;
};

} // namespace platform
