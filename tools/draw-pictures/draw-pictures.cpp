// Draws the four pictures of the viewer with QPainter and writes them into
// the folder named on the command line (the repository's resources/):
//   Actions-document-save-icon.png   32 x 32  toolbar icon "Open UBL Invoice"
//   Actions-edit-paste-icon (1).png  36 x 36  copy button of the detail window
//   Kestrila.png                    240 x 240 product logo (transparent)
//   Morvane.jpg                      96 x 72  maker's logo

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cstdio>

namespace {

QImage transparentImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before anything is painted
    // over it.
    image.fill(Qt::transparent);
    return image;
}

// Shared start for the four pictures. The caller owns both objects and declares the image first,
// so the painter never outlives what it paints on; each caller also ends the painter before
// returning the image.
void begin(QPainter &p, QImage &image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// A sheet of paper with a folded top-right corner and a blue arrow down
// into it.
QImage documentIcon()
{
    QImage image = transparentImage(32, 32);
    QPainter p;
    begin(p, image);

    QPainterPath sheet;
    // Coordinates at half pixels keep a one-pixel pen sharp: a vertical line at 6.5 covers exactly
    // the column from 6 to 7. At 6 it would spread over two columns at half strength.
    sheet.moveTo(6.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(6.5, 29.5);
    sheet.closeSubpath();
    QLinearGradient paper(0, 2, 0, 30);
    paper.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    paper.setColorAt(1, QColor(0xE4, 0xE8, 0xEE));
    p.setPen(QPen(QColor(0x6A, 0x74, 0x80), 1));
    p.setBrush(paper);
    p.drawPath(sheet);

    QPainterPath fold;
    // Uses the two end points of the sheet's cut corner, (20.5, 2.5) and (26.5, 8.5), so the flap
    // meets the slanted edge without a gap. Moving the cut means moving these too.
    fold.moveTo(20.5, 2.5);
    fold.lineTo(20.5, 8.5);
    fold.lineTo(26.5, 8.5);
    fold.closeSubpath();
    p.setBrush(QColor(0xC9, 0xD0, 0xD9));
    p.drawPath(fold);

    p.setPen(QPen(QColor(0xA8, 0xB2, 0xBE), 1));
    // Five lines, at y = 12, 15, 18, 21 and 24. The first alone passes the y < 15 test and stops
    // at 17.5, short of the fold.
    for (int y = 12; y <= 26; y += 3)
        p.drawLine(QPointF(9.5, y + 0.5), QPointF(y < 15 ? 17.5 : 23.5, y + 0.5));

    QPainterPath arrow;
    // Painted after the text lines so that it covers them. The shaft runs from 13 to 20 and the
    // head from 8.5 to 24.5, both centred on 16.5, where the tip is. The gradient below spans the
    // same height, 9 to 26.
    arrow.moveTo(13, 9);
    arrow.lineTo(20, 9);
    arrow.lineTo(20, 17);
    arrow.lineTo(24.5, 17);
    arrow.lineTo(16.5, 26);
    arrow.lineTo(8.5, 17);
    arrow.lineTo(13, 17);
    arrow.closeSubpath();
    QLinearGradient blue(0, 9, 0, 26);
    blue.setColorAt(0, QColor(0x4F, 0x9B, 0xEA));
    blue.setColorAt(1, QColor(0x15, 0x5C, 0xB8));
    p.setPen(QPen(QColor(0x0E, 0x3F, 0x82), 1));
    p.setBrush(blue);
    p.drawPath(arrow);
    p.end();
    return image;
}

// A clipboard: a brown board, a metal clip at the top and a written sheet.
QImage pasteIcon()
{
    QImage image = transparentImage(36, 36);
    QPainter p;
    begin(p, image);

    QLinearGradient wood(0, 4, 36, 34);
    wood.setColorAt(0, QColor(0xC8, 0x8A, 0x4E));
    wood.setColorAt(1, QColor(0x8E, 0x57, 0x2A));
    p.setPen(QPen(QColor(0x5E, 0x38, 0x18), 1));
    p.setBrush(wood);
    // With its one-pixel outline the board reaches from 5 to 31 across and 4 to 35 down, inside
    // the 36-pixel image. Sheet and clip follow in that order, each overlapping what is already
    // there.
    p.drawRoundedRect(QRectF(5.5, 4.5, 25, 30), 3, 3);

    p.setPen(QPen(QColor(0x8A, 0x93, 0x9E), 1));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawRect(QRectF(9.5, 9.5, 17, 22));
    p.setPen(QPen(QColor(0x9C, 0xA8, 0xB6), 1));
    // Lines at y = 15, 18, 21, 24 and 27. The last ends at 19 instead of 24, like the end of a
    // paragraph; changing the start or step needs a new value in the y == 27 test.
    for (int y = 15; y <= 28; y += 3)
        p.drawLine(QPointF(12, y + 0.5), QPointF(y == 27 ? 19 : 24, y + 0.5));

    QLinearGradient metal(0, 1, 0, 11);
    metal.setColorAt(0, QColor(0xF2, 0xF4, 0xF6));
    metal.setColorAt(1, QColor(0x98, 0xA2, 0xAD));
    p.setPen(QPen(QColor(0x4C, 0x55, 0x5F), 1));
    p.setBrush(metal);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(11.5, 5.5, 13, 6), 1.5, 1.5);
    clip.addEllipse(QRectF(14.5, 1.5, 7, 7));
    p.drawPath(clip.simplified());
    p.setBrush(QColor(0x5E, 0x38, 0x18));
    p.setPen(Qt::NoPen);
    // Shares its centre (18, 5) with the clip's larger ellipse, and takes the colour of the
    // board's outline so that it looks like a hole in the metal.
    p.drawEllipse(QRectF(16.5, 3.5, 3, 3));
    p.end();
    return image;
}

// The product logo: a hovering kestrel, wings raised, in a round badge.
QImage kestrilaLogo()
{
    const int size = 240;
    QImage image = transparentImage(size, size);
    QPainter p;
    begin(p, image);

    // Badge: cream disc with a dark red ring.
    const QPointF c(120, 120);
    // The third argument is the focal point. Placing it up and to the left of the centre puts the
    // lightest spot there, as if the disc were lit from that side.
    QRadialGradient disc(c, 112, QPointF(100, 90));
    disc.setColorAt(0, QColor(0xFF, 0xFB, 0xEA));
    disc.setColorAt(1, QColor(0xF6, 0xE3, 0xB4));
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 8));
    p.setBrush(disc);
    // The 8-pixel pen is centred on the radius, so the ring covers 106 to 114 and stays inside the
    // image, whose edge is at 120. The thin ring at 104.5 ends just inside it.
    p.drawEllipse(c, 110, 110);
    p.setPen(QPen(QColor(0x7A, 0x00, 0x00), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 104.5, 104.5);

    // The bird is drawn on a 240 x 240 plan and shrunk into the upper part
    // of the badge, leaving room for the name below it.
    p.save();
    // Painter transforms apply to a point in reverse order: first shift (120, 110) to the origin,
    // then shrink, then move to (120, 104). A y on the plan becomes (y - 110) * 0.8 + 104, so the
    // wing tips at 44 land at 51.2 and the tail's lowest point at 196 lands at 172.8, above the
    // name's box at 180.
    p.translate(120, 104);
    p.scale(0.8, 0.8);
    p.translate(-120, -110);

    const QColor rufous(0xB8, 0x56, 0x25);
    const QColor darkRufous(0x7E, 0x35, 0x12);
    const QColor slate(0x5E, 0x6D, 0x80);
    const QColor outline(0x3A, 0x1E, 0x0C);

    // Wings: two swept shapes, mirrored, rising from the shoulders.
    auto wing = [&](double s) {
        QPainterPath path;
        // Mirrors x around the middle line at 120: an offset of 92 gives 212 for s = 1 and 28 for
        // s = -1. Both wings thus come from one set of points and stay symmetrical.
        auto X = [&](double x) { return 120 + s * x; };
        path.moveTo(X(8), 98);
        path.cubicTo(X(30), 80, X(58), 52, X(92), 44);   // leading edge
        path.cubicTo(X(96), 50, X(94), 56, X(88), 60);   // wing tip
        path.cubicTo(X(80), 70, X(74), 78, X(70), 86);
        path.lineTo(X(66), 92);
        path.lineTo(X(58), 94);
        path.lineTo(X(54), 102);
        path.lineTo(X(44), 104);
        path.lineTo(X(38), 112);
        path.cubicTo(X(28), 114, X(18), 118, X(10), 124);
        path.closeSubpath();
        return path;
    };
    QLinearGradient wingFill(120, 44, 120, 124);
    wingFill.setColorAt(0, darkRufous);
    wingFill.setColorAt(0.35, rufous);
    wingFill.setColorAt(1, QColor(0xD4, 0x7A, 0x3E));
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(wingFill);
    p.drawPath(wing(-1));
    p.drawPath(wing(1));

    // Dark primaries along the outer part of each wing.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x1A, 0x10));
    for (double s : {-1.0, 1.0}) {
        QPainterPath tips;
        auto X = [&](double x) { return 120 + s * x; };
        tips.moveTo(X(70), 54);
        tips.cubicTo(X(80), 48, X(88), 45, X(92), 44);
        // From here to (66, 92) the points repeat those of the wing, so the dark area follows the
        // wing's edge exactly. A change to the wing's outer curve has to be made here as well.
        tips.cubicTo(X(96), 50, X(94), 56, X(88), 60);
        tips.cubicTo(X(80), 70, X(74), 78, X(70), 86);
        tips.lineTo(X(66), 92);
        tips.lineTo(X(62), 80);
        tips.closeSubpath();
        p.drawPath(tips);
    }
    // Spots on the wings.
    p.setBrush(QColor(0x4A, 0x24, 0x0E));
    for (double s : {-1.0, 1.0}) {
        // Offsets from the middle line, so each of the five entries gives one spot per wing.
        for (const QPointF &spot : {QPointF(30, 96), QPointF(42, 86), QPointF(54, 76), QPointF(40, 100),
                                    QPointF(52, 90)})
            p.drawEllipse(QPointF(120 + s * spot.x(), spot.y()), 2.6, 2.0);
    }

    // Tail: a fan with a black band and a pale tip.
    QPainterPath tail;
    // Drawn before the body, which then covers its upper end: the tail starts at 140 and the body
    // reaches down to 150.
    tail.moveTo(110, 140);
    tail.lineTo(96, 190);
    tail.cubicTo(108, 198, 132, 198, 144, 190);
    tail.lineTo(130, 140);
    tail.closeSubpath();
    // Runs over the tail's full length of 56, so a stop of 0.80 lies at about y = 185 and 0.92 at
    // about 191.5. Pairs of stops 0.02 apart make the edges of the black band nearly hard instead
    // of fading.
    QLinearGradient tailFill(120, 140, 120, 196);
    tailFill.setColorAt(0, slate.lighter(115));
    tailFill.setColorAt(0.78, slate);
    tailFill.setColorAt(0.80, QColor(0x1C, 0x1C, 0x22));
    tailFill.setColorAt(0.92, QColor(0x1C, 0x1C, 0x22));
    tailFill.setColorAt(0.94, QColor(0xF4, 0xEC, 0xD8));
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(tailFill);
    p.drawPath(tail);

    // Body.
    QLinearGradient bodyFill(0, 84, 0, 150);
    bodyFill.setColorAt(0, QColor(0xE9, 0xB2, 0x7A));
    bodyFill.setColorAt(1, QColor(0xF3, 0xD6, 0xA8));
    p.setBrush(bodyFill);
    // Still outlined with the pen set for the tail; the pen is switched off afterwards for the
    // streaks.
    p.drawEllipse(QRectF(104, 84, 32, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7E, 0x35, 0x12));
    for (const QPointF &streak : {QPointF(114, 112), QPointF(126, 112), QPointF(120, 122), QPointF(112, 130),
                                  QPointF(128, 130), QPointF(120, 138)})
        p.drawEllipse(streak, 1.6, 2.6);

    // Head: slate-grey crown, pale cheek, dark moustache, eye and beak.
    p.setPen(QPen(outline, 2));
    // Centred up and to the left of the head's own centre (120, 76), so the highlight falls on the
    // same side as that of the badge.
    QRadialGradient headFill(QPointF(116, 70), 22);
    headFill.setColorAt(0, slate.lighter(135));
    headFill.setColorAt(1, slate);
    p.setBrush(headFill);
    p.drawEllipse(QPointF(120, 76), 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF8, 0xEE, 0xDC));
    p.drawEllipse(QPointF(120, 85), 11, 8);
    p.setBrush(QColor(0x26, 0x1C, 0x18));
    for (double s : {-1.0, 1.0}) {
        QPainterPath stripe;
        stripe.moveTo(120 + s * 8, 76);
        stripe.lineTo(120 + s * 12, 78);
        stripe.lineTo(120 + s * 10, 90);
        stripe.lineTo(120 + s * 7, 88);
        stripe.closeSubpath();
        p.drawPath(stripe);
        p.setBrush(QColor(0xF2, 0xC2, 0x3A));
        // The pupil drawn over this has a radius of 2.2, which leaves a yellow rim of 1.4.
        p.drawEllipse(QPointF(120 + s * 7.5, 73), 3.6, 3.6);
        p.setBrush(QColor(0x10, 0x10, 0x10));
        p.drawEllipse(QPointF(120 + s * 7.5, 73), 2.2, 2.2);
        // Puts back the moustache colour for the second pass; without it that stripe would take
        // the colour of the pupil.
        p.setBrush(QColor(0x26, 0x1C, 0x18));
    }
    QPainterPath beak;
    // Drawn last so that it lies over the pale cheek, ending in a point at (120, 91).
    beak.moveTo(115.5, 80);
    beak.lineTo(124.5, 80);
    beak.cubicTo(124, 86, 122, 89, 120, 91);
    beak.cubicTo(118, 89, 116, 86, 115.5, 80);
    p.setBrush(QColor(0xF2, 0xC2, 0x3A));
    p.setPen(QPen(outline, 1.2));
    p.drawPath(beak);

    // Drops the shift and scale as well as pen and brush, so the name is placed in plain image
    // pixels.
    p.restore();

    // Name along the lower edge of the badge.
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text the same height whatever the screen resolution. When the
    // named font is not installed Qt picks another, so the letters can differ between machines.
    font.setPixelSize(19);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(font);
    p.setPen(QColor(0xC0, 0x00, 0x00));
    p.drawText(QRectF(40, 180, 160, 26), Qt::AlignCenter, QStringLiteral("KESTRILA"));
    p.end();
    return image;
}

