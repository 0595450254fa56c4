/*
 * Builds a frameless window in its constructor, with a title strip, a logo, fixed lines of text, a
 * close button and a status bar laid out in twips, and paints the background behind them. The main
 * window is enabled again both in the button's handler and in Form_Unload.
 */
#include "workspace/aboutprogram.h"

#include "platform/core/events.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "workspace/pictures.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr double kWidth = 7800, kHeight = 5100;

// The parent owns the label, so callers need not keep the pointer. The font size is in pixels
// while the box is in twips: at another screen resolution the box changes size and the letters do
// not, so a longer text needs room to spare.
QLabel* text(QWidget* parent, const QString& t, double left, double top, double width, double height,
             int pixelSize, bool bold, const QColor& colour = Qt::black)
{
    auto* l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    twips::setGeometry(l, left, top, width, height);
    return l;
}

}  // namespace

AboutProgram::AboutProgram() : Form<AboutProgram>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutProgram"));
    setWindowTitle(QStringLiteral(" Zararo: Version 2025"));
    setModalByConvention(true);
    // The size must be set before the status bar is placed, because that step reads height() and
    // width().
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    // The strip repeats the window title, so the title has to be set first.
    Caption = new QLabel(windowTitle(), this);
    Caption->setObjectName(QStringLiteral("Caption"));
    Caption->setTextFormat(Qt::PlainText);
    Caption->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d95ff, stop:1 #0a4fd8);"
        " color: white; font-weight: bold;"));
    twips::setGeometry(Caption, 0, 0, kWidth, 420);

    logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    // The logo is requested at the pixel size of its label, 1600 x 2600 twips; a change to one
    // must be made in the other.
    logo->setPixmap(pictures::logo(QSize(twips::toPxX(1600), twips::toPxY(2600))));
    twips::setGeometry(logo, 300, 700, 1600, 2600);

    const QColor navy(0, 0, 128);
    text(this, QStringLiteral("This Program is a Property of:"), 2300, 700, 5200, 300, 13, false);
    text(this, QStringLiteral("Korlanti College of Education"), 2300, 1000, 5300, 380, 18, true, navy);
    text(this, QStringLiteral("P.M.B. 1010, Korlanti"), 2300, 1400, 5200, 300, 13, false);
    text(this, QStringLiteral("www.korlanti.example"), 2300, 1680, 5200, 300, 13, false, QColor(0, 64, 160));
    text(this, QStringLiteral("Powered By:"), 2300, 2300, 5200, 300, 13, false);
    text(this, QStringLiteral("Quillon"), 2300, 2600, 5200, 380, 18, true, QColor(128, 0, 0));
    text(this, QStringLiteral("Tel: 0800 000 0000"), 2300, 3000, 5200, 300, 13, false);

    AboutClose = new QPushButton(QStringLiteral(" Close"), this);
    AboutClose->setObjectName(QStringLiteral("AboutClose"));
    twips::setGeometry(AboutClose, 6200, 3800, 1300, 460);
    connect(AboutClose, &QPushButton::clicked, this, &AboutProgram::AboutClose_Click);

    StatusBar1 = new PanelStatusBar(1, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setBackColor(QColor(0, 64, 64));
    StatusBar1->setForeColor(Qt::white);
    StatusBar1->setPanelWidth(1, twips::toPxX(kWidth) - 8);
    StatusBar1->setPanelText(1, QStringLiteral("Zararo keeps, grades and prints the results of your courses."));
    // The bar takes its own preferred height and is measured up from the bottom edge, so it
    // touches the edge whatever the font.
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);

    Timer1 = keepInFront(400);
    centreOnScreen();
}

void AboutProgram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pictures::paintAboutBackground(p, rect());
}

void AboutProgram::AboutClose_Click()
{
    // Enabled before this window goes, so that the main window is able to take over the input.
    setMainEnabled(true);
    Unload();
}

void AboutProgram::Form_Unload()
{
    // Repeated here so that the main window is enabled even when the unloading did not start from
    // the button.
    setMainEnabled(true);
    Do_Events();
}
