/*
 * Builds the About window and computes where its logos and the window itself go. The constructor
 * fixes the window's size and creates the controls at set places; after that, the work is driven
 * by signals and events. Each canvas asks for its picture when it paints, and the picture passes
 * through one shared routine that centres it or shrinks it. The link is an ordinary label: an
 * event filter on the window turns its mouse events into opening the home page and changing the
 * text colour. On opening, the window reads the main window's position on the screen and centres
 * itself over it.
 */
#include "about/info.h"

#include "about/settings.h"
#include "app/hoofdscherm.h"
#include "app/mainmenubar.h"
#include "app/pictures.h"
#include "platform/canvas.h"
#include "platform/fittext.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace ui {

namespace {

constexpr int kWidth = 576;
constexpr int kHeight = 350;

// Changes one role in a copy of the label's palette and sets the copy back, so the label's other
// colours stay as they were. The hover handlers use it too, to switch the link's colour.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps Qt from guessing at markup, so a "<" or "&" in a text would show as it
    // stands.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(text);
    label->setGeometry(rect);
    return label;
}

platform::Canvas *makeCanvas(QWidget *parent, const char *name, const QRect &rect)
{
    auto *canvas = new platform::Canvas(parent);
    canvas->setObjectName(QLatin1String(name));
    canvas->setAutoFillBackground(false); // transparent: the window's white shows
    canvas->setGeometry(rect);
    return canvas;
}

// The maker's site as the link text shows it: the home page without its
// final "/".
QString siteText()
{
    QString site = Settings::homePageUrl().toString();
    // homePageUrl() ends in "/" because it is built from that path; one slash is taken off here,
    // so the full stop that follows in the label comes straight after the address.
    if (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

// The text with a word joiner (U+2060) between every two characters, so
// that a line is never broken inside it: a web address wraps as a whole.
QString withoutBreaks(const QString &text)
{
    QString joined;
    // A text of n units takes at most n - 1 joiners, 2n - 1 in all, so doubling the size is enough
    // to avoid growing the string again.
    joined.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // No joiner goes before the first unit, nor between the two halves of a surrogate pair,
        // which would break one character into two invalid ones. For "ab." the result has five
        // units: a, joiner, b, joiner, full stop.
        if (i > 0 && !text.at(i).isLowSurrogate())
            joined += QChar(0x2060);
        joined += text.at(i);
    }
    return joined;
}

// Draws one logo at the place logoRect() gives for the canvas's present size. A null picture draws
// nothing, which leaves the window's white.
void drawLogo(QPainter &g, const QWidget *canvas, const QImage &picture)
{
    if (picture.isNull())
        return;
    const QRect target = logoRect(canvas->size(), picture.size());
    // An unchanged size means the picture fitted, so it is copied pixel for pixel; smoothing is
    // switched on just for the case where it is scaled.
    if (target.size() == picture.size()) {
        g.drawImage(target.topLeft(), picture);
    } else {
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        g.drawImage(target, picture, picture.rect());
    }
}

} // namespace

// --- FilledRectangle ---

