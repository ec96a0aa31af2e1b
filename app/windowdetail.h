#pragma once

#include "platform/window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ui {

// The detail window: one field's label above its value, which can be read
// whole, edited and copied to the clipboard. Shown modally.
class WindowDetail : public platform::Window
{
    Q_OBJECT
public:
    WindowDetail();

    QPlainTextEdit *TAdetail() const { return m_TAdetail; }
    QPushButton *PBOK() const { return m_PBOK; }
    QLabel *LBveld() const { return m_LBveld; }
    QToolButton *BevButklembord() const { return m_BevButklembord; }

    void PBOK_Action();
    void BevButklembord_Action();

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QPlainTextEdit *m_TAdetail = nullptr;
    QPushButton *m_PBOK = nullptr;
    QLabel *m_LBveld = nullptr;
    QToolButton *m_BevButklembord = nullptr;
};

} // namespace ui

// The open detail window, or a new one with empty texts.
ui::WindowDetail *WindowDetail();
