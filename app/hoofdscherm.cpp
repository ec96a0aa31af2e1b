/*
 * Builds the main window and connects its controls to the code that reads and shows an invoice.
 * The constructor makes the frame, then the controls on three tab pages, then the menu
 * connections; the Open event sets the shared version text and starts the update thread and its
 * timer. Opening a file from the menu or the toolbar ends in the same routine. The folder lists
 * fill and empty their rows as folders open and close, and share one remembered cell that their
 * context menus copy. The destructor stops the thread before anything it uses goes away.
 */
#include "app/hoofdscherm.h"

#include "app/app.h"
#include "app/declaraties.h"
#include "app/mainmenubar.h"
#include "app/toolbar1.h"
#include "platform/canvas.h"
#include "platform/captionlabel.h"
#include "platform/fittext.h"
#include "platform/listbox.h"
#include "platform/seams.h"
#include "presentation/functies.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

// The size of the area below the toolbar. The rectangles given to placeAt() in this code are
// measured in this area, also for controls that sit on a tab page.
constexpr int kContentWidth = 1026;
constexpr int kContentHeight = 768;

enum class FontKind { System, SystemBold, Arial14Bold };

QFont fontOf(FontKind kind)
{
    // A default QFont is the application's font, so the two system kinds follow whatever family
    // App has chosen.
    QFont font;
    if (kind == FontKind::Arial14Bold) {
        // Sizes are the design's pixels (the design counts a point as a pixel).
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(14);
    }
    // Both SystemBold and Arial14Bold come out bold; System is the exception.
    font.setBold(kind != FontKind::System);
    return font;
}

// A one-line label that shows its text as plain text, never as markup.
template <class Label = QLabel>
Label *makeLabel(QWidget *parent, const char *name, const QString &text, FontKind font, Qt::Alignment alignment)
{
    // Label can be any QLabel type that is constructed from a parent alone, which lets the amounts
    // and the caption use their own label classes with the same set-up.
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(fontOf(font));
    // Callers give just the horizontal side; vertical centring is added here for each label.
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setText(text);
    return label;
}

// Whether a list has folders that open and close, or plain rows.
enum class Rows { InFolders, Flat };

platform::ListBox *makeList(QWidget *parent, const char *name, Rows rows, bool horizontalScroll)
{
    auto *list = new platform::ListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(rows == Rows::InFolders); // flat lists need no indicator column
    list->setHorizontalScrollBarPolicy(horizontalScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

// The design's texts fit their fixed boxes in the font the platform gives:
// a font too wide for one of a kind is made smaller for all of that kind.
void fitDesignTexts(Hoofdscherm *w)
{
    // The headings form one group, so a single one that is too wide makes the whole group smaller
    // and they keep looking alike. The labels of the amounts, the footer and the button are each
    // fitted apart from it.
    platform::fitTexts({w->LBafbeelding(), w->Label2(), w->Label3(), w->Label4(), w->Label5(), w->LBdetails()});
    platform::fitTexts({w->LBexcl(), w->LBincl()});
    platform::fitTexts({w->LBmidden()});
    platform::fitTexts({w->PBpdfopslaan()});
}

} // namespace

Hoofdscherm::Hoofdscherm()
    : platform::Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Hoofdscherm"));
    // The order matters: Layout() creates the frame and m_content, which CreateControls() uses as
    // layout and parent.
    Layout();
    CreateControls();
    AddMenuHandlers();
}

Hoofdscherm::~Hoofdscherm()
{
    // Must come first. The thread's function runs on this object, and Qt aborts the program when a
    // QThread is destroyed while it still runs.
    stopUpdateThread();
    // The menu bar is the application's and outlives the window; it is
    // released at exit.
    if (QMenuBar *bar = ::MainMenuBar()) {
        // The bar is taken out of the layout and then loses its parent; otherwise the window would
        // delete it along with its other children.
        layout()->setMenuBar(nullptr);
        bar->hide();
        bar->setParent(nullptr);
    }
}