FilledRectangle::FilledRectangle(QWidget *parent) : QWidget(parent)
{
    // Tells Qt not to clear the background before painting. That holds as long as paintEvent()
    // covers the whole widget with an opaque fill, so a translucent fill colour would break it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FilledRectangle::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void FilledRectangle::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void FilledRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws its right and bottom lines at x + width and y + height. Taking one off
    // keeps them inside the widget: for the 576 x 53 banner the lines fall in column 575 and row
    // 52, the last ones.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- Placement ---

QRect logoRect(const QSize &canvas, const QSize &picture)
{
    const int cw = canvas.width();
    const int ch = canvas.height();
    const int pw = picture.width();
    const int ph = picture.height();
    // Both sides must fit; an exact fit counts as fitting. A small picture is never enlarged.
    if (pw <= cw && ph <= ch) {
        const int x = platform::toPixels(double(cw - pw) / 2.0);
        const int y = platform::toPixels(double(ch - ph) / 2.0);
        return QRect(x, y, pw, ph);
    }
    const double rx = double(cw) / double(pw);
    const double ry = double(ch) / double(ph);
    // The smaller ratio makes both sides fit and keeps the proportions. A 196 x 100 picture on a
    // 98 x 79 canvas gives ratios 0.5 and 0.79; with 0.5 it becomes 98 x 50, at x 0 and y 14.5
    // before toPixels().
    const double f = std::min(rx, ry);
    const int x = platform::toPixels((double(cw) - f * double(pw)) / 2.0);
    const int y = platform::toPixels((double(ch) - f * double(ph)) / 2.0);
    const int w = platform::toPixels(f * double(pw));
    const int h = platform::toPixels(f * double(ph));
    return QRect(x, y, w, h);
}

QPoint centredOver(const QRect &mainArea, const QSize &windowSize)
{
    // The halving is done in double, so half pixels survive until toPixels(). For an area that
    // starts at 100 and is 1026 wide, a 576 wide window goes to 100 + 450 / 2 = 325. A window
    // wider than the area sticks out equally on both sides.
    const double left = double(mainArea.left()) + double(mainArea.width() - windowSize.width()) / 2.0;
    const double top = double(mainArea.top()) + double(mainArea.height() - windowSize.height()) / 2.0;
    return QPoint(platform::toPixels(left), platform::toPixels(top));
}

// --- info ---

info::info()
    : platform::Window(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("info"));
    // A floating window, yet one of the program's windows: the program runs
    // on while it is open.
    setAttribute(Qt::WA_QuitOnClose, true);
    Layout();
    CreateControls();
    addQuitShortcut(this);
}

// The alpha comes to 91, so the red covers a little over a third and the label's background shows
// through the rest.
QColor info::linkHoverColor()
{
    // Red with a transparency of A4 (164 of 255): alpha 255 - 164.
    return QColor(0xFF, 0x00, 0x00, 255 - 0xA4);
}

void info::Layout()
{
    setWindowTitle(QStringLiteral("Kestrila ") + Settings::version());
    // The controls have absolute positions and no layout, so a window of another size would cut
    // them off or leave a gap.
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Set before the controls exist; child widgets inherit this role, so the labels that fill
    // their own background turn white as well.
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void info::CreateControls()
{
    _CreateControls0();
}

void info::_CreateControls0()
{
    // The banner takes rows 0 to 52. The canvas below starts at 53 and is 297 high, which ends
    // exactly at the window's height of 350.
    m_Rectangle1 = new FilledRectangle(this);
    m_Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    m_Rectangle1->setFillColor(QColor(0xC0, 0x00, 0x00));
    m_Rectangle1->setBorderColor(Qt::black);
    m_Rectangle1->setGeometry(0, 0, kWidth, 53);

    // The banner's text lies on the rectangle, as its child.
    m_Label1 = makeLabel(m_Rectangle1, "Label1", QStringLiteral("Kestrila ") + Settings::version(), {11, 7, 565, 36});
    QFont banner = m_Label1->font();
    banner.setPixelSize(25);
    banner.setBold(true);
    m_Label1->setFont(banner);
    m_Label1->setAlignment(Qt::AlignCenter);
    m_Label1->setAutoFillBackground(false);
    setTextColor(m_Label1, QColor(0xFF, 0xFF, 0x80));

    m_Canvas1 = makeCanvas(this, "Canvas1", {0, 53, 289, 297});
    connect(m_Canvas1, &platform::Canvas::paint, this, [this](QPainter &g) { Canvas1_Paint(g); });

    m_OKknop = new QPushButton(QStringLiteral("OK"), this);
    m_OKknop->setObjectName(QStringLiteral("OKknop"));
    m_OKknop->setAutoDefault(false);
    m_OKknop->setDefault(false);
    m_OKknop->setGeometry(357, 310, 152, 22);
    connect(m_OKknop, &QPushButton::clicked, this, [this] { OKknop_Action(); });

    // The full stop goes through withoutBreaks() together with the address, so it cannot end up
    // alone on the next line.
    m_Label2 = makeLabel(this, "Label2",
                         QStringLiteral("Basisopties zijn gratis. Voor meer informatie over de maker en voor "
                                        "andere programma's kijk op ")
                             + withoutBreaks(siteText() + QLatin1Char('.')),
                         {317, 198, 226, 92});
    m_Label2->setWordWrap(true);
    m_Label2->setAlignment(Qt::AlignCenter);
    m_Label2->setAutoFillBackground(true);
    setTextColor(m_Label2, Qt::black);
    m_Label2->setMouseTracking(true); // moves without a button count too
    // QLabel has no signals for these mouse events, so eventFilter() has to catch them before the
    // label does.
    m_Label2->installEventFilter(this);

    m_Canvas2 = makeCanvas(this, "Canvas2", {384, 62, 98, 79});
    connect(m_Canvas2, &platform::Canvas::paint, this, [this](QPainter &g) { Canvas2_Paint(g); });

    m_Label3 = makeLabel(this, "Label3", QStringLiteral("\u00A9 2026 Morvane"), {348, 153, 195, 20});
    QFont bold = m_Label3->font();
    bold.setBold(true);
    m_Label3->setFont(bold);
    m_Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_Label3->setAutoFillBackground(true);
    setTextColor(m_Label3, Qt::black);

    // Each text fits its fixed box in the font the platform gives.
    for (QWidget *control : QList<QWidget *>{m_Label1, m_OKknop, m_Label2, m_Label3})
        platform::fitTexts({control});
}

// Watches the link label and hands its events to the Label2 handlers. Returning true would keep an
// event from the label; that happens just when Label2_MouseDown() claims the press, and otherwise
// the base class decides.
bool info::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Label2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (Label2_MouseDown(at.x(), at.y()))
                return true;
            break;
        }
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            Label2_MouseMove(at.x(), at.y());
            break;
        }
        case QEvent::Leave:
            Label2_MouseExit();
            break;
        default:
            break;
        }
    }
    return platform::Window::eventFilter(watched, event);
}

