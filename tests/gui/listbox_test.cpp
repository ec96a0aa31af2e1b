#include "platform/listbox.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

using platform::ListBox;

// Layouts are written as words, one per row: a word starting with 'F' is a
// folder row ("F1+" open, "F1-" or "F1" closed), any other word a plain row.
namespace {

// Appends to whatever the list already holds. A '+' word is opened through expandRow() before the
// next word is added, so a handler connected earlier would run in the middle of the build.
void build(ListBox &list, const QString &layout)
{
    // Skipping empty parts keeps a doubled or trailing space from adding a row without text.
    const QStringList words = layout.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word.startsWith(QLatin1Char('F'))) {
            // The sign is cut off before the text is stored, which is why layoutOf() gives back
            // "F1" for both "F1+" and "F1-".
            QString text = word;
            const bool open = text.endsWith(QLatin1Char('+'));
            if (open || text.endsWith(QLatin1Char('-')))
                text.chop(1);
            list.addFolder(text);
            // The folder just added is the last row. Its tag is the word without the 'F', so "F3+"
            // gets the tag "3" and can still be recognised after other rows have moved it.
            list.setRowTag(list.rowCount() - 1, text.mid(1));
            if (open)
                list.expandRow(list.rowCount() - 1);
        } else {
            list.addRow(word);
        }
    }
}

// The rows as words again; a row whose folder state does not match its word
// shows up as "!word".
QString layoutOf(const ListBox &list)
{
    // The result says nothing about open or closed; tests that care ask isExpanded() as well.
    QStringList words;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString text = list.cell(row, 0);
        const bool folderWord = text.startsWith(QLatin1Char('F'));
        // The two flags must agree: "b" on a plain row stays "b", while "F1" on a plain row or "b"
        // on a folder row gets the mark and fails the comparison.
        words << (folderWord == list.isFolder(row) ? text : QStringLiteral("!") + text);
    }
    return words.join(QLatin1Char(' '));
}

// Removes the rows after a folder up to the next folder row or the end.
void removeDetailRows(ListBox &list, int row)
{
    // The index stays put because each removal pulls the next row up into it. With "F1 a b F3 c"
    // and row 0, n is 1: a goes, then b, and then F3 stands at 1 and ends the loop. For a folder
    // in the last row n equals the row count and nothing is removed.
    const int n = row + 1;
    while (n != list.rowCount() && !list.isFolder(n))
        list.removeRow(n);
}

// rowFromPoint() is tested with points in the list's own coordinates, while visualRect() answers
// in those of the viewport, which lies inside the frame and below the headings.
QPoint inList(const ListBox &list, const QPoint &inViewport)
{
    return list.viewport()->mapTo(&list, inViewport);
}

// The result is in viewport coordinates, ready for events sent to list.viewport(); it must not be
// passed to rowFromPoint() without inList().
QPoint cellCentre(const ListBox &list, int row, int column)
{
    return list.visualRect(list.model()->index(row, column)).center();
}

// Waits until the window is exposed, so that the sizes and cell rectangles read afterwards belong
// to a list that is really on screen.
void showList(ListBox &list, int width = 400, int height = 300)
{
    list.resize(width, height);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
}

} // namespace

class ListBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void expandFromLastToFirst_data();
    void expandFromLastToFirst();
    void expandRowIgnores_data();
    void expandRowIgnores();
    void indicatorClick_data();
    void indicatorClick();
    void removingRowsRaisesNoCollapse();
    void editRows_data();
    void editRows();
    void cells_data();
    void cells();
    void columnsAndHeadings();
    void alignmentReachesLaterRows();
    void columnWidths_data();
    void columnWidths();
    void widthsFollowScrollBar();
    void rowFromPoint_data();
    void rowFromPoint();
    void cellClick_data();
    void cellClick();
    void doubleClick_data();
    void doubleClick();
    void contextMenu();
    void rowsOneLineHigh_data();
    void rowsOneLineHigh();
};

