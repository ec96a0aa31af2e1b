// The application shell and the main window as the user meets them: the
// state right after start, the controls and where they stand on which page,
// the fixed window, the menus, the toolbar and the open command, and the
// empty view that the reset leaves.

#include "appharness.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "app/mainmenubar.h"
#include "app/pictures.h"
#include "app/toolbar1.h"
#include "model/ublreader.h"
#include "platform/canvas.h"
#include "platform/listbox.h"
#include "platform/window.h"
#include "presentation/functies.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QHelpEvent>
#include <QTabWidget>
#include <QToolTip>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using apptest::desk;

namespace {

enum FontKind { AnyFont, SystemFont, SystemBold, Arial14Bold };

// Stands for the footer's text, the maker's notice: any text but the empty one.
const char kMakersNotice[] = "*";

QWidget *control(const char *name)
{
    return Hoofdscherm()->findChild<QWidget *>(QLatin1String(name));
}

// The empty view of the reset, without the preview and the save button.
QStringList emptyView()
{
    return {
        "caption: ",
        "supplier columns: Veld | Omschrijving [] right: ",
        "customer columns: Veld | Omschrijving [] right: ",
        "invoice columns: Veld | Omschrijving [] right: ",
        "lines columns: Regelnr. | Omschrijving | Hoeveelheid | Bedrag | BTW Bedrag | BTW% "
        "[10%, 40%, 15%, 15%, 15%, 5%] right: 2,3,4,5",
        "details columns: Veld | Omschrijving [] right: ",
        "vat 1:  | ",
        "vat 2:  | ",
        "vat 3:  | ",
        "vat 4:  | ",
        "excl: 0,00",
        "incl: 0,00",
    };
}

QStringList viewWithoutAttachment(const ui::Hoofdscherm *window)
{
    QStringList view = apptest::viewOf(window);
    view.removeLast(); // the preview
    view.removeLast(); // the save button
    return view;
}

} // namespace

Q_DECLARE_METATYPE(FontKind)

class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void startState();
    void membersByName_data();
    void membersByName();
    void layoutHoldsThirtyControls();
    void controlsOnTheirPages_data();
    void controlsOnTheirPages();
    void windowIsFixed();
    void toolbarButton();
    void menuBar_data();
    void menuBar();
    void openCommand_data();
    void openCommand();
    void viewReset_data();
    void viewReset();
    void keysDoNotPressSaveButton_data();
    void keysDoNotPressSaveButton();
    void toolbarIconPicture_data();
    void toolbarIconPicture();
    void grabPages();
};

void MainWindowTest::initTestCase()
{
    QVERIFY(apptest::openMainWindow());
}

void MainWindowTest::cleanupTestCase()
{
    apptest::closeMainWindow();
}

void MainWindowTest::init()
{
    desk().reset();
}

void MainWindowTest::startState()
{
    // Nothing has been opened or clicked yet.
    QVERIFY(!LeesUBL);
    QCOMPARE(iMemRow, 0);
    QCOMPARE(iMemColumn, 0);
    QCOMPARE(dFmin, 0.0);
    QCOMPARE(sVersie, QStringLiteral("0.1"));

    // One main window, the same through every call of its accessor, with
    // the application quitting once its last window has closed.
    ui::Hoofdscherm *window = Hoofdscherm();
    QCOMPARE(Hoofdscherm(), window);
    int mainWindows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        mainWindows += qobject_cast<ui::Hoofdscherm *>(w) ? 1 : 0;
    QCOMPARE(mainWindows, 1);
    QVERIFY(window->isVisible());
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrila 0.1"));
    QCOMPARE(viewWithoutAttachment(window), emptyView());

    // Page 1 selected; the document viewer hidden, the preview canvas shown,
    // the save button disabled until an invoice with an attachment is shown.
    QCOMPARE(window->TabPmain()->count(), 3);
    QCOMPARE(window->TabPmain()->tabText(0), QStringLiteral("Factuur basis"));
    QCOMPARE(window->TabPmain()->tabText(1), QStringLiteral("Factuurregels"));
    QCOMPARE(window->TabPmain()->tabText(2), QStringLiteral("Afbeelding"));
    QCOMPARE(window->TabPmain()->currentIndex(), 0);
    QVERIFY(window->PDFview1()->isHidden());
    QVERIFY(!window->CVpdf()->isHidden());
    QVERIFY(!window->PBpdfopslaan()->isEnabled());
    QVERIFY(!window->PBpdfopslaan()->isDefault());
    QVERIFY(!window->PBpdfopslaan()->autoDefault());

    // The update check was started once; its timer is a repeating 1 s one.
    QVERIFY(window->ThreadUpdate()->isRunning() || window->ThreadUpdate()->isFinished());
    QCOMPARE(window->TimerUpdate()->interval(), 1000);
    QVERIFY(!window->TimerUpdate()->isSingleShot());
}

