#pragma once

#include "platform/captionlabel.h"
#include "platform/fittext.h"
#include "platform/window.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QThread;
class QTimer;

namespace platform {
class Canvas;
class ListBox;
} // namespace platform

namespace ui {

class Toolbar1;

// The main window: menu bar, toolbar, and a fixed 1026 x 768 content area
// holding the tab panel with its three pages, the caption and the footer.
// Every control stands at fixed coordinates of the content area.
class Hoofdscherm : public platform::Window
{
    Q_OBJECT
public:
    Hoofdscherm();
    ~Hoofdscherm() override;

    // The content area; control positions are given in its coordinates.
    QWidget *contentArea() const { return m_content; }

    // Controls, in creation order.
    QTabWidget *TabPmain() const { return m_TabPmain; }
    QLabel *LBafbeelding() const { return m_LBafbeelding; }
    QLabel *Label2() const { return m_Label2; }
    platform::ListBox *ListBleverancier() const { return m_ListBleverancier; }
    platform::ListBox *ListAfnemer() const { return m_ListAfnemer; }
    QLabel *Label3() const { return m_Label3; }
    platform::ListBox *ListBfactuurgegevens() const { return m_ListBfactuurgegevens; }
    QLabel *Label4() const { return m_Label4; }
    platform::ListBox *ListBFactuurregels() const { return m_ListBFactuurregels; }
    QLabel *Label5() const { return m_Label5; }
    QWidget *PDFview1() const { return m_PDFview1; }
    QLabel *LBexcl() const { return m_LBexcl; }
    platform::FittingLabel *LBexcldata() const { return m_LBexcldata; }
    platform::FittingLabel *LBbtw1() const { return m_LBbtw[0]; }
    platform::FittingLabel *LBbtw1data() const { return m_LBbtwdata[0]; }
    platform::FittingLabel *LBbtw2() const { return m_LBbtw[1]; }
    platform::FittingLabel *LBbtw2data() const { return m_LBbtwdata[1]; }
    platform::FittingLabel *LBbtw3() const { return m_LBbtw[2]; }
    platform::FittingLabel *LBbtw3data() const { return m_LBbtwdata[2]; }
    platform::FittingLabel *LBbtw4() const { return m_LBbtw[3]; }
    platform::FittingLabel *LBbtw4data() const { return m_LBbtwdata[3]; }
    QLabel *LBincl() const { return m_LBincl; }
    platform::FittingLabel *LBincldata() const { return m_LBincldata; }
    QLabel *LBdetails() const { return m_LBdetails; }
    platform::ListBox *ListItemdetails() const { return m_ListItemdetails; }
    platform::Canvas *CVpdf() const { return m_CVpdf; }
    QPushButton *PBpdfopslaan() const { return m_PBpdfopslaan; }
    Toolbar1 *Toolbar11() const { return m_Toolbar11; }
    QLabel *LBmidden() const { return m_LBmidden; }
    platform::CaptionLabel *LBfactuuromschr() const { return m_LBfactuuromschr; }
    QThread *ThreadUpdate() const { return m_ThreadUpdate; }
    QTimer *TimerUpdate() const { return m_TimerUpdate; }

    // The VAT breakdown labels by index 0..3 (text label, amount label).
    platform::FittingLabel *LBbtw(int index) const { return m_LBbtw[index]; }
    platform::FittingLabel *LBbtwdata(int index) const { return m_LBbtwdata[index]; }

    // Menu items, found by name in the window's menu bar.
    QMenu *FileMenu() const;
    QAction *MENUopenUBL() const;
    QAction *FileQuit() const;
    QMenu *maininfo() const;
    QAction *MENUinfo() const;

    // The open command: asks for a UBL file and loads it.
    void subOPENUBL();
    // Centres the footer label in the window.
    void Schermindeling();