// Opening a folder from code has to raise the signal and accept new rows whether or not the list
// has a window yet.
void ListBoxTest::expandFromLastToFirst_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden list") << false;
    QTest::newRow("shown list") << true;
}

// Four folders opened from the last to the first, each filled by the expand
// handler with rows inserted right below it, end up in folder order.
void ListBoxTest::expandFromLastToFirst()
{
    QFETCH(bool, shown);
    ListBox list;
    list.setColumnCount(2);
    if (shown)
        showList(list);
    // Built before the handler is connected, and with closed folders, so the handler sees nothing
    // but the calls in the loop below.
    build(list, QStringLiteral("F1 F2 F3 F4"));

    // Number of detail rows per folder tag. Folder 3 gets none, which checks that a folder without
    // rows still counts as expanded.
    const QHash<int, int> rowsOfTag{{1, 2}, {2, 1}, {3, 0}, {4, 3}};
    QList<int> handled;
    connect(&list, &ListBox::expandRowRequested, &list, [&](int row) {
        handled << row;
        // The tag tells which folder is being filled, independent of the row it stands in at that
        // moment.
        const int tag = list.rowTag(row).toInt();
        int p = row + 1;
        for (int k = 0; k < rowsOfTag.value(tag); ++k, ++p) {
            list.insertRow(p, QStringLiteral("d%1.%2").arg(tag).arg(k), 1);
            list.setCell(p, 1, QStringLiteral("v%1.%2").arg(tag).arg(k));
        }
    });

    // Going upwards keeps the numbers right: rows inserted below folder 3 do not move folders 2, 1
    // and 0, so row is still the folder meant.
    for (int row = 3; row >= 0; --row) {
        list.expandRow(row);
        // Row 3 is handled first and gives 1 call, row 0 comes last and gives 4; a second signal
        // for the same folder would break the count.
        QCOMPARE(handled.size(), 4 - row); // the handler ran before expandRow returned
        QCOMPARE(handled.last(), row);
        QVERIFY(list.isExpanded(row));
    }

    QCOMPARE(layoutOf(list), QStringLiteral("F1 d1.0 d1.1 F2 d2.0 F3 F4 d4.0 d4.1 d4.2"));
    // Row 8 is d4.1, so the value in the second column has stayed with its row while the folders
    // above were filled.
    QCOMPARE(list.cell(8, 1), QStringLiteral("v4.1"));
    // Where the folders end up: F1 with two rows puts F2 at 3, F2 with one row puts F3 at 5, and
    // F3 without rows puts F4 at 6. Tags and open state must have moved along.
    const QList<int> folderRows{0, 3, 5, 6};
    for (int i = 0; i < folderRows.size(); ++i) {
        QCOMPARE(list.rowTag(folderRows[i]), QString::number(i + 1));
        QVERIFY(list.isExpanded(folderRows[i]));
    }
    // Row 1 is the detail row d1.0; a plain row does not count as expanded.
    QVERIFY(!list.isExpanded(1));
}

// The rows refer to the layout "F1+ a F2", which has rows 0 to 2, so 3 is the first row past the
// end.
void ListBoxTest::expandRowIgnores_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("plain row") << 1;
    QTest::newRow("folder already open") << 0;
    QTest::newRow("negative row") << -1;
    QTest::newRow("row count") << 3;
}

void ListBoxTest::expandRowIgnores()
{
    QFETCH(int, row);
    ListBox list;
    build(list, QStringLiteral("F1+ a F2"));
    // Spying starts after build(), which has already opened F1; the count is therefore that of the
    // one call below.
    QSignalSpy expanded(&list, &ListBox::expandRowRequested);
    list.expandRow(row);
    QCOMPARE(expanded.count(), 0);
    QCOMPARE(layoutOf(list), QStringLiteral("F1 a F2"));
}

