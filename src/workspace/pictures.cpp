/*
 * Draws the program's logo, banner, notices, tool icons and window backgrounds in code, without
 * image files. The pixmap functions build a new picture at each call and take positions and font
 * sizes mostly as fractions of the requested size, so the pictures scale. Tool icons differ: they
 * are drawn once on a fixed 32 by 32 grid and kept in a cache. The two background functions paint
 * straight into the caller's painter. QPixmap needs a running GUI application, and the cache has
 * no lock, so all of this belongs on the GUI thread.
 */
#include "workspace/pictures.h"

#include "platform/ui/bands.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace pictures {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kGold(212, 175, 55);
const QColor kTeal(0, 64, 64);

QPixmap blank(const QSize& size)
{
    QPixmap pm(size);
    // A new QPixmap has undefined contents, so it must be filled before anything is drawn over it.
    pm.fill(Qt::transparent);
    return pm;
}

// The sides run straight down to 55% of the height, then two mirrored curves meet at the bottom
// centre. In a rectangle 100 wide and 200 high at the origin, the right curve leaves (100, 110),
// is pulled by (100, 160) and (70, 184), and ends at (50, 200).
QPainterPath shield(const QRectF& r)
{
    QPainterPath path;
    const double w = r.width(), h = r.height();
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.top() + h * 0.55);
    path.cubicTo(r.right(), r.top() + h * 0.8, r.left() + w * 0.7, r.top() + h * 0.92, r.center().x(), r.bottom());
    path.cubicTo(r.left() + w * 0.3, r.top() + h * 0.92, r.left(), r.top() + h * 0.8, r.left(), r.top() + h * 0.55);
    path.closeSubpath();
    return path;
}

// Declared ahead because paintMainBackground calls it from outside the unnamed namespace, while
// its body stands further down.
void paintMainBackgroundOnce(QPainter& p, const QRect& area);

}  // namespace