void Hoofdscherm::Layout()
{
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    // The window takes the size its layout asks for, menu bar, toolbar and content together, and
    // the user cannot change it.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->setMenuBar(::MainMenuBar());

    setWindowTitle(QStringLiteral("Kestrila 0.1"));
    setMinimumSize(64, 64);

    // Not yet in the frame: _CreateControls0() adds it after the toolbar, so that it comes out
    // below it.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setFixedSize(kContentWidth, kContentHeight);
}

void Hoofdscherm::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    // The tab order and the text fitting work on finished widgets, so they follow the creation of
    // the controls.
    setTabOrders();
    fitDesignTexts(this);
}

void Hoofdscherm::_CreateControls0()
{
    using platform::FittingLabel;
    using platform::placeAt;
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;

    m_TabPmain = new QTabWidget(m_content);
    m_TabPmain->setObjectName(QStringLiteral("TabPmain"));
    const char *pageTitles[3] = {"Factuur basis", "Factuurregels", "Afbeelding"};
    for (int i = 0; i < 3; ++i) {
        // Made without a parent, because addTab() takes the page over. The object names count from
        // 1: TabPmainPage1 to TabPmainPage3.
        m_pages[i] = new QWidget;
        m_pages[i]->setObjectName(QStringLiteral("TabPmainPage%1").arg(i + 1));
        m_TabPmain->addTab(m_pages[i], QString::fromLatin1(pageTitles[i]));
    }
    m_TabPmain->setCurrentIndex(0);
    m_TabPmain->setGeometry(12, 50, 1006, 667);
    QWidget *page1 = m_pages[0], *page2 = m_pages[1], *page3 = m_pages[2];

    // The controls are children of a page but are placed relative to m_content, so positions on
    // different pages share one set of coordinates. Changing a parent does not call for new
    // numbers.
    m_LBafbeelding = makeLabel(page1, "LBafbeelding", QStringLiteral("Resume:"), FontKind::SystemBold, left);
    placeAt(m_LBafbeelding, m_content, {528, 409, 121, 20});
    m_Label2 = makeLabel(page1, "Label2", QStringLiteral("Leverancier:"), FontKind::SystemBold, left);
    placeAt(m_Label2, m_content, {22, 88, 100, 20});

    m_ListBleverancier = makeList(page1, "ListBleverancier", Rows::InFolders, true);
    placeAt(m_ListBleverancier, m_content, {22, 120, 473, 267});
    connect(m_ListBleverancier, &platform::ListBox::collapseRowRequested, this,
            &Hoofdscherm::ListBleverancier_CollapseRow);
    // The direct connection makes the handler run inside the emit, so the handler has finished,
    // and with it the call that supplies the folder's rows, when the list goes on after its
    // signal.
    connect(m_ListBleverancier, &platform::ListBox::expandRowRequested, this,
            &Hoofdscherm::ListBleverancier_ExpandRow, Qt::DirectConnection);
    connect(m_ListBleverancier, &platform::ListBox::rowDoubleClicked, this,
            &Hoofdscherm::ListBleverancier_DoubleClick);
    // The position comes in screen coordinates. runContextMenu() tells the lists apart by their
    // pointer, so a list connected here also needs a branch there.
    connect(m_ListBleverancier, &platform::ListBox::contextMenuRequested, this,
            [this](const QPoint &at) { runContextMenu(m_ListBleverancier, at); });
    // The handler's last two parameters are unused; the zeros merely fill them.
    connect(m_ListBleverancier, &platform::ListBox::cellClicked, this,
            [this](int row, int column) { ListBleverancier_CellClick(row, column, 0, 0); });

    m_ListAfnemer = makeList(page1, "ListAfnemer", Rows::InFolders, true);
    placeAt(m_ListAfnemer, m_content, {22, 441, 473, 268});
    connect(m_ListAfnemer, &platform::ListBox::collapseRowRequested, this, &Hoofdscherm::ListAfnemer_CollapseRow);
    connect(m_ListAfnemer, &platform::ListBox::expandRowRequested, this, &Hoofdscherm::ListAfnemer_ExpandRow,
            Qt::DirectConnection);
    connect(m_ListAfnemer, &platform::ListBox::rowDoubleClicked, this, &Hoofdscherm::ListAfnemer_DoubleClick);
    connect(m_ListAfnemer, &platform::ListBox::contextMenuRequested, this,
            [this](const QPoint &at) { runContextMenu(m_ListAfnemer, at); });
    connect(m_ListAfnemer, &platform::ListBox::cellClicked, this,
            [this](int row, int column) { ListAfnemer_CellClick(row, column, 0, 0); });

    m_Label3 = makeLabel(page1, "Label3", QStringLiteral("Afnemer:"), FontKind::SystemBold, left);
    placeAt(m_Label3, m_content, {22, 409, 100, 20});

    m_ListBfactuurgegevens = makeList(page1, "ListBfactuurgegevens", Rows::InFolders, true);
    placeAt(m_ListBfactuurgegevens, m_content, {528, 120, 473, 267});
    connect(m_ListBfactuurgegevens, &platform::ListBox::collapseRowRequested, this,
            &Hoofdscherm::ListBfactuurgegevens_CollapseRow);
    connect(m_ListBfactuurgegevens, &platform::ListBox::expandRowRequested, this,
            &Hoofdscherm::ListBfactuurgegevens_ExpandRow, Qt::DirectConnection);
    connect(m_ListBfactuurgegevens, &platform::ListBox::rowDoubleClicked, this,
            &Hoofdscherm::ListBfactuurgegevens_DoubleClick);
    connect(m_ListBfactuurgegevens, &platform::ListBox::cellClicked, this,
            [this](int row, int column) { ListBfactuurgegevens_CellClick(row, column, 0, 0); });
    connect(m_ListBfactuurgegevens, &platform::ListBox::contextMenuRequested, this,
            [this](const QPoint &at) { runContextMenu(m_ListBfactuurgegevens, at); });

    m_Label4 = makeLabel(page1, "Label4", QStringLiteral("Factuurgegevens:"), FontKind::SystemBold, left);
    placeAt(m_Label4, m_content, {528, 88, 100, 20});

    // This list is flat, so it has no connections for opening and closing folders.
    m_ListBFactuurregels = makeList(page2, "ListBFactuurregels", Rows::Flat, true);
    placeAt(m_ListBFactuurregels, m_content, {32, 118, 959, 294});
    connect(m_ListBFactuurregels, &platform::ListBox::cellClicked, this,
            [this](int row, int column) { ListBFactuurregels_CellClick(row, column, 0, 0); });
    connect(m_ListBFactuurregels, &platform::ListBox::contextMenuRequested, this,
            [this](const QPoint &at) { runContextMenu(m_ListBFactuurregels, at); });

    m_Label5 = makeLabel(page2, "Label5", QStringLiteral("Factuurregels:"), FontKind::SystemBold, left);
    placeAt(m_Label5, m_content, {32, 88, 100, 20});

    // Stands where an embedded document viewer once stood; nothing uses it.
    m_PDFview1 = new QWidget(page3);
    m_PDFview1->setObjectName(QStringLiteral("PDFview1"));
    placeAt(m_PDFview1, m_content, {56, 95, 558, 602});

    m_LBexcl = makeLabel(page1, "LBexcl", QStringLiteral("Bedrag exclusief BTW:"), FontKind::Arial14Bold, left);
    placeAt(m_LBexcl, m_content, {528, 448, 251, 23});
    // The amounts and VAT lines show whole however long: a text too wide for
    // its label takes a smaller size.
    m_LBexcldata = makeLabel<FittingLabel>(page1, "LBexcldata", QStringLiteral("0,00"), FontKind::Arial14Bold, right);
    placeAt(m_LBexcldata, m_content, {824, 448, 177, 23});
    for (int i = 0; i < 4; ++i) {
        // The four VAT lines are 35 pixels apart, at 483, 518, 553 and 588. The last one ends at
        // 611, above the total at 677.
        const int top = 483 + 35 * i;
        // Gives the names LBbtw1 to LBbtw4, and LBbtw1data and so on for the amounts. The pointer
        // from constData() needs to last just for the call, since makeLabel() turns the name into
        // a QString.
        const QByteArray name = "LBbtw" + QByteArray::number(i + 1);
        m_LBbtw[i] = makeLabel<FittingLabel>(page1, name.constData(), QString(), FontKind::Arial14Bold, left);
        placeAt(m_LBbtw[i], m_content, {528, top, 270, 23});
        m_LBbtwdata[i] =
            makeLabel<FittingLabel>(page1, (name + "data").constData(), QString(), FontKind::Arial14Bold, right);
        placeAt(m_LBbtwdata[i], m_content, {824, top, 177, 23});
    }
    m_LBincl = makeLabel(page1, "LBincl", QStringLiteral("Bedrag inclusief BTW:"), FontKind::Arial14Bold, left);
    placeAt(m_LBincl, m_content, {528, 677, 251, 23});
    m_LBincldata = makeLabel<FittingLabel>(page1, "LBincldata", QStringLiteral("0,00"), FontKind::Arial14Bold, right);
    placeAt(m_LBincldata, m_content, {821, 677, 177, 23});

    m_LBdetails = makeLabel(page2, "LBdetails", QStringLiteral("Details:"), FontKind::SystemBold, left);
    placeAt(m_LBdetails, m_content, {32, 424, 100, 20});

    // Has no context menu and remembers no clicked cell; a double click is the one thing it
    // reports.
    m_ListItemdetails = makeList(page2, "ListItemdetails", Rows::Flat, false);
    placeAt(m_ListItemdetails, m_content, {32, 449, 473, 259});
    connect(m_ListItemdetails, &platform::ListBox::rowDoubleClicked, this,
            &Hoofdscherm::ListItemdetails_DoubleClick);

    m_CVpdf = new platform::Canvas(page3);
    m_CVpdf->setObjectName(QStringLiteral("CVpdf"));
    placeAt(m_CVpdf, m_content, {42, 95, 558, 622});
    // Hidden until the Open event, which shows it and hides PDFview1, the widget that shares its
    // place on the page.
    m_CVpdf->setVisible(false);

    m_PBpdfopslaan = new QPushButton(QStringLiteral("Afbeelding opslaan als.."), page3);
    m_PBpdfopslaan->setObjectName(QStringLiteral("PBpdfopslaan"));
    m_PBpdfopslaan->setAutoDefault(false);
    m_PBpdfopslaan->setDefault(false);
    // Starts disabled, so a click has no effect until other code enables the button.
    m_PBpdfopslaan->setEnabled(false);
    placeAt(m_PBpdfopslaan, m_content, {686, 134, 208, 30});
    connect(m_PBpdfopslaan, &QPushButton::clicked, this, [this] { PBpdfopslaan_Action(); });

    m_Toolbar11 = new Toolbar1(this);
    m_Toolbar11->setObjectName(QStringLiteral("Toolbar11"));
    connect(m_Toolbar11, &Toolbar1::Action, this, &Hoofdscherm::Toolbar11_Action);
    // The cast holds because Layout() installed a QVBoxLayout on this window. The order of the two
    // addWidget() calls puts the toolbar above the content.
    auto *frame = static_cast<QVBoxLayout *>(layout());
    frame->addWidget(m_Toolbar11);
    frame->addWidget(m_content);

    m_LBmidden = makeLabel(m_content, "LBmidden", QStringLiteral("\u00A9 2026 Morvane"), FontKind::SystemBold,
                           Qt::AlignHCenter);
    // The left edge of 432 is provisional; Schermindeling() centres the label when the window
    // opens.
    placeAt(m_LBmidden, m_content, {432, 748, 200, 20});

    // The invoice number and date stay in view: a long supplier's name gives way.
    m_LBfactuuromschr = makeLabel<platform::CaptionLabel>(m_content, "LBfactuuromschr", QStringLiteral("Untitled"),
                                                          FontKind::Arial14Bold, left);
    placeAt(m_LBfactuuromschr, m_content, {20, 11, 570, 27});
}