// The picture and the canvas size are asked for anew at each paint, so an update() of the canvas
// is enough to show a change in either.
void info::Canvas1_Paint(QPainter &g)
{
    drawLogo(g, m_Canvas1, Kestrila());
}

void info::Canvas2_Paint(QPainter &g)
{
    drawLogo(g, m_Canvas2, Morvane());
}

void info::OKknop_Action()
{
    close();
}

bool info::Label2_MouseDown(int, int)
{
    // Hands the address to the desktop's handler for its scheme. The result is not looked at, so a
    // failure gives no message.
    QDesktopServices::openUrl(Settings::homePageUrl());
    return false; // the press is not claimed
}

void info::Label2_MouseMove(int, int)
{
    setTextColor(m_Label2, linkHoverColor());
}

void info::Label2_MouseExit()
{
    setTextColor(m_Label2, Qt::black);
}

void info::Event_Open()
{
    // Centred over the main window's content area, measured the same way as
    // this window's own content area.
    ui::Hoofdscherm *main = ::Hoofdscherm();
    const QWidget *mainArea = main->contentArea();
    // mapToGlobal() turns the area's own corner into screen coordinates, which setGeometry()
    // expects for a top-level window.
    const QRect area(mainArea->mapToGlobal(QPoint(0, 0)), mainArea->size());
    setGeometry(QRect(centredOver(area, size()), size()));
    ::info()->Canvas1()->update();
    ::info()->Canvas2()->update();
}

// --- the menu item "Info" of the main window ---

bool Hoofdscherm::_MENUinfo_Action()
{
    ::info()->show();
    ::info()->raise();
    ::info()->activateWindow();
    // The connection made in AddMenuHandlers() ignores this result.
    return false;
}

} // namespace ui

// Inside namespace ui the plain name info means the class, so callers there write ::info().
// Event_Open() reaches its own canvases this way and relies on getting the same window back.
ui::info *info()
{
    return platform::singleInstance<ui::info>();
}