// The 30 controls of the main window's layout, by name, in creation order.
QList<std::pair<const char *, QWidget *>> layoutControls(ui::Hoofdscherm *w)
{
    return {
        {"TabPmain", w->TabPmain()},
        {"LBafbeelding", w->LBafbeelding()},
        {"Label2", w->Label2()},
        {"ListBleverancier", w->ListBleverancier()},
        {"ListAfnemer", w->ListAfnemer()},
        {"Label3", w->Label3()},
        {"ListBfactuurgegevens", w->ListBfactuurgegevens()},
        {"Label4", w->Label4()},
        {"ListBFactuurregels", w->ListBFactuurregels()},
        {"Label5", w->Label5()},
        {"PDFview1", w->PDFview1()},
        {"LBexcl", w->LBexcl()},
        {"LBexcldata", w->LBexcldata()},
        {"LBbtw1", w->LBbtw1()},
        {"LBbtw1data", w->LBbtw1data()},
        {"LBbtw2", w->LBbtw2()},
        {"LBbtw2data", w->LBbtw2data()},
        {"LBbtw3", w->LBbtw3()},
        {"LBbtw3data", w->LBbtw3data()},
        {"LBbtw4", w->LBbtw4()},
        {"LBbtw4data", w->LBbtw4data()},
        {"LBincl", w->LBincl()},
        {"LBincldata", w->LBincldata()},
        {"LBdetails", w->LBdetails()},
        {"ListItemdetails", w->ListItemdetails()},
        {"CVpdf", w->CVpdf()},
        {"PBpdfopslaan", w->PBpdfopslaan()},
        {"Toolbar11", w->Toolbar11()},
        {"LBmidden", w->LBmidden()},
        {"LBfactuuromschr", w->LBfactuuromschr()},
    };
}

void MainWindowTest::membersByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QObject *>("accessor");

    ui::Hoofdscherm *w = Hoofdscherm();
    QList<std::pair<const char *, QObject *>> members;
    for (const auto &[name, control] : layoutControls(w))
        members.append({name, control});
    members.append({"ThreadUpdate", w->ThreadUpdate()});
    members.append({"TimerUpdate", w->TimerUpdate()});
    for (const auto &[name, object] : members)
        QTest::newRow(name) << QString::fromLatin1(name) << object;
}

// Each of the 30 controls, the thread and the timer exists once under its
// name, and its accessor gives that object on every call.
void MainWindowTest::membersByName()
{
    QFETCH(QString, name);
    QFETCH(QObject *, accessor);

    const QList<QObject *> found = Hoofdscherm()->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    QVERIFY(accessor);
    QCOMPARE(found.first(), accessor);
}

// The layout table's controls are exactly the 30 that the accessors give
// (the thread and the timer are no controls): 30 different widgets of the
// main window, each under its own name, and no other object of the window
// carries one of those names.
void MainWindowTest::layoutHoldsThirtyControls()
{
    ui::Hoofdscherm *w = Hoofdscherm();
    const QList<std::pair<const char *, QWidget *>> controls = layoutControls(w);
    QSet<QString> names;
    QSet<QWidget *> widgets;
    for (const auto &[name, widget] : controls) {
        QVERIFY2(widget, name);
        QCOMPARE(widget->objectName(), QString::fromLatin1(name));
        QVERIFY2(w->isAncestorOf(widget), name);
        QCOMPARE(widget->window(), static_cast<QWidget *>(w));
        names.insert(QString::fromLatin1(name));
        widgets.insert(widget);
    }
    QCOMPARE(names.size(), 30);
    QCOMPARE(widgets.size(), 30);

    // Every object of the window (controls, their parts, actions, layouts)
    // with one of the names: the 30 controls, once each.
    QStringList carriers;
    QSet<QObject *> found;
    for (QObject *object : w->findChildren<QObject *>()) {
        if (names.contains(object->objectName())) {
            carriers << object->objectName();
            found.insert(object);
        }
    }
    carriers.sort();
    QStringList expected(names.begin(), names.end());
    expected.sort();
    QCOMPARE(carriers, expected);
    QCOMPARE(found, QSet<QObject *>(widgets.begin(), widgets.end()));
    QVERIFY(!names.contains(w->ThreadUpdate()->objectName()));
    QVERIFY(!names.contains(w->TimerUpdate()->objectName()));
}