void Hoofdscherm::_CreateControls1()
{
    // Created but not started: Event_Open() starts it once the shared values are ready. The
    // function captures this, which is why the destructor has to wait for the thread.
    m_ThreadUpdate = QThread::create([this] { ThreadUpdate_Run(); });
    m_ThreadUpdate->setObjectName(QStringLiteral("ThreadUpdate"));
    m_ThreadUpdate->setParent(this);

    m_TimerUpdate = new QTimer(this);
    m_TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    // Looks for the result once a second and repeats until TimerUpdate_Action() finds the thread
    // finished and stops it. A check that takes 3.5 seconds is therefore noticed at about the
    // fourth tick.
    m_TimerUpdate->setInterval(1000);
    m_TimerUpdate->setSingleShot(false);
    connect(m_TimerUpdate, &QTimer::timeout, this, &Hoofdscherm::TimerUpdate_Action);
}

void Hoofdscherm::setTabOrders()
{
    // Keyboard order within each page, as laid out.
    const QList<QWidget *> page1 = {m_LBafbeelding, m_Label2, m_ListBleverancier, m_ListAfnemer, m_Label3,
                                    m_ListBfactuurgegevens};
    // Starts at 1 because each step links a widget to the one before it: six widgets make five
    // links.
    for (int i = 1; i < page1.size(); ++i)
        setTabOrder(page1[i - 1], page1[i]);
    setTabOrder(m_ListBFactuurregels, m_ListItemdetails);
    setTabOrder(m_TabPmain, m_PBpdfopslaan);
}