// The maker's logo: three peaks forming an "M" above the name.
QImage morvaneLogo()
{
    // JPEG stores no transparency, so this picture starts from an opaque white sheet instead of
    // transparentImage().
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p;
    begin(p, image);

    QPainterPath peaks;
    // The outline goes along the upper edge from left to right and returns along the lower one. It
    // is symmetrical around x = 48, the middle of the 96-pixel width.
    peaks.moveTo(14, 44);
    peaks.lineTo(32, 12);
    peaks.lineTo(48, 34);
    peaks.lineTo(64, 12);
    peaks.lineTo(82, 44);
    peaks.lineTo(72, 44);
    peaks.lineTo(64, 28);
    peaks.lineTo(48, 50);
    peaks.lineTo(32, 28);
    peaks.lineTo(24, 44);
    peaks.closeSubpath();
    QLinearGradient teal(0, 12, 0, 50);
    teal.setColorAt(0, QColor(0x1F, 0x8A, 0x8C));
    teal.setColorAt(1, QColor(0x12, 0x3E, 0x6B));
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.drawPath(peaks);

    // Snow caps.
    p.setBrush(Qt::white);
    // One cap per summit, starting 4 below the top at 12. At y = 22.5 the cap reaches 4.5 to
    // either side, less than the peak's width there, so a coloured rim stays visible around the
    // white.
    for (double x : {32.0, 64.0}) {
        QPainterPath cap;
        cap.moveTo(x, 16);
        cap.lineTo(x + 4.5, 22.5);
        cap.lineTo(x, 20.5);
        cap.lineTo(x - 4.5, 22.5);
        cap.closeSubpath();
        p.drawPath(cap);
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x12, 0x3E, 0x6B));
    // The box starts at 50, where the lowest point of the peaks ends, so the name does not overlap
    // them.
    p.drawText(QRectF(0, 50, 96, 20), Qt::AlignCenter, QStringLiteral("Morvane"));
    p.end();
    return image;
}

// Writes one picture and reports its path and size, or the failure on stderr. The folder is not
// created, so a missing one makes the save fail. A quality of -1 leaves the choice to Qt; the JPEG
// passes its own value.
bool save(const QImage &image, const QDir &folder, const QString &name, const char *format, int quality = -1)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before text can be drawn, because Qt's fonts depend on it. It also removes Qt's own
    // options, such as -platform, from argc and argv, so the check below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // The &= operator does not short-circuit: save() runs for each picture even after an earlier
    // failure, and a single failure is enough for exit code 1. Code 2 is kept for wrong usage.
    ok &= save(documentIcon(), folder, QStringLiteral("Actions-document-save-icon.png"), "PNG");
    ok &= save(pasteIcon(), folder, QStringLiteral("Actions-edit-paste-icon (1).png"), "PNG");
    ok &= save(kestrilaLogo(), folder, QStringLiteral("Kestrila.png"), "PNG");
    ok &= save(morvaneLogo(), folder, QStringLiteral("Morvane.jpg"), "JPG", 95);
    return ok ? 0 : 1;
}