// The expected layout follows from the handlers in the test: opening inserts an "x" below the
// folder, closing removes the rows down to the next folder.
void ListBoxTest::indicatorClick_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("after");

    // The row after F1 is a folder, so closing F1 must remove nothing; b belongs to F2 and stays.
    QTest::newRow("close folder without rows before a folder")
        << "F1+ F2+ b" << 0 << false << "F1 F2 b";
    QTest::newRow("close last folder without rows") << "F1+ a F2+" << 2 << false << "F1 a F2";
    QTest::newRow("close folder whose rows reach the end")
        << "F1+ a F2+ b c" << 2 << false << "F1 a F2";
    QTest::newRow("close first of two open folders")
        << "F1+ a b F3+ c" << 0 << false << "F1 F3 c";
    QTest::newRow("open a closed folder") << "F1- F2+ b" << 0 << true << "F1 x F2 b";
    QTest::newRow("open the last folder") << "F1+ a F2-" << 2 << true << "F1 a F2 x";
}

// The user clicks a folder's expand indicator: opening raises the expand
// event, closing the collapse event, and the handlers change the rows.
void ListBoxTest::indicatorClick()
{
    QFETCH(QString, layout);
    QFETCH(int, row);
    QFETCH(bool, opens);
    QFETCH(QString, after);

    ListBox list;
    list.setColumnCount(2);
    build(list, layout);
    showList(list);

    // The handlers collect row numbers instead of counting, so a signal for the wrong folder fails
    // as well as a missing or doubled one.
    QList<int> expanded;
    QList<int> collapsed;
    connect(&list, &ListBox::expandRowRequested, &list, [&](int r) {
        expanded << r;
        list.insertRow(r + 1, QStringLiteral("x"));
    });
    connect(&list, &ListBox::collapseRowRequested, &list, [&](int r) {
        collapsed << r;
        removeDetailRows(list, r);
    });
    QSignalSpy clicks(&list, &ListBox::cellClicked);

    const QRect rect = list.visualRect(list.model()->index(row, 0));
    // The indicator is drawn in the indentation to the left of the item's rectangle, so half an
    // indentation to the left of its edge hits the middle.
    const QPoint indicator(rect.left() - list.indentation() / 2, rect.center().y());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, indicator);

    // One click may raise one of the two signals, not both: the list on the other side has to stay
    // empty.
    QCOMPARE(expanded, opens ? QList<int>{row} : QList<int>{});
    QCOMPARE(collapsed, opens ? QList<int>{} : QList<int>{row});
    QCOMPARE(list.isExpanded(row), opens);
    QCOMPARE(layoutOf(list), after);
    QCOMPARE(clicks.count(), 0); // the indicator is not a cell
}

// The collapse signal belongs to closing a folder; taking open folders away, one by one or all at
// once, must not raise it.
void ListBoxTest::removingRowsRaisesNoCollapse()
{
    ListBox list;
    build(list, QStringLiteral("F1+ a F2+ b F3+"));
    QSignalSpy collapsed(&list, &ListBox::collapseRowRequested);
    // Row 2 is the open folder F2. Only that row goes: its detail row b stays and now follows a.
    list.removeRow(2);
    QCOMPARE(layoutOf(list), QStringLiteral("F1 a b F3"));
    list.deleteAllRows();
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(collapsed.count(), 0);
}

// The start layout is "F1 b", two rows. Inserting is valid from 0 up to and including 2, removing
// from 0 to 1; outside that nothing changes. The position is not used by the two append
// operations.
void ListBoxTest::editRows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("after");

    QTest::newRow("insert at 0") << "insert" << 0 << "x F1 b";
    QTest::newRow("insert in the middle") << "insert" << 1 << "F1 x b";
    QTest::newRow("insert at row count appends") << "insert" << 2 << "F1 b x";
    QTest::newRow("insert past the end") << "insert" << 3 << "F1 b";
    QTest::newRow("insert at -1") << "insert" << -1 << "F1 b";
    QTest::newRow("remove first") << "remove" << 0 << "b";
    QTest::newRow("remove last") << "remove" << 1 << "F1";
    QTest::newRow("remove past the end") << "remove" << 2 << "F1 b";
    QTest::newRow("remove -1") << "remove" << -1 << "F1 b";
    QTest::newRow("append row") << "addRow" << 0 << "F1 b x";
    QTest::newRow("append folder") << "addFolder" << 0 << "F1 b Fx";
}