void Hoofdscherm::AddMenuHandlers()
{
    // The actions belong to the menu bar, which outlives this window. Passing this as context
    // makes Qt drop the connections when the window goes. The lambdas also discard the handlers'
    // bool results.
    connect(MENUopenUBL(), &QAction::triggered, this, [this] { _MENUopenUBL_Action(); });
    connect(MENUinfo(), &QAction::triggered, this, [this] { _MENUinfo_Action(); });
}

// This and the four lookups below search the menu bar by object name on each call. They return
// null when nothing has that name, so a renamed item must be renamed here too.
QMenu *Hoofdscherm::FileMenu() const
{
    return ::MainMenuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"));
}

QAction *Hoofdscherm::MENUopenUBL() const
{
    return ::MainMenuBar()->findChild<QAction *>(QStringLiteral("MENUopenUBL"));
}

QAction *Hoofdscherm::FileQuit() const
{
    return ::MainMenuBar()->findChild<QAction *>(QStringLiteral("FileQuit"));
}

QMenu *Hoofdscherm::maininfo() const
{
    return ::MainMenuBar()->findChild<QMenu *>(QStringLiteral("maininfo"));
}

QAction *Hoofdscherm::MENUinfo() const
{
    return ::MainMenuBar()->findChild<QAction *>(QStringLiteral("MENUinfo"));
}