QPixmap logo(const QSize& size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4 pixel pen lies half outside the outline, so an inset of 3 leaves 1 pixel free and the
    // gold edge is not cut off.
    const QRectF outer = QRectF(pm.rect()).adjusted(3, 3, -3, -3);
    QLinearGradient fill(outer.topLeft(), outer.bottomRight());
    fill.setColorAt(0, QColor(20, 40, 150));
    fill.setColorAt(1, kNavy);
    p.setPen(QPen(kGold, 4));
    p.setBrush(fill);
    p.drawPath(shield(outer));

    // An open book over a flame: learning and light.
    const double w = outer.width(), h = outer.height();
    // The flame and the book are both placed from this point. With an outline 100 high, it lies 42
    // below the top, the flame runs from 14 to 44, and the book starts at 46.
    const QPointF c(outer.center().x(), outer.top() + h * 0.42);
    QPainterPath flame;
    flame.moveTo(c.x(), c.y() - h * 0.28);
    flame.cubicTo(c.x() + w * 0.22, c.y() - h * 0.12, c.x() + w * 0.12, c.y() + h * 0.02, c.x(), c.y() + h * 0.02);
    flame.cubicTo(c.x() - w * 0.12, c.y() + h * 0.02, c.x() - w * 0.22, c.y() - h * 0.12, c.x(), c.y() - h * 0.28);
    QRadialGradient fg(c, w * 0.3);
    fg.setColorAt(0, QColor(255, 240, 150));
    fg.setColorAt(1, QColor(230, 120, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawPath(flame);

    const double bookTop = c.y() + h * 0.04;
    QPainterPath book;
    // The outline starts at the middle of the upper edge, goes round the left page to the middle
    // of the lower edge, then round the right page and back. The spine drawn afterwards joins
    // those two middle points, so their offsets must change together.
    book.moveTo(c.x(), bookTop + h * 0.04);
    book.quadTo(c.x() - w * 0.2, bookTop - h * 0.02, c.x() - w * 0.36, bookTop + h * 0.02);
    book.lineTo(c.x() - w * 0.36, bookTop + h * 0.16);
    book.quadTo(c.x() - w * 0.2, bookTop + h * 0.12, c.x(), bookTop + h * 0.18);
    book.quadTo(c.x() + w * 0.2, bookTop + h * 0.12, c.x() + w * 0.36, bookTop + h * 0.16);
    book.lineTo(c.x() + w * 0.36, bookTop + h * 0.02);
    book.quadTo(c.x() + w * 0.2, bookTop - h * 0.02, c.x(), bookTop + h * 0.04);
    p.setBrush(Qt::white);
    p.setPen(QPen(kGold, 2));
    p.drawPath(book);
    p.drawLine(QPointF(c.x(), bookTop + h * 0.04), QPointF(c.x(), bookTop + h * 0.18));

    QFont f(QStringLiteral("Liberation Serif"));
    f.setBold(true);
    // The floor of 8 keeps small logos legible and the size above zero, as setPixelSize requires.
    // An outline 60 high would give 5 and gets 8.
    f.setPixelSize(qMax(8, int(h * 0.085)));
    p.setFont(f);
    p.setPen(kGold);
    // Starts at 68% of the height, just below the book, whose lowest point is at 64%.
    p.drawText(QRectF(outer.left(), outer.top() + h * 0.68, w, h * 0.12), Qt::AlignCenter, QStringLiteral("K C E"));
    return pm;
}

QPixmap banner(const QSize& size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(30, 60, 170));
    g.setColorAt(1, kNavy);
    p.setBrush(g);
    p.setPen(QPen(kGold, 2));
    p.drawRoundedRect(r, 8, 8);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(10, int(r.height() * 0.42)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, r.height() * 0.08);
    p.setFont(f);
    p.setPen(Qt::white);
    // The name is centred in the upper 70% of the banner and the line below it starts at 58%. The
    // two areas overlap, but the letters of the name, at 42% of the height, keep roughly to the
    // middle of theirs.
    p.drawText(r.adjusted(0, 0, 0, -r.height() * 0.3), Qt::AlignCenter, QStringLiteral("ZARARO"));
    QFont s(QStringLiteral("Liberation Sans"));
    s.setPixelSize(qMax(8, int(r.height() * 0.2)));
    p.setFont(s);
    p.setPen(kGold);
    p.drawText(r.adjusted(0, r.height() * 0.58, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Course Results of Korlanti College of Education"));
    return pm;
}

QPixmap versionStrip(const QSize& size)
{
    QPixmap pm(size);
    // Opaque white, so whatever lies behind the strip does not show through, unlike the pictures
    // that start from blank().
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(8, int(size.height() * 0.55)));
    p.setFont(f);
    p.setPen(QColor(192, 0, 0));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Result Version 2023"));
    return pm;
}

QPixmap updating(const QSize& size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(2, 2, -2, -2);
    p.setBrush(QColor(255, 255, 225));
    p.setPen(QPen(kNavy, 2));
    p.drawRoundedRect(r, 10, 10);
    // Gear-like wheel of dots that says "busy".
    const QPointF c(r.left() + r.height() / 2, r.center().y());
    const double rad = r.height() * 0.3;
    // Eight dots stand 45 degrees apart, clockwise from the right because y grows downwards. Their
    // opacity climbs from 60 to 60 + 7 * 24 = 228, which stays under the limit of 255.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.setBrush(QColor(0, 0, 128, 60 + i * 24));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a)), rad * 0.22, rad * 0.22);
    }
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(qMax(9, int(r.height() * 0.28)));
    p.setFont(f);
    p.setPen(kNavy);
    p.drawText(r.adjusted(r.height(), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Updating . . ."));
    return pm;
}

namespace {

QPixmap drawToolIcon(int item);

}  // namespace

QIcon toolIcon(int item)
{
    // The menus and the tool bar show the same pictures; each is drawn once.
    static QHash<int, QIcon> drawn;
    // A number without a picture is cached too, as an empty icon. The icon is returned by value,
    // so later insertions that rearrange the table do not affect icons already handed out.
    auto found = drawn.constFind(item);
    if (found == drawn.constEnd())
        found = drawn.insert(item, QIcon(drawToolIcon(item)));
    return *found;
}

namespace {

// Pictures exist for the odd numbers from 1 to 17; another number gives a fully transparent
// picture and not an error. The coordinates are fixed for the 32 pixel grid, so changing S alone
// would not scale them.
QPixmap drawToolIcon(int item)
{
    constexpr int S = 32;
    QPixmap pm = blank(QSize(S, S));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(30, 30, 60), 1.6);
    // Draws a sheet with its top right corner cut off by 6 pixels. It leaves its pen and brush set
    // in the painter, so a case that draws on afterwards must set what it needs.
    auto page = [&](const QRectF& r, const QColor& fill) {
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - 6, r.top());
        path.lineTo(r.right(), r.top() + 6);
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        p.setPen(ink);
        p.setBrush(fill);
        p.drawPath(path);
    };
    auto lines = [&](const QRectF& r) {
        p.setPen(QPen(QColor(120, 120, 150), 1.2));
        // Starting 8 below the top keeps the lines clear of the cut corner. On the sheet from y 3
        // to 28 they fall at 11, 15, 19 and 23.
        for (double y = r.top() + 8; y < r.bottom() - 3; y += 4)
            p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
    };
    switch (item) {
    case 1: {  // new result: a page with a plus
        page(QRectF(6, 3, 18, 25), Qt::white);
        lines(QRectF(6, 3, 18, 25));
        // The round ends add half the pen width, 1.75, so the arm that ends at 30 reaches 31.75
        // and still fits in the 32 pixels.
        p.setPen(QPen(QColor(0, 140, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 17), QPointF(24, 29));
        p.drawLine(QPointF(18, 23), QPointF(30, 23));
        break;
    }
    case 3: {  // open: a folder
        p.setPen(ink);
        p.setBrush(QColor(240, 200, 80));
        p.drawRoundedRect(QRectF(3, 8, 26, 19), 2, 2);
        p.setBrush(QColor(250, 220, 120));
        QPainterPath lid;
        lid.moveTo(3, 13);
        lid.lineTo(29, 13);
        lid.lineTo(26, 27);
        lid.lineTo(3, 27);
        lid.closeSubpath();
        p.drawPath(lid);
        // The tab comes last so that it covers the upper edge of the folder where the two overlap,
        // between 8 and 9.
        p.drawRect(QRectF(3, 5, 10, 4));
        break;
    }
    case 5: {  // add to scores: plus and a number
        p.setPen(ink);
        p.setBrush(QColor(225, 240, 255));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
        p.setPen(QPen(QColor(0, 0, 160), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 8), QPointF(16, 24));
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        break;
    }
    case 7: {  // display: a grid
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(QColor(0, 64, 128));
        p.drawRect(QRectF(3, 5, 26, 5));
        p.setPen(QPen(QColor(120, 120, 150), 1));
        // Gives rows at 14, 18.3, 22.6 and 26.9, the last one almost on the frame; the columns
        // below stand at 11, 19 and 27 and begin under the header band.
        for (double y = 14; y < 27; y += 4.3)
            p.drawLine(QPointF(3, y), QPointF(29, y));
        for (double x = 11; x < 29; x += 8)
            p.drawLine(QPointF(x, 10), QPointF(x, 27));
        break;
    }
    case 9: {  // report: a printer
        p.setPen(ink);
        page(QRectF(9, 2, 14, 12), Qt::white);
        p.setBrush(QColor(170, 170, 185));
        // The order makes the depth: the body covers the foot of the sheet going in, and the sheet
        // coming out is drawn over the body.
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 3, 3);
        page(QRectF(9, 19, 14, 11), Qt::white);
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
        break;
    }
    case 11: {  // close: a red cross on a page
        page(QRectF(5, 3, 20, 26), Qt::white);
        lines(QRectF(5, 3, 20, 26));
        p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 16), QPointF(28, 27));
        p.drawLine(QPointF(28, 16), QPointF(17, 27));
        break;
    }
    case 13: {  // copy: two pages
        page(QRectF(3, 3, 16, 20), QColor(230, 230, 240));
        page(QRectF(12, 9, 16, 20), Qt::white);
        lines(QRectF(12, 9, 16, 20));
        break;
    }
    case 15: {  // upload: an arrow over a tray
        p.setPen(ink);
        p.setBrush(QColor(200, 220, 240));
        p.drawRoundedRect(QRectF(3, 21, 26, 8), 2, 2);
        QPainterPath arrow;
        arrow.moveTo(16, 2);
        arrow.lineTo(26, 12);
        arrow.lineTo(20, 12);
        arrow.lineTo(20, 22);
        // The shaft ends 1 pixel inside the tray, which begins at 21, so no gap shows between the
        // two.
        arrow.lineTo(12, 22);
        arrow.lineTo(12, 12);
        arrow.lineTo(6, 12);
        arrow.closeSubpath();
        p.setBrush(QColor(0, 140, 60));
        p.drawPath(arrow);
        break;
    }
    case 17: {  // quit: a power sign
        p.setPen(QPen(QColor(180, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. From 120
        // the arc spans 300 degrees and ends at 60, leaving a gap of 60 degrees at the top for the
        // upright stroke.
        p.drawArc(QRectF(5, 6, 22, 22), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 3), QPointF(16, 16));
        break;
    }
    default:
        break;
    }
    return pm;
}

}  // namespace

void paintMainBackground(QPainter& p, const QRect& area)
{
    // In bands (bands.h), each the same picture clipped.
    p.save();
    bands::forEach(area, [&](const QRect& band) {
        // setClipRect replaces the clip of the band before instead of adding to it. The save and
        // restore around the loop give the caller its own clip and pen back.
        p.setClipRect(band);
        // Gets the whole area and not the band: the gradient and the lines are measured from it,
        // and would start afresh in each band otherwise.
        paintMainBackgroundOnce(p, area);
    });
    p.restore();
}

namespace {

void paintMainBackgroundOnce(QPainter& p, const QRect& area)
{
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setColorAt(0, QColor(214, 226, 240));
    g.setColorAt(0.6, QColor(236, 242, 250));
    g.setColorAt(1, QColor(200, 214, 232));
    p.fillRect(area, g);
    // A faint ruled-paper pattern, as on a mark sheet.
    p.setPen(QPen(QColor(180, 196, 220, 90), 1));
    // The first line lies one step below the top edge: an area 100 high starting at 0 gets lines
    // at 28, 56 and 84.
    for (int y = area.top() + 28; y < area.bottom(); y += 28)
        p.drawLine(area.left(), y, area.right(), y);
    p.setPen(QPen(QColor(200, 80, 80, 70), 1));
    p.drawLine(area.left() + 60, area.top(), area.left() + 60, area.bottom());
}

}  // namespace

void paintAboutBackground(QPainter& p, const QRect& area)
{
    // The solid grey has to come first, because the gradient over it is partly transparent and
    // lets it through.
    p.fillRect(area, QColor(224, 224, 224));
    // The radius follows the longer side: for 400 by 300 it is 280, while the corners are 250 from
    // the centre, so the last colour is not quite reached there.
    QRadialGradient g(area.center(), qMax(area.width(), area.height()) * 0.7);
    g.setColorAt(0, QColor(245, 245, 245, 200));
    g.setColorAt(1, QColor(200, 205, 215, 200));
    p.fillRect(area, g);
}

}  // namespace pictures