void ListBoxTest::editRows()
{
    QFETCH(QString, operation);
    QFETCH(int, position);
    QFETCH(QString, after);

    ListBox list;
    list.setColumnCount(3);
    build(list, QStringLiteral("F1 b"));
    if (operation == QLatin1String("insert"))
        list.insertRow(position, QStringLiteral("x"), 1);
    else if (operation == QLatin1String("remove"))
        list.removeRow(position);
    else if (operation == QLatin1String("addRow"))
        list.addRow(QStringLiteral("x"));
    else
        list.addFolder(QStringLiteral("Fx"));

    QCOMPARE(layoutOf(list), after);
    for (int row = 0; row < list.rowCount(); ++row) {
        // Starts as false so that it takes a write by cell() to pass. The third column was not
        // filled by any operation, yet its cell has to exist in old and new rows alike.
        bool exists = false;
        QCOMPARE(list.cell(row, 2, &exists), QString());
        QVERIFY(exists);
        // Neither the folder from build(), written without '+', nor a newly appended one may start
        // open.
        QVERIFY(!list.isExpanded(row));
    }
}

// The list has 2 rows and 3 columns, so row 2 and column 3 are the first ones outside. The empty
// cell and the missing ones share the text "" and differ in exists.
void ListBoxTest::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("text");

    QTest::newRow("first cell") << 0 << 0 << true << "a";
    QTest::newRow("empty cell") << 1 << 2 << true << "";
    QTest::newRow("negative row") << -1 << 0 << false << "";
    QTest::newRow("row count") << 2 << 0 << false << "";
    QTest::newRow("negative column") << 0 << -1 << false << "";
    QTest::newRow("column count") << 0 << 3 << false << "";
}

// A cell outside the list reads as "" but is told apart from an empty cell,
// and writing it changes nothing.
void ListBoxTest::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, exists);
    QFETCH(QString, text);

    ListBox list;
    list.setColumnCount(3);
    build(list, QStringLiteral("a b"));

    // Starts as the opposite of what is expected, so the comparison fails if cell() leaves the
    // flag untouched.
    bool found = !exists;
    QCOMPARE(list.cell(row, column, &found), text);
    QCOMPARE(found, exists);
    QCOMPARE(list.hasCell(row, column), exists);

    list.setCell(row, column, QStringLiteral("z"));
    QCOMPARE(list.cell(row, column), exists ? QStringLiteral("z") : QString());
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.columnCount(), 3);
    // Looks through all six cells, so a write outside the list that landed in some other cell
    // would be noticed too.
    int written = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            written += list.cell(r, c) == QLatin1String("z") ? 1 : 0;
    QCOMPARE(written, exists ? 1 : 0);
}

void ListBoxTest::columnsAndHeadings()
{
    ListBox list;
    QCOMPARE(list.columnCount(), 1);
    QVERIFY(!list.isHeaderHidden());
    // A list keeps at least one column: zero is ignored and the count stays 1.
    list.setColumnCount(0);
    QCOMPARE(list.columnCount(), 1);

    list.setColumnCount(3);
    QCOMPARE(list.heading(2), QString()); // new columns carry no number
    list.setHeading(0, QStringLiteral("Veld"));
    list.setHeading(1, QStringLiteral("Omschrijving"));
    // Index 3 lies past the three columns; it is dropped and does not make a fourth column.
    list.setHeading(3, QStringLiteral("ignored"));
    QCOMPARE(list.heading(0), QStringLiteral("Veld"));
    QCOMPARE(list.heading(1), QStringLiteral("Omschrijving"));
    QCOMPARE(list.heading(3), QString());
    QCOMPARE(list.columnCount(), 3);

    // These settings hold without the test asking for them. Sorting in particular must stay off,
    // since callers address rows by the position they were added at.
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.dragDropMode(), QAbstractItemView::NoDragDrop);
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!list.isSortingEnabled());
    // Fixed sections cannot be dragged by the user, so the widths stay those the list worked out.
    for (int column = 0; column < 3; ++column)
        QCOMPARE(list.header()->sectionResizeMode(column), QHeaderView::Fixed);
}