// Completes the start of the program once the window opens. From here on, closing the last window
// ends the program.
void Hoofdscherm::Event_Open()
{
    ::App()->setQuitOnLastWindowClosed(true);
    // Must be set before the thread starts, because the check compares the server's version with
    // this text.
    sVersie = QStringLiteral("0.1");
    ::Hoofdscherm()->PDFview1()->setVisible(false);
    ::Hoofdscherm()->CVpdf()->setVisible(true);
    Schermindeling();
    Functies::InitierenBeeld();
    bUpdate = false;
    // The flag is cleared before the thread starts. Cleared later, it could wipe out a result that
    // was already there, and the timer would go on ticking without end. Relaxed order is enough,
    // as no other thread uses the flag yet.
    bUpdateklaar.store(false, std::memory_order_relaxed);
    ::Hoofdscherm()->ThreadUpdate()->start();
    ::Hoofdscherm()->TimerUpdate()->start();
}

// Centres the footer label horizontally. With an area 1026 wide and a label 200 wide, the left
// edge becomes (1026 - 200) / 2 = 413.
void Hoofdscherm::Schermindeling()
{
    const int d = ::Hoofdscherm()->contentArea()->width() - ::Hoofdscherm()->LBmidden()->width();
    const double x = double(d) / 2.0;
    // The rectangle is read and written relative to m_content; just its left edge moves, and the
    // top and the size stay.
    QRect rect = platform::rectIn(::Hoofdscherm()->LBmidden(), m_content);
    rect.moveLeft(platform::toPixels(x));
    platform::placeAt(::Hoofdscherm()->LBmidden(), m_content, rect);
}