void MainWindowTest::controlsOnTheirPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");   // 0 the window itself, else the tab page 1..3
    QTest::addColumn<QRect>("rect"); // in the content area's coordinates
    QTest::addColumn<bool>("shown"); // visible while its page is selected
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text"); // "*": any text but the empty one
    QTest::addColumn<FontKind>("font");
    QTest::addColumn<int>("alignment"); // horizontal alignment of a label, 0 for no label

    const int L = Qt::AlignLeft, R = Qt::AlignRight, C = Qt::AlignHCenter;
    const struct
    {
        const char *name;
        int page;
        QRect rect;
        bool shown;
        bool enabled;
        const char *text;
        FontKind font;
        int alignment;
    } controls[] = {
        {"TabPmain", 0, {12, 50, 1006, 667}, true, true, "", SystemFont, 0},
        {"LBafbeelding", 1, {528, 409, 121, 20}, true, true, "Resume:", SystemBold, L},
        {"Label2", 1, {22, 88, 100, 20}, true, true, "Leverancier:", SystemBold, L},
        {"ListBleverancier", 1, {22, 120, 473, 267}, true, true, "", SystemFont, 0},
        {"ListAfnemer", 1, {22, 441, 473, 268}, true, true, "", SystemFont, 0},
        {"Label3", 1, {22, 409, 100, 20}, true, true, "Afnemer:", SystemBold, L},
        {"ListBfactuurgegevens", 1, {528, 120, 473, 267}, true, true, "", SystemFont, 0},
        {"Label4", 1, {528, 88, 100, 20}, true, true, "Factuurgegevens:", SystemBold, L},
        {"ListBFactuurregels", 2, {32, 118, 959, 294}, true, true, "", SystemFont, 0},
        {"Label5", 2, {32, 88, 100, 20}, true, true, "Factuurregels:", SystemBold, L},
        {"PDFview1", 3, {56, 95, 558, 602}, false, true, "", AnyFont, 0},
        {"LBexcl", 1, {528, 448, 251, 23}, true, true, "Bedrag exclusief BTW:", Arial14Bold, L},
        {"LBexcldata", 1, {824, 448, 177, 23}, true, true, "0,00", Arial14Bold, R},
        {"LBbtw1", 1, {528, 483, 270, 23}, true, true, "", Arial14Bold, L},
        {"LBbtw1data", 1, {824, 483, 177, 23}, true, true, "", Arial14Bold, R},
        {"LBbtw2", 1, {528, 518, 270, 23}, true, true, "", Arial14Bold, L},
        {"LBbtw2data", 1, {824, 518, 177, 23}, true, true, "", Arial14Bold, R},
        {"LBbtw3", 1, {528, 553, 270, 23}, true, true, "", Arial14Bold, L},
        {"LBbtw3data", 1, {824, 553, 177, 23}, true, true, "", Arial14Bold, R},
        {"LBbtw4", 1, {528, 588, 270, 23}, true, true, "", Arial14Bold, L},
        {"LBbtw4data", 1, {824, 588, 177, 23}, true, true, "", Arial14Bold, R},
        {"LBincl", 1, {528, 677, 251, 23}, true, true, "Bedrag inclusief BTW:", Arial14Bold, L},
        {"LBincldata", 1, {821, 677, 177, 23}, true, true, "0,00", Arial14Bold, R},
        {"LBdetails", 2, {32, 424, 100, 20}, true, true, "Details:", SystemBold, L},
        {"ListItemdetails", 2, {32, 449, 473, 259}, true, true, "", SystemFont, 0},
        {"CVpdf", 3, {42, 95, 558, 622}, true, true, "", AnyFont, 0},
        {"PBpdfopslaan", 3, {686, 134, 208, 30}, true, false, "Afbeelding opslaan als..", SystemFont, 0},
        {"LBmidden", 0, {413, 748, 200, 20}, true, true, kMakersNotice, SystemBold, C},
        {"LBfactuuromschr", 0, {20, 11, 570, 27}, true, true, "", Arial14Bold, L},
    };
    for (const auto &c : controls) {
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.page << c.rect << c.shown << c.enabled
                              << QString::fromUtf8(c.text) << c.font << c.alignment;
    }
}