// An alignment belongs to the column: it has to reach the row added before it was set as well as
// rows appended, inserted or added as folders afterwards.
void ListBoxTest::alignmentReachesLaterRows()
{
    ListBox list;
    list.setColumnCount(6);
    list.addRow(QStringLiteral("before"));
    list.setColumnAlignment(2, Qt::AlignRight);
    list.setColumnAlignment(5, Qt::AlignRight);
    list.addRow(QStringLiteral("appended"));
    list.insertRow(0, QStringLiteral("inserted"));
    list.addFolder(QStringLiteral("folder"));

    QCOMPARE(list.columnAlignment(2), Qt::AlignRight);
    // The mask drops the vertical flags, which may be set without affecting the horizontal
    // alignment being compared.
    QCOMPARE(list.columnAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QAbstractItemModel *model = list.model();
    for (int row = 0; row < list.rowCount(); ++row) {
        for (int column : {2, 5}) {
            const auto alignment = Qt::Alignment(model->index(row, column).data(Qt::TextAlignmentRole).toInt());
            QCOMPARE(alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
        const auto first = Qt::Alignment(model->index(row, 0).data(Qt::TextAlignmentRole).toInt());
        // A cell without an alignment of its own reads as 0 here, so the check is that right is
        // absent, not that left is present.
        QVERIFY(!(first & Qt::AlignRight));
    }
}

void ListBoxTest::columnWidths_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("viewportWidth");
    QTest::addColumn<QList<int>>("sections");

    const QString table = QStringLiteral("10%, 40%, 15%, 15%, 15%, 5%");
    QTest::newRow("line table at 500") << 6 << table << 500 << QList<int>{50, 200, 75, 75, 75, 25};
    QTest::newRow("line table at 1000") << 6 << table << 1000 << QList<int>{100, 400, 150, 150, 150, 50};
    // The exact shares are 33.4, 133.6, 50.1 three times and 16.7; rounded to 33, 134, 50, 50, 50
    // and 17 they fill the 334 pixels exactly.
    QTest::newRow("line table at 334 adds up") << 6 << table << 334 << QList<int>{33, 134, 50, 50, 50, 17};
    QTest::newRow("no widths share equally") << 2 << QString() << 500 << QList<int>{250, 250};
    // The first column takes 30% of 500, which is 150; the column without an entry gets the
    // remaining 350.
    QTest::newRow("missing entries share the rest") << 2 << "30%" << 500 << QList<int>{150, 350};
    // A bare number is pixels and the star takes what is left: 500 - 120 - 150 = 230.
    QTest::newRow("pixels and star") << 3 << "120, 30%, *" << 500 << QList<int>{120, 150, 230};
    // The third entry has no column. The other two keep 25% of 400 each, and the remaining 200
    // pixels stay empty.
    QTest::newRow("extra entries ignored") << 2 << "25%, 25%, 50%" << 400 << QList<int>{100, 100};
}

// Percentages are of the list's visible width, and follow it when the list
// is resized.
void ListBoxTest::columnWidths()
{
    QFETCH(int, columns);
    QFETCH(QString, widths);
    QFETCH(int, viewportWidth);
    QFETCH(QList<int>, sections);

    ListBox list;
    list.setColumnCount(columns);
    list.setColumnWidths(widths);
    QCOMPARE(list.columnWidths(), widths);
    showList(list, 200, 200);

    // What the list needs beside its viewport. It is added to the wanted width so that the
    // viewport comes out at exactly the number in the table; the list is empty, so no vertical
    // scroll bar takes part.
    const int frame = list.width() - list.viewport()->width();
    list.resize(viewportWidth + frame, 200);
    QCOMPARE(list.viewport()->width(), viewportWidth);

    QList<int> actual;
    for (int column = 0; column < columns; ++column)
        actual << list.header()->sectionSize(column);
    QCOMPARE(actual, sections);
    // A stretched last section would fill the leftover space and hide wrong widths.
    QVERIFY(!list.header()->stretchLastSection());
}

// When the vertical scroll bar appears the columns shrink with the visible
// width instead of running under it.
void ListBoxTest::widthsFollowScrollBar()
{
    ListBox list;
    list.setColumnCount(2);
    list.setColumnWidths(QStringLiteral("40%, 60%"));
    showList(list, 200, 200);
    const int frame = list.width() - list.viewport()->width();
    list.resize(500 + frame, 200);
    QCOMPARE(list.header()->sectionSize(0), 200);

    // A hundred rows cannot fit in a height of 200, which forces the vertical scroll bar to
    // appear.
    for (int row = 0; row < 100; ++row)
        list.addRow(QString::number(row));
    // The view lays out new rows later, from the event loop, so the scroll bar and the new widths
    // are there only after this.
    QCoreApplication::processEvents();
    const int visible = list.viewport()->width();
    QVERIFY(visible < 500);
    // The two columns must fill the narrower viewport without a gap: at 485 visible pixels they
    // would be 194 and 291.
    QCOMPARE(list.header()->sectionSize(0) + list.header()->sectionSize(1), visible);
    QCOMPARE(list.header()->sectionSize(0), qRound(visible * 0.4));
}

// The row column tells which row the point is derived from, not the answer; -1 is the answer where
// there is no row. The headings and outside cases do not use it.
void ListBoxTest::rowFromPoint_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("expected");

    QTest::newRow("first row") << "row" << 0 << 0;
    QTest::newRow("last row") << "row" << 2 << 2;
    QTest::newRow("right of the columns") << "farRight" << 1 << 1;
    QTest::newRow("below the last row") << "below" << 2 << -1;
    QTest::newRow("on the headings") << "header" << 0 << -1;
    QTest::newRow("outside the list") << "outside" << 0 << -1;
}

void ListBoxTest::rowFromPoint()
{
    QFETCH(QString, where);
    QFETCH(int, row);
    QFETCH(int, expected);

    ListBox list;
    list.setColumnCount(2);
    // Together the columns cover half the width, so the point near the right edge lies beside the
    // cells and still has to find its row.
    list.setColumnWidths(QStringLiteral("20%, 30%"));
    build(list, QStringLiteral("F1 a b"));
    showList(list);

    // This rectangle is in viewport coordinates, hence inList() for the points made from it. The
    // headings are a widget of their own and are mapped from there.
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    QPoint point;
    if (where == QLatin1String("row"))
        point = inList(list, rect.center());
    else if (where == QLatin1String("farRight"))
        point = inList(list, QPoint(list.viewport()->width() - 3, rect.center().y()));
    else if (where == QLatin1String("below"))
        point = inList(list, QPoint(rect.center().x(), rect.bottom() + 2 * rect.height()));
    else if (where == QLatin1String("header"))
        point = list.header()->mapTo(&list, list.header()->rect().center());
    else
        point = QPoint(list.width() + 10, 5);

    QCOMPARE(list.rowFromPoint(point.x(), point.y()), expected);
}

void ListBoxTest::cellClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("value cell") << 1 << 1 << Qt::LeftButton;
    QTest::newRow("folder label") << 0 << 0 << Qt::LeftButton;
    QTest::newRow("context click counts") << 2 << 1 << Qt::RightButton;
}

