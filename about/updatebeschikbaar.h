#pragma once

#include "platform/window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// The notice of a newer version: a heading, the notice text the server
// sent (shown as plain text), a button that opens the product page and one
// that closes the window. 486 x 329, resizable; the controls stay put.
class Updatebeschikbaar : public platform::Window
{
    Q_OBJECT
public:
    Updatebeschikbaar();

    QLabel *Label1() const { return m_Label1; }
    QPushButton *Button1() const { return m_Button1; }
    QPushButton *Button2() const { return m_Button2; }
    QPlainTextEdit *TAupdate() const { return m_TAupdate; }

    // "Ga naar website": opens the product page; the window stays.
    void Button1_Action();
    // "Annuleren": closes the window.
    void Button2_Action();

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QLabel *m_Label1 = nullptr;
    QPushButton *m_Button1 = nullptr;
    QPushButton *m_Button2 = nullptr;
    QPlainTextEdit *m_TAupdate = nullptr;
};

} // namespace ui

// The open notice window, or a new one with an empty text.
ui::Updatebeschikbaar *Updatebeschikbaar();