// --- Menus, toolbar and the open command ---

bool Hoofdscherm::_MENUopenUBL_Action()
{
    subOPENUBL();
    return true;
}

void Hoofdscherm::Toolbar11_Action(QAction *item)
{
    // Buttons are recognised by object name; a null item or another button does nothing.
    if (item && item->objectName() == QLatin1String("ToolBOpenbestand"))
        subOPENUBL();
}

// The one route to opening an invoice, shared by the menu and the toolbar. The dialog goes through
// the platform seam, and an empty file name ends the command with the shown invoice untouched.
void Hoofdscherm::subOPENUBL()
{
    platform::OpenDialogRequest request;
    request.fileTypeName = QStringLiteral("xml/ubl");
    request.extensions = QStringList{QStringLiteral("xml")};
    request.title = QStringLiteral("Selecteer een UBL invoice");
    const QString file = platform::seams().openFile(this, request);
    if (file.isEmpty())
        return;
    Functies::OpenUBL(file);
}

// --- Folder lists ---

void Hoofdscherm::expandFolder(platform::ListBox *list, int listNumber, int row)
{
    // The tag on the folder's row says which folder it is; a tag that is not a number becomes 0.
    // The last argument, row + 1, is the position directly below the folder.
    const int tag = list->rowTag(row).toInt();
    Functies::RegelsLB(listNumber, tag, row + 1);
}

void Hoofdscherm::collapseFolder(platform::ListBox *list, int row)
{
    // The index n stays put, because each removal moves the rows below up by one. With a folder in
    // row 2, plain rows 3 and 4 and a folder in row 5, row 3 is removed twice; then the next
    // folder stands in row 3 and the loop ends. The row count ends it for the last folder in a
    // list.
    const int n = row + 1;
    while (n != list->rowCount() && !list->isFolder(n))
        list->removeRow(n);
}

// Copies the cell that was last clicked, not the one under the menu. The returned value is false
// on each path, and runContextMenu() ignores it.
bool Hoofdscherm::copyRememberedCell(platform::ListBox *list, QAction *hitItem)
{
    if (iMemRow <= -1)
        return false;
    // The item is recognised by its text, so this must stay equal to the text in addCopyItem().
    if (!hitItem || hitItem->text() != QLatin1String("Naar klembord"))
        return false;
    // The remembered position is shared by several lists and may lie outside this one, for
    // instance after a folder was closed. The separate flag tells a missing cell from an empty
    // one, which is still copied.
    bool exists = false;
    const QString text = list->cell(iMemRow, iMemColumn, &exists);
    if (!exists)
        return false; // the remembered cell is not in this list
    platform::seams().setClipboardText(text);
    return false;
}

// Shows the context menu for a list and carries out the choice. The list decides which pair of
// methods is used: one fills the menu, the other handles the chosen item.
void Hoofdscherm::runContextMenu(platform::ListBox *list, const QPoint &globalPos)
{
    // The menu lives just for this call, and its items are its children. The chosen action must
    // therefore be handled before the method returns.
    QMenu menu(list);
    const QPoint at = list->mapFromGlobal(globalPos);
    bool (Hoofdscherm::*build)(QMenu *, int, int) = nullptr;
    bool (Hoofdscherm::*act)(QAction *) = nullptr;
    if (list == m_ListBleverancier) {
        build = &Hoofdscherm::ListBleverancier_ConstructContextualMenu;
        act = &Hoofdscherm::ListBleverancier_ContextualMenuAction;
    } else if (list == m_ListAfnemer) {
        build = &Hoofdscherm::ListAfnemer_ConstructContextualMenu;
        act = &Hoofdscherm::ListAfnemer_ContextualMenuAction;
    } else if (list == m_ListBfactuurgegevens) {
        build = &Hoofdscherm::ListBfactuurgegevens_ConstructContextualMenu;
        act = &Hoofdscherm::ListBfactuurgegevens_ContextualMenuAction;
    } else if (list == m_ListBFactuurregels) {
        build = &Hoofdscherm::ListBFactuurregels_ConstructContextualMenu;
        act = &Hoofdscherm::ListBFactuurregels_ContextualMenuAction;
    } else {
        // A list without its own pair of methods gets no menu; going on would call through a null
        // pointer.
        return;
    }
    (this->*build)(&menu, at.x(), at.y());
    // A null result means that the menu was closed without a choice.
    if (QAction *chosen = platform::seams().execMenu(&menu, globalPos))
        (this->*act)(chosen);
}