    // Event handlers, bound to the controls' events.
    void ListBleverancier_CollapseRow(int row);
    void ListBleverancier_ExpandRow(int row);
    void ListBleverancier_DoubleClick(int row);
    bool ListBleverancier_ConstructContextualMenu(QMenu *base, int x, int y);
    bool ListBleverancier_ContextualMenuAction(QAction *hitItem);
    bool ListBleverancier_CellClick(int row, int column, int x, int y);
    void ListAfnemer_CollapseRow(int row);
    void ListAfnemer_ExpandRow(int row);
    void ListAfnemer_DoubleClick(int row);
    bool ListAfnemer_ConstructContextualMenu(QMenu *base, int x, int y);
    bool ListAfnemer_CellClick(int row, int column, int x, int y);
    bool ListAfnemer_ContextualMenuAction(QAction *hitItem);
    void ListBfactuurgegevens_CollapseRow(int row);
    void ListBfactuurgegevens_ExpandRow(int row);
    void ListBfactuurgegevens_DoubleClick(int row);
    bool ListBfactuurgegevens_CellClick(int row, int column, int x, int y);
    bool ListBfactuurgegevens_ConstructContextualMenu(QMenu *base, int x, int y);
    bool ListBfactuurgegevens_ContextualMenuAction(QAction *hitItem);
    bool ListBFactuurregels_CellClick(int row, int column, int x, int y);
    bool ListBFactuurregels_ConstructContextualMenu(QMenu *base, int x, int y);
    bool ListBFactuurregels_ContextualMenuAction(QAction *hitItem);
    void ListItemdetails_DoubleClick(int row);
    void PBpdfopslaan_Action();
    void Toolbar11_Action(QAction *item);
    void ThreadUpdate_Run();
    void TimerUpdate_Action();

    bool _MENUopenUBL_Action();
    bool _MENUinfo_Action();

protected:
    void Event_Open() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void AddMenuHandlers();
    void setTabOrders();

    // The shared parts of the three folder lists' handlers.
    void collapseFolder(platform::ListBox *list, int row);
    void expandFolder(platform::ListBox *list, int listNumber, int row);
    void openDetailOfFolderRow(platform::ListBox *list, int row);
    bool copyRememberedCell(platform::ListBox *list, QAction *hitItem);
    // Builds the one-item context menu and runs it; the chosen item goes to
    // the list's menu-action handler.
    void runContextMenu(platform::ListBox *list, const QPoint &globalPos);
    // Stops the update check (aborting a pending request) and waits for it.
    void stopUpdateThread();

    QWidget *m_content = nullptr;
    QWidget *m_pages[3] = {};
    QTabWidget *m_TabPmain = nullptr;
    QLabel *m_LBafbeelding = nullptr;
    QLabel *m_Label2 = nullptr;
    platform::ListBox *m_ListBleverancier = nullptr;
    platform::ListBox *m_ListAfnemer = nullptr;
    QLabel *m_Label3 = nullptr;
    platform::ListBox *m_ListBfactuurgegevens = nullptr;
    QLabel *m_Label4 = nullptr;
    platform::ListBox *m_ListBFactuurregels = nullptr;
    QLabel *m_Label5 = nullptr;
    QWidget *m_PDFview1 = nullptr;
    QLabel *m_LBexcl = nullptr;
    platform::FittingLabel *m_LBexcldata = nullptr;
    platform::FittingLabel *m_LBbtw[4] = {};
    platform::FittingLabel *m_LBbtwdata[4] = {};
    QLabel *m_LBincl = nullptr;
    platform::FittingLabel *m_LBincldata = nullptr;
    QLabel *m_LBdetails = nullptr;
    platform::ListBox *m_ListItemdetails = nullptr;
    platform::Canvas *m_CVpdf = nullptr;
    QPushButton *m_PBpdfopslaan = nullptr;
    Toolbar1 *m_Toolbar11 = nullptr;
    QLabel *m_LBmidden = nullptr;
    platform::CaptionLabel *m_LBfactuuromschr = nullptr;
    QThread *m_ThreadUpdate = nullptr;
    QTimer *m_TimerUpdate = nullptr;
};

} // namespace ui

// The open main window, or a new one when none is open.
ui::Hoofdscherm *Hoofdscherm();