// Every control stands at its place in the content area on its page, shows
// only while its page is selected (the window's own controls on every
// page), and carries its text, font and alignment of the start.
void MainWindowTest::controlsOnTheirPages()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QRect, rect);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(FontKind, font);
    QFETCH(int, alignment);

    ui::Hoofdscherm *window = Hoofdscherm();
    QWidget *c = control(name.toLatin1().constData());
    QVERIFY(c);

    for (int selected = 0; selected < 3; ++selected) {
        apptest::showPage(window, selected);
        const bool onThisPage = page == 0 || page == selected + 1;
        QCOMPARE(c->isVisible(), onThisPage && shown);
        if (onThisPage)
            QCOMPARE(platform::rectIn(c, window->contentArea()), rect);
    }
    apptest::showPage(window, 0);

    QCOMPARE(c->isEnabled(), enabled);
    if (auto *label = qobject_cast<QLabel *>(c)) {
        if (text == QLatin1String(kMakersNotice))
            QVERIFY(!label->text().isEmpty());
        else
            QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->wordWrap());
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    } else if (auto *button = qobject_cast<QPushButton *>(c)) {
        QCOMPARE(button->text(), text);
    }

    const QFont f = c->font();
    switch (font) {
    case AnyFont:
        break;
    case SystemFont:
    case SystemBold:
        QCOMPARE(f.family(), QApplication::font().family());
        QCOMPARE(f.bold(), font == SystemBold);
        break;
    case Arial14Bold:
        QCOMPARE(f.family(), QStringLiteral("Arial"));
        QCOMPARE(f.pixelSize(), 14);
        QVERIFY(f.bold());
        break;
    }
}

// The content area is 1026 x 768 and the window cannot be resized,
// minimised or maximised; it has a close button. The toolbar stands above
// the content area, the menu bar above it, and the window's menu bar is the
// program's one menu bar.
void MainWindowTest::windowIsFixed()
{
    ui::Hoofdscherm *window = Hoofdscherm();
    QCOMPARE(window->contentArea()->size(), QSize(1026, 768));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->size(), window->minimumSize());

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    QVERIFY(!window->isFullScreen());

    QCOMPARE(window->layout()->menuBar(), static_cast<QWidget *>(MainMenuBar()));
    QCOMPARE(MainMenuBar()->window(), static_cast<QWidget *>(window));

    ui::Toolbar1 *toolbar = window->Toolbar11();
    QCOMPARE(toolbar->window(), static_cast<QWidget *>(window));
    QVERIFY(toolbar->isVisible());
    const QRect toolbarRect = platform::rectIn(toolbar, window);
    const QRect contentRect = platform::rectIn(window->contentArea(), window);
    QVERIFY2(toolbarRect.bottom() < contentRect.top(), "the toolbar overlaps the content area");
    QVERIFY(MainMenuBar()->geometry().bottom() < toolbarRect.top());
}

// The toolbar's one button "Open UBL Invoice", with its icon and no help tag.
void MainWindowTest::toolbarButton()
{
    ui::Toolbar1 *toolbar = Hoofdscherm()->Toolbar11();
    QCOMPARE(toolbar->actions().size(), 1);
    QAction *button = toolbar->ToolBOpenbestand;
    QCOMPARE(toolbar->actions().first(), button);
    QCOMPARE(button->objectName(), QStringLiteral("ToolBOpenbestand"));
    QCOMPARE(button->text(), QStringLiteral("Open UBL Invoice"));
    QVERIFY(button->isEnabled());
    QVERIFY(!button->icon().isNull());
    // Its help tag is empty: hovering shows no tooltip, the button never
    // gets to handle the tooltip request.
    QWidget *toolButton = toolbar->widgetForAction(button);
    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), toolButton->mapToGlobal(QPoint(4, 4)));
    QVERIFY(QCoreApplication::sendEvent(toolButton, &hover));
    QVERIFY(!QToolTip::isVisible());
}

