/*
 * Converts between twips and pixels with the primary screen's logical dpi, read afresh on each
 * call and separately for each axis. The widget helpers all go through these conversions, and 96
 * dpi stands in when there is no screen.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace twips {

namespace {
constexpr double kTwipsPerInch = 1440.0;

QScreen* screen() { return QGuiApplication::primaryScreen(); }
}  // namespace

double dpiX()
{
    QScreen* s = screen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    QScreen* s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// At 96 dpi 15 twips make one pixel. Rounding loses the remainder: 100 twips give 6.67, so 7
// pixels, which read back as 105.
int toPxX(double tw) { return static_cast<int>(std::lround(tw * dpiX() / kTwipsPerInch)); }
int toPxY(double tw) { return static_cast<int>(std::lround(tw * dpiY() / kTwipsPerInch)); }
double fromPxX(int px) { return px * kTwipsPerInch / dpiX(); }
double fromPxY(int px) { return px * kTwipsPerInch / dpiY(); }

double screenWidth()
{
    QScreen* s = screen();
    return fromPxX(s ? s->geometry().width() : 1024);
}

double screenHeight()
{
    QScreen* s = screen();
    return fromPxY(s ? s->geometry().height() : 768);
}

double left(const QWidget* w) { return fromPxX(w->x()); }
double top(const QWidget* w) { return fromPxY(w->y()); }
double width(const QWidget* w) { return fromPxX(w->width()); }
double height(const QWidget* w) { return fromPxY(w->height()); }

// The other coordinate is passed on in pixels, so it is not rounded a second time.
void setLeft(QWidget* w, double tw) { w->move(toPxX(tw), w->y()); }
void setTop(QWidget* w, double tw) { w->move(w->x(), toPxY(tw)); }
void setWidth(QWidget* w, double tw) { w->resize(toPxX(tw), w->height()); }
void setHeight(QWidget* w, double tw) { w->resize(w->width(), toPxY(tw)); }
void move(QWidget* w, double leftTw, double topTw) { w->move(toPxX(leftTw), toPxY(topTw)); }

void setGeometry(QWidget* w, double leftTw, double topTw, double widthTw, double heightTw)
{
    // For a window this places the area inside the frame, whereas move() places the frame itself.
    w->setGeometry(rect(leftTw, topTw, widthTw, heightTw));
}

QRect rect(double leftTw, double topTw, double widthTw, double heightTw)
{
    // Each value is rounded alone, so edges can shift by a pixel: at 96 dpi, left 8 and width 8
    // give 1 + 1 = 2, while 16 twips give 1.
    return QRect(toPxX(leftTw), toPxY(topTw), toPxX(widthTw), toPxY(heightTw));
}

}  // namespace twips
