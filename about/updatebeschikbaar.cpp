/*
 * Builds the window that announces a newer version and carries out its two buttons. The
 * constructor sets the size limits and creates the controls at fixed coordinates, with the notice
 * field left empty. The main window's update timer fills that field and then shows the window, so
 * the text must be set from outside. One button opens the product page and leaves the window open;
 * the other closes it.
 */
#include "about/updatebeschikbaar.h"

#include "about/settings.h"
#include "app/mainmenubar.h"
#include "platform/fittext.h"
#include "platform/textarea.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

namespace {

// The button belongs to its parent widget; callers connect its clicked signal themselves.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QRect &rect)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(rect);
    return button;
}

} // namespace

Updatebeschikbaar::Updatebeschikbaar()
    : platform::Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Updatebeschikbaar"));
    Layout();
    CreateControls();
    addQuitShortcut(this);
}

void Updatebeschikbaar::Layout()
{
    setWindowTitle(QStringLiteral("Nieuwe versie"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The starting size only; the limits above let the user resize the window afterwards.
    resize(486, 329);
}

void Updatebeschikbaar::CreateControls()
{
    _CreateControls0();
}

void Updatebeschikbaar::_CreateControls0()
{
    // Controls sit at fixed places; resizing the window moves none of them.
    m_Label1 = new QLabel(this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setTextFormat(Qt::PlainText);
    m_Label1->setText(QStringLiteral("Een nieuwe versie van Kestrila is beschikbaar!"));
    m_Label1->setWordWrap(true);
    m_Label1->setAlignment(Qt::AlignCenter);
    m_Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    m_Label1->setAutoFillBackground(true);
    QFont bold = m_Label1->font();
    bold.setBold(true);
    m_Label1->setFont(bold);
    QPalette labelPalette = m_Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    m_Label1->setPalette(labelPalette);
    m_Label1->setGeometry(20, 20, 419, 30);

    m_Button1 = makeButton(this, "Button1", QStringLiteral("Ga naar website"), {141, 241, 203, 32});
    connect(m_Button1, &QPushButton::clicked, this, [this] { Button1_Action(); });

    m_Button2 = makeButton(this, "Button2", QStringLiteral("Annuleren"), {141, 277, 203, 32});
    connect(m_Button2, &QPushButton::clicked, this, [this] { Button2_Action(); });

    // The notice comes from the network: it is shown as plain text only.
    m_TAupdate = new QPlainTextEdit(this);
    m_TAupdate->setObjectName(QStringLiteral("TAupdate"));
    m_TAupdate->setGeometry(33, 55, 418, 164);
    m_TAupdate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_TAupdate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrapping at the field's width goes together with the hidden horizontal scroll bar: without
    // it, the end of a long line would be out of sight.
    m_TAupdate->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus on instead of typing a tab character, so the keyboard can leave the
    // field.
    m_TAupdate->setTabChangesFocus(true);
    QPalette areaPalette = m_TAupdate->palette();
    areaPalette.setColor(QPalette::Base, Qt::white);
    areaPalette.setColor(QPalette::Text, Qt::black);
    m_TAupdate->setPalette(areaPalette);
    platform::hideSelectionWithoutFocus(m_TAupdate); // after the colours it keeps

    // The chain runs from the website button to the cancel button and then to the text. The calls
    // come after the creation of the widgets they join.
    setTabOrder(m_Button1, m_Button2);
    setTabOrder(m_Button2, m_TAupdate);

    // The texts fit their fixed boxes in the font the platform gives; the
    // two buttons keep one size.
    platform::fitTexts({m_Label1});
    platform::fitTexts({m_Button1, m_Button2});
}

void Updatebeschikbaar::Button1_Action()
{
    QDesktopServices::openUrl(Settings::productPageUrl());
}

void Updatebeschikbaar::Button2_Action()
{
    close();
}

} // namespace ui

// The update timer calls this twice in a row, once to set the text and once to show the window,
// and relies on getting the same instance both times.
ui::Updatebeschikbaar *Updatebeschikbaar()
{
    return platform::singleInstance<ui::Updatebeschikbaar>();
}
