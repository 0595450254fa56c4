/*
 * Builds the labels, strips and buttons of the windows and places them through twips::setGeometry.
 * Each widget is created as a child of the given parent, which then owns and deletes it, so
 * callers need not free the returned pointer. The functions share no state; paintToolBackground
 * alone creates nothing and draws directly on an existing window.
 */
#include "platform/ui/controls.h"

#include "platform/ui/twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace controls {

QFont boldFont(double points, const QString& family)
{
    QFont f;
    // The families are tried in order, and the style hint guides the choice when none of them is
    // installed.
    f.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QFont titleFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Trebuchet MS"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(12);
    f.setBold(true);
    return f;
}

QLabel* titleStrip(QWidget* parent, const QString& text, const QFont& font, double width, double height)
{
    auto* strip = new QLabel(text, parent);
    strip->setObjectName(QStringLiteral("OsenXPForm1"));
    // Plain text keeps QLabel from guessing: a title holding "<b>" shows those characters.
    strip->setTextFormat(Qt::PlainText);
    strip->setFont(font);
    strip->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d95ff, stop:1 #0a4fd8); color: white;"));
    twips::setGeometry(strip, 0, 0, width, height);
    return strip;
}

QWidget* statusStrip(QWidget* parent, double top, double width, double height)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("OsenXPStatusBar1"));
    bar->setAutoFillBackground(true);
    // The selector limits the border and colour to the bar itself; without it child widgets would
    // inherit them. It must match the object name set above.
    bar->setStyleSheet(QStringLiteral("#OsenXPStatusBar1 { background: #d6dff7; border-top: 1px solid #7f9db9; }"));
    twips::setGeometry(bar, 0, top, width, height);
    return bar;
}

QLabel* caption(QWidget* parent, const QString& text, double left, double top, double width, double height)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    twips::setGeometry(l, left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name, double left, double top, double width,
                    double height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    twips::setGeometry(b, left, top, width, height);
    return b;
}

void paintToolBackground(QWidget* window)
{
    // A painter on a widget works only during that widget's paint event, so call this from there.
    QPainter p(window);
    QLinearGradient g(0, 0, 0, window->height());
    g.setColorAt(0, QColor(236, 233, 216));
    g.setColorAt(1, QColor(214, 223, 247));
    p.fillRect(window->rect(), g);
}

}  // namespace controls