// The signal comes with the press. The count is checked again after the release, which must not
// raise it a second time.
void ListBoxTest::cellClick()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Qt::MouseButton, button);

    ListBox list;
    list.setColumnCount(2);
    build(list, QStringLiteral("F1 a b"));
    showList(list);
    QSignalSpy clicks(&list, &ListBox::cellClicked);

    QTest::mousePress(list.viewport(), button, {}, cellCentre(list, row, column));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), row);
    QCOMPARE(clicks.at(0).at(1).toInt(), column);
    QTest::mouseRelease(list.viewport(), button, {}, cellCentre(list, row, column));
    QCOMPARE(clicks.count(), 1);
}

// The layout has rows 0 to 2; row 3 stands for the empty space below them, where no signal may
// come.
void ListBoxTest::doubleClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("detail row") << 1 << QList<int>{1};
    QTest::newRow("last row") << 2 << QList<int>{2};
    QTest::newRow("folder row") << 0 << QList<int>{0};
    QTest::newRow("below the last row") << 3 << QList<int>{};
}

// The row comes from the double-click's own position.
void ListBoxTest::doubleClick()
{
    QFETCH(int, row);
    QFETCH(QList<int>, emitted);

    ListBox list;
    list.setColumnCount(2);
    build(list, QStringLiteral("F1 a b"));
    showList(list);
    QList<int> rows;
    connect(&list, &ListBox::rowDoubleClicked, &list, [&](int r) { rows << r; });

    QPoint point;
    // A row equal to the row count has no cell to aim at, so the point is placed two row heights
    // below the last one.
    if (row < list.rowCount()) {
        point = cellCentre(list, row, 1);
    } else {
        const QRect last = list.visualRect(list.model()->index(list.rowCount() - 1, 1));
        point = QPoint(last.center().x(), last.bottom() + 2 * last.height());
    }
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(rows, emitted);
}