void MainWindowTest::menuBar_data()
{
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<QStringList>("itemNames");
    QTest::addColumn<QStringList>("itemTexts");
    QTest::addColumn<QStringList>("shortcuts");

    QTest::newRow("Bestand") << "FileMenu" << "&Bestand" << QStringList{"MENUopenUBL", "FileQuit"}
                             << QStringList{"Open UBL", "Einde"} << QStringList{"", "Ctrl+Q"};
    QTest::newRow("Info") << "maininfo" << "Info" << QStringList{"MENUinfo"} << QStringList{"Info"}
                          << QStringList{""};
}

// Two menus on the bar in this order, each with its items in order; only
// "Einde" has a shortcut. The window's menu accessors find them by name.
void MainWindowTest::menuBar()
{
    QFETCH(QString, menuName);
    QFETCH(QString, menuText);
    QFETCH(QStringList, itemNames);
    QFETCH(QStringList, itemTexts);
    QFETCH(QStringList, shortcuts);

    QStringList barMenus;
    for (QAction *action : MainMenuBar()->actions())
        barMenus << (action->menu() ? action->menu()->objectName() : action->text());
    QCOMPARE(barMenus, (QStringList{"FileMenu", "maininfo"}));

    auto *menu = MainMenuBar()->findChild<QMenu *>(menuName);
    QVERIFY(menu);
    QCOMPARE(menu->title(), menuText);
    QCOMPARE(menu, menuName == QLatin1String("FileMenu") ? Hoofdscherm()->FileMenu() : Hoofdscherm()->maininfo());

    QStringList names, texts, keys;
    for (QAction *item : menu->actions()) {
        names << item->objectName();
        texts << item->text();
        keys << item->shortcut().toString(QKeySequence::PortableText);
        QVERIFY(item->isVisible());
        QVERIFY(item->isEnabled());
    }
    QCOMPARE(names, itemNames);
    QCOMPARE(texts, itemTexts);
    QCOMPARE(keys, shortcuts);

    const std::pair<const char *, QAction *> accessors[] = {
        {"MENUopenUBL", Hoofdscherm()->MENUopenUBL()},
        {"FileQuit", Hoofdscherm()->FileQuit()},
        {"MENUinfo", Hoofdscherm()->MENUinfo()},
    };
    for (const auto &[name, action] : accessors) {
        if (itemNames.contains(QLatin1String(name)))
            QCOMPARE(action, menu->actions().at(itemNames.indexOf(QLatin1String(name))));
    }
    if (menuName == QLatin1String("FileMenu"))
        QCOMPARE(Hoofdscherm()->FileQuit()->menuRole(), QAction::QuitRole);
}

void MainWindowTest::openCommand_data()
{
    QTest::addColumn<QString>("route");   // "menu" or "toolbar"
    QTest::addColumn<QString>("shownBefore"); // fixture shown before, "" none
    QTest::addColumn<QString>("chosen");  // fixture chosen in the dialog, "" cancels

    QTest::newRow("menu, cancelled, nothing shown") << "menu" << "" << "";
    QTest::newRow("toolbar, cancelled, nothing shown") << "toolbar" << "" << "";
    QTest::newRow("menu, cancelled, invoice shown") << "menu" << "full-invoice.xml" << "";
    QTest::newRow("toolbar, cancelled, invoice shown") << "toolbar" << "full-invoice.xml" << "";
    QTest::newRow("menu, file chosen") << "menu" << "" << "full-invoice.xml";
    QTest::newRow("toolbar, file chosen") << "toolbar" << "" << "full-invoice.xml";
    QTest::newRow("toolbar, same file again") << "toolbar" << "full-invoice.xml" << "full-invoice.xml";
}