static bool addCopyItem(QMenu *base)
{
    // The menu is the item's parent and deletes it.
    auto *item = new QAction(QStringLiteral("Naar klembord"), base);
    base->addAction(item);
    return false;
}

void Hoofdscherm::ListBleverancier_CollapseRow(int row) { collapseFolder(m_ListBleverancier, row); }
// The number tells RegelsLB() which list to fill: 1 here, 2 for ListAfnemer and 3 for
// ListBfactuurgegevens. A wrong number would pair this list's row with another list.
void Hoofdscherm::ListBleverancier_ExpandRow(int row) { expandFolder(m_ListBleverancier, 1, row); }
bool Hoofdscherm::ListBleverancier_ConstructContextualMenu(QMenu *base, int, int) { return addCopyItem(base); }
bool Hoofdscherm::ListBleverancier_ContextualMenuAction(QAction *hitItem)
{
    return copyRememberedCell(m_ListBleverancier, hitItem);
}
bool Hoofdscherm::ListBleverancier_CellClick(int row, int column, int, int)
{
    // The position goes into globals that the other folder lists write as well, so the latest
    // click replaces the earlier one, whichever list it was in.
    iMemRow = row;
    iMemColumn = column;
    return false;
}

void Hoofdscherm::ListAfnemer_CollapseRow(int row) { collapseFolder(m_ListAfnemer, row); }
void Hoofdscherm::ListAfnemer_ExpandRow(int row) { expandFolder(m_ListAfnemer, 2, row); }
bool Hoofdscherm::ListAfnemer_ConstructContextualMenu(QMenu *base, int, int) { return addCopyItem(base); }
bool Hoofdscherm::ListAfnemer_CellClick(int row, int column, int, int)
{
    iMemRow = row;
    iMemColumn = column;
    return false;
}
bool Hoofdscherm::ListAfnemer_ContextualMenuAction(QAction *hitItem)
{
    return copyRememberedCell(m_ListAfnemer, hitItem);
}

void Hoofdscherm::ListBfactuurgegevens_CollapseRow(int row) { collapseFolder(m_ListBfactuurgegevens, row); }
void Hoofdscherm::ListBfactuurgegevens_ExpandRow(int row) { expandFolder(m_ListBfactuurgegevens, 3, row); }
bool Hoofdscherm::ListBfactuurgegevens_CellClick(int row, int column, int, int)
{
    iMemRow = row;
    iMemColumn = column;
    return false;
}
bool Hoofdscherm::ListBfactuurgegevens_ConstructContextualMenu(QMenu *base, int, int) { return addCopyItem(base); }
bool Hoofdscherm::ListBfactuurgegevens_ContextualMenuAction(QAction *hitItem)
{
    return copyRememberedCell(m_ListBfactuurgegevens, hitItem);
}

// --- Update check plumbing; the check itself lives with the About window ---

void Hoofdscherm::stopUpdateThread()
{
    // The pointer is still null if the controls were never created; then there is nothing to stop.
    if (!m_ThreadUpdate)
        return;
    // The timer stops first, so no tick handles a result while the window is going away. The abort
    // comes before the wait, because it cancels a pending fetch; without it, closing could hang
    // until the fetch's time-out. Waiting for a thread that never started returns at once.
    m_TimerUpdate->stop();
    Functies::AbortUpdateCheck();
    m_ThreadUpdate->wait();
}

} // namespace ui

// Gives the one main window. Code inside namespace ui writes ::Hoofdscherm() to reach this
// function, since the plain name there means the class.
ui::Hoofdscherm *Hoofdscherm()
{
    return platform::singleInstance<ui::Hoofdscherm>();
}