void ListBoxTest::contextMenu()
{
    ListBox list;
    build(list, QStringLiteral("F1 a"));
    showList(list);
    QSignalSpy requests(&list, &ListBox::contextMenuRequested);

    const QPoint local = cellCentre(list, 1, 0);
    // Deliberately unrelated to the local point: a position worked out from the cell instead of
    // taken from the event would not match.
    const QPoint global(1234, 567);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, global);
    // sendEvent() delivers at once, so the signal can be checked without running the event loop.
    QApplication::sendEvent(list.viewport(), &event);

    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toPoint(), global);
    // An accepted event is not passed on to a parent widget, which could otherwise open a menu of
    // its own.
    QVERIFY(event.isAccepted());
}

void ListBoxTest::rowsOneLineHigh_data()
{
    QTest::addColumn<QStringList>("texts"); // column 1 of the rows below a folder
    QTest::addColumn<int>("row");           // the one with breaks or tabs
    QTest::addColumn<QString>("shown");

    QTest::newRow("break in the first row") << QStringList{"een\ntwee", "b", "c"} << 0 << "een twee";
    QTest::newRow("break in a later row") << QStringList{"a", "b", "een\r\n\ttwee"} << 2 << "een twee";
    QTest::newRow("tabs in the first row, empty later rows") << QStringList{"a\t\t\tb", "", ""} << 0 << "a b";
    QTest::newRow("only breaks") << QStringList{"a", "\n\n\n", "c"} << 1 << " ";
}

// Every row, folder rows included, is one line of the list's font high,
// whatever its cells hold; a cell shows its text on that line and keeps it
// as it was set.
void ListBoxTest::rowsOneLineHigh()
{
    QFETCH(QStringList, texts);
    QFETCH(int, row);
    QFETCH(QString, shown);

    ListBox plain;
    plain.setColumnCount(2);
    plain.addRow(QStringLiteral("x"));
    showList(plain);
    const int lineHeight = plain.visualRect(plain.model()->index(0, 0)).height();
    QVERIFY(lineHeight < 2 * plain.fontMetrics().lineSpacing());

    ListBox list;
    list.setColumnCount(2);
    for (const QString &text : texts) {
        list.addRow(QStringLiteral("label"));
        list.setCell(list.rowCount() - 1, 1, text);
    }
    list.addFolder(QStringLiteral("F"));
    showList(list);
    for (int r = 0; r < list.rowCount(); ++r)
        QCOMPARE(list.visualRect(list.model()->index(r, 1)).height(), lineHeight);
    QCOMPARE(list.model()->index(row, 1).data().toString(), shown);
    QCOMPARE(list.cell(row, 1), texts.at(row));
}

// Widgets need a QApplication, which this main function creates. The moc file is included below
// because the test class is declared in this source file.
QTEST_MAIN(ListBoxTest)
#include "listbox_test.moc"
