/*
 * Paints two pictures with QPainter at run time: a button pixmap of fixed size and an icon holding
 * the same drawing at several sizes. Both begin with a transparent pixmap, so the window behind
 * shows through outside the painted shapes. Later strokes cover earlier ones, so the order of
 * drawing matters. As pixmaps are used, the application object must exist before either function
 * is called.
 */
#include "updater/updatepictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace updatepictures {

namespace {

const QColor kDarkGreen(0, 96, 32);
const QColor kDeepGreen(0, 56, 16);
const QColor kLightGreen(64, 168, 88);

// Coordinates and pen widths are fractions of the side, so one drawing serves any size: the pen is
// 1 pixel wide at side 32 and 4 pixels at 128.
QPixmap iconAt(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;

    // The box the new program goes into.
    const QRectF box(s * 0.12, s * 0.52, s * 0.76, s * 0.38);
    QLinearGradient wood(box.topLeft(), box.bottomLeft());
    wood.setColorAt(0, QColor(120, 144, 176));
    wood.setColorAt(1, QColor(52, 72, 110));
    p.setPen(QPen(QColor(28, 40, 64), s / 32));
    p.setBrush(wood);
    p.drawRoundedRect(box, s * 0.05, s * 0.05);

    // The arrow coming down into it.
    QPainterPath arrow;
    // The tip reaches down to 0.70 of the side while the box starts at 0.52, so the arrow must be
    // painted after the box to overlap it.
    arrow.moveTo(s * 0.38, s * 0.06);
    arrow.lineTo(s * 0.62, s * 0.06);
    arrow.lineTo(s * 0.62, s * 0.38);
    arrow.lineTo(s * 0.80, s * 0.38);
    arrow.lineTo(s * 0.50, s * 0.70);
    arrow.lineTo(s * 0.20, s * 0.38);
    arrow.lineTo(s * 0.38, s * 0.38);
    arrow.closeSubpath();
    QLinearGradient green(0, 0, s, 0);
    green.setColorAt(0, kLightGreen);
    green.setColorAt(1, kDarkGreen);
    p.setPen(QPen(kDeepGreen, s / 32));
    p.setBrush(green);
    p.drawPath(arrow);
    return pm;
}

}  // namespace

QPixmap okButton()
{
    QPixmap pm(87, 42);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 2 pixels wide reaches 1 pixel beyond the outline, so the inset of 1.5 keeps the stroke
    // inside the pixmap.
    const QRectF face = QRectF(pm.rect()).adjusted(1.5, 1.5, -1.5, -1.5);

    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, kLightGreen);
    fill.setColorAt(0.45, kDarkGreen);
    fill.setColorAt(1, kDeepGreen);
    p.setPen(QPen(QColor(0, 32, 8), 2));
    p.setBrush(fill);
    p.drawRoundedRect(face, 9, 9);

    // A soft shine across the upper half.
    QLinearGradient shine(face.topLeft(), QPointF(face.left(), face.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawRoundedRect(face.adjusted(4, 3, -4, -face.height() / 2), 6, 6);

    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    // The dark copy, one pixel right and down, goes first so that the white word lies on its
    // shadow.
    p.setPen(QColor(0, 24, 0, 160));
    p.drawText(face.translated(1, 1), Qt::AlignCenter, QStringLiteral("Ok"));
    p.setPen(Qt::white);
    p.drawText(face, Qt::AlignCenter, QStringLiteral("Ok"));
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128})
        icon.addPixmap(iconAt(side));
    return icon;
}

}  // namespace updatepictures