// "Open UBL" and the toolbar button ask the same question of the open
// dialog. Cancelling leaves the window exactly as it was; a chosen file is
// read into a new record, also when it is the file already shown.
void MainWindowTest::openCommand()
{
    QFETCH(QString, route);
    QFETCH(QString, shownBefore);
    QFETCH(QString, chosen);

    ui::Hoofdscherm *window = Hoofdscherm();
    LeesUBL.reset();
    Functies::InitierenBeeld();
    if (!shownBefore.isEmpty()) {
        apptest::openThroughMenu(apptest::fixture(shownBefore));
        QVERIFY(LeesUBL);
    }
    desk().reset();
    const std::shared_ptr<UBLreader> recordBefore = LeesUBL;
    const QStringList viewBefore = apptest::viewOf(window);

    desk().nextOpenFile = chosen.isEmpty() ? QString() : apptest::fixture(chosen);
    if (route == QLatin1String("menu")) {
        window->MENUopenUBL()->trigger();
    } else {
        QWidget *button = window->Toolbar11()->widgetForAction(window->Toolbar11()->ToolBOpenbestand);
        QVERIFY(qobject_cast<QToolButton *>(button));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QCOMPARE(desk().openRequests.size(), 1);
    const platform::OpenDialogRequest &request = desk().openRequests.first();
    QCOMPARE(request.title, QStringLiteral("Selecteer een UBL invoice"));
    QCOMPARE(request.fileTypeName, QStringLiteral("xml/ubl"));
    QCOMPARE(request.extensions, QStringList{QStringLiteral("xml")});
    QVERIFY(desk().messages.isEmpty());

    if (chosen.isEmpty()) {
        QCOMPARE(LeesUBL, recordBefore);
        QCOMPARE(apptest::viewOf(window), viewBefore);
        return;
    }
    QVERIFY(LeesUBL);
    QVERIFY(LeesUBL != recordBefore);
    QCOMPARE(LeesUBL->UBLfile, apptest::fixture(chosen));
    QCOMPARE(LeesUBL->INVnumber, QStringLiteral("INV-2024-117"));
    QCOMPARE(window->LBfactuuromschr()->text(),
             QStringLiteral("Bakkerij De Korenaar B.V., Fact.nr/dat.: INV-2024-117 / 2024-05-02"));
    if (!shownBefore.isEmpty())
        QCOMPARE(apptest::viewOf(window), viewBefore);
}

void MainWindowTest::viewReset_data()
{
    QTest::addColumn<QString>("loadedBefore");
    QTest::addColumn<int>("resets");

    QTest::newRow("after a full invoice with a clicked line") << "full-invoice.xml" << 1;
    QTest::newRow("run twice") << "full-invoice.xml" << 2;
}

// The empty view: blank caption and VAT lines, totals at the formatted
// zero, five empty lists with their columns; the remembered cell, the
// record, the sign factor, the preview and the save button are left alone.
void MainWindowTest::viewReset()
{
    QFETCH(QString, loadedBefore);
    QFETCH(int, resets);

    ui::Hoofdscherm *window = Hoofdscherm();
    apptest::openThroughMenu(apptest::fixture(loadedBefore));
    apptest::showPage(window, 1);
    apptest::clickCell(window->ListBFactuurregels(), 1, 1);
    apptest::showPage(window, 0);
    QVERIFY(window->ListItemdetails()->rowCount() > 0);
    QVERIFY(!window->LBbtw2()->text().isEmpty());
    iMemRow = 5;
    iMemColumn = 1;
    const std::shared_ptr<UBLreader> record = LeesUBL;
    const double sign = dFmin;
    const bool saveEnabled = window->PBpdfopslaan()->isEnabled();
    const bool previewShown = !window->CVpdf()->isHidden();
    for (int i = 0; i < resets; ++i)
        Functies::InitierenBeeld();

    QCOMPARE(viewWithoutAttachment(window), emptyView());

    QCOMPARE(iMemRow, 5);
    QCOMPARE(iMemColumn, 1);
    QCOMPARE(LeesUBL, record);
    QCOMPARE(dFmin, sign);
    QCOMPARE(window->PBpdfopslaan()->isEnabled(), saveEnabled);
    QCOMPARE(!window->CVpdf()->isHidden(), previewShown);
    iMemRow = 0;
    iMemColumn = 0;
}

void MainWindowTest::keysDoNotPressSaveButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onButton"); // sent to the focused button, else to the window
    QTest::addColumn<int>("saves");

    QTest::newRow("Return on the button") << int(Qt::Key_Return) << true << 0;
    QTest::newRow("Enter on the button") << int(Qt::Key_Enter) << true << 0;
    QTest::newRow("Escape on the button") << int(Qt::Key_Escape) << true << 0;
    QTest::newRow("Return on the window") << int(Qt::Key_Return) << false << 0;
    QTest::newRow("Escape on the window") << int(Qt::Key_Escape) << false << 0;
    QTest::newRow("Space on the button presses it") << int(Qt::Key_Space) << true << 1;
}

