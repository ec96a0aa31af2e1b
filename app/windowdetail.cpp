/*
 * Builds a small dialog with one text under a label, and copies that text to the clipboard. The
 * constructor sets up the window first, then creates the controls as its children, so Qt deletes
 * them with it. Button clicks reach the action methods through lambdas. Label and text start empty
 * and are filled through the accessors.
 */
#include "app/windowdetail.h"

#include "app/pictures.h"
#include "platform/fittext.h"
#include "platform/seams.h"
#include "platform/textarea.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace ui {

WindowDetail::WindowDetail()
    : platform::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WindowDetail"));
    Layout();
    CreateControls();
}

void WindowDetail::Layout()
{
    setWindowTitle(QStringLiteral("Detail"));
    // The controls stand at absolute coordinates and do not move with the window: the copy button
    // ends at 177 + 46 = 223 of 230.
    setFixedSize(534, 230);
    // Must be set before the window is shown; Qt ignores a change while it is visible.
    setWindowModality(Qt::ApplicationModal);
}

void WindowDetail::CreateControls()
{
    _CreateControls0();
}

void WindowDetail::_CreateControls0()
{
    // The value: plain text, so that whatever the invoice holds shows as written.
    // Long lines wrap; the vertical scroll bar is always there.
    m_TAdetail = new QPlainTextEdit(this);
    m_TAdetail->setObjectName(QStringLiteral("TAdetail"));
    m_TAdetail->setGeometry(11, 47, 510, 118);
    // Tab moves on to OK instead of typing a tab character into the text.
    m_TAdetail->setTabChangesFocus(true);
    m_TAdetail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_TAdetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_TAdetail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette palette = m_TAdetail->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_TAdetail->setPalette(palette);
    platform::hideSelectionWithoutFocus(m_TAdetail);

    m_PBOK = new QPushButton(QStringLiteral("OK"), this);
    m_PBOK->setObjectName(QStringLiteral("PBOK"));
    m_PBOK->setGeometry(237, 188, 80, 22);
    m_PBOK->setAutoDefault(false);
    m_PBOK->setDefault(false);
    connect(m_PBOK, &QPushButton::clicked, this, [this] { PBOK_Action(); });

    m_LBveld = new QLabel(this);
    m_LBveld->setObjectName(QStringLiteral("LBveld"));
    // Otherwise QLabel guesses the format and could render a text with tags as markup.
    m_LBveld->setTextFormat(Qt::PlainText);
    m_LBveld->setGeometry(11, 15, 503, 20);
    m_LBveld->setAutoFillBackground(true);
    QPalette labelPalette = m_LBveld->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    m_LBveld->setPalette(labelPalette);

    m_BevButklembord = new QToolButton(this);
    m_BevButklembord->setObjectName(QStringLiteral("BevButklembord"));
    const QImage paste = Actionseditpasteicon1();
    // Without the picture the button stays blank but still copies.
    if (!paste.isNull())
        m_BevButklembord->setIcon(QIcon(QPixmap::fromImage(paste)));
    m_BevButklembord->setGeometry(11, 177, 47, 46);
    m_BevButklembord->setIconSize(QSize(36, 36));
    m_BevButklembord->setFocusPolicy(Qt::StrongFocus);
    QFont bold = m_BevButklembord->font();
    bold.setBold(true);
    m_BevButklembord->setFont(bold);
    connect(m_BevButklembord, &QToolButton::clicked, this, [this] { BevButklembord_Action(); });

    setTabOrder(m_TAdetail, m_PBOK);
    setTabOrder(m_PBOK, m_BevButklembord);

    platform::fitTexts({m_PBOK}); // its text fits in the font the platform gives
}

// The leading :: is needed, as inside the class the bare name means the class, not the global
// function.
void WindowDetail::PBOK_Action()
{
    ::WindowDetail()->close();
}

void WindowDetail::BevButklembord_Action()
{
    // Takes the whole current text, edits included, whatever is selected.
    platform::seams().setClipboardText(m_TAdetail->toPlainText());
}

} // namespace ui

ui::WindowDetail *WindowDetail()
{
    return platform::singleInstance<ui::WindowDetail>();
}