// The save button is neither the default nor the cancel button.
void MainWindowTest::keysDoNotPressSaveButton()
{
    QFETCH(int, key);
    QFETCH(bool, onButton);
    QFETCH(int, saves);

    ui::Hoofdscherm *window = Hoofdscherm();
    apptest::openThroughMenu(apptest::fixture("full-invoice.xml"));
    QVERIFY(window->PBpdfopslaan()->isEnabled());
    apptest::showPage(window, 2);
    window->activateWindow();
    window->PBpdfopslaan()->setFocus();
    desk().reset();
    QWidget *target = onButton ? static_cast<QWidget *>(window->PBpdfopslaan()) : static_cast<QWidget *>(window);
    QTest::keyClick(target, Qt::Key(key));
    apptest::showPage(window, 0);

    QCOMPARE(desk().saveRequests, saves);
    QCOMPARE(desk().messages.size(), saves); // a cancelled save is reported
}

void MainWindowTest::toolbarIconPicture_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("icon file present") << true;
    QTest::newRow("icon file missing") << false;
}

// The toolbar icon is read once and then shared; a missing file gives a
// button without icon, and is looked for again at the next toolbar.
void MainWindowTest::toolbarIconPicture()
{
    QFETCH(bool, present);

    const QString name = QStringLiteral("Actions-document-save-icon.png");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (present)
        QVERIFY(QFile::copy(apptest::resourceFile(name), folder.filePath(name)));
    setPictureFolder(folder.path());
    clearPictureCache();
    const int readsBefore = pictureLoadCount(name);

    ui::Toolbar1 first;
    ui::Toolbar1 second;
    QCOMPARE(first.ToolBOpenbestand->icon().isNull(), !present);
    QCOMPARE(second.ToolBOpenbestand->icon().isNull(), !present);
    QCOMPARE(pictureLoadCount(name) - readsBefore, present ? 1 : 2);

    if (!present) {
        QVERIFY(QFile::copy(apptest::resourceFile(name), folder.filePath(name)));
        ui::Toolbar1 third;
        QVERIFY(!third.ToolBOpenbestand->icon().isNull());
        QCOMPARE(pictureLoadCount(name) - readsBefore, 3);
    }
    setPictureFolder(QString());
    clearPictureCache();
}

// Saves a picture of the main window on each of its pages, with an invoice
// shown, when KESTRILA_GRAB_DIR names a folder. KESTRILA_GRAB_FILE picks the
// invoice (the full fixture by default).
void MainWindowTest::grabPages()
{
    const QString folder = qEnvironmentVariable("KESTRILA_GRAB_DIR");
    if (folder.isEmpty())
        QSKIP("set KESTRILA_GRAB_DIR to a folder to save pictures of the main window");
    QVERIFY(QDir().mkpath(folder));
    QString file = qEnvironmentVariable("KESTRILA_GRAB_FILE");
    if (file.isEmpty())
        file = apptest::fixture(QStringLiteral("full-invoice.xml"));

    ui::Hoofdscherm *window = Hoofdscherm();
    apptest::openThroughMenu(file);
    QVERIFY(LeesUBL);
    apptest::showPage(window, 1);
    if (window->ListBFactuurregels()->rowCount() > 0)
        apptest::clickCell(window->ListBFactuurregels(), 0, 1);
    for (int page = 0; page < 3; ++page) {
        apptest::showPage(window, page);
        const QPixmap picture = window->grab();
        QCOMPARE(picture.size(), window->size());
        const QString path = QDir(folder).filePath(QStringLiteral("hoofdscherm-page%1.png").arg(page + 1));
        QVERIFY2(picture.save(path, "PNG"), qPrintable(path));
    }
    apptest::showPage(window, 0);
}

KESTRILA_APP_TEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
