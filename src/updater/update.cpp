#include "updater/update.h"

#include "updater/replace.h"
#include "updater/updatepictures.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in twips (1/1440 inch). The window is 7230 x 3885 with its caption; what lies under
// the caption is laid out from its own top left corner.
constexpr double kWidth = 7230;
constexpr double kHeight = 3885;
constexpr double kCaptionHeight = 360;
constexpr double kLabelTop = 1320;
constexpr double kLabelLine = 375;
constexpr double kImageTop = 2880;

double dpi(Qt::Orientation o)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? (o == Qt::Horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
}

int px(double tw, Qt::Orientation o) { return static_cast<int>(std::lround(tw * dpi(o) / 1440.0)); }
int pxX(double tw) { return px(tw, Qt::Horizontal); }
int pxY(double tw) { return px(tw, Qt::Vertical); }

QFont sansSerif(double points)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

}  // namespace

Update::Update() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Update"));
    setWindowTitle(QStringLiteral("Veltrin"));
    setWindowIcon(updatepictures::programIcon());
    setFixedSize(pxX(kWidth), pxY(kHeight));
    New_Build = veltrin::newBuildPath();

    // No frame of the desktop's: the caption is the window's own, so the window cannot be
    // dragged about, and it has a close box but no minimise or maximise button.
    Caption = new QLabel(QStringLiteral("  Veltrin"), this);
    Caption->setObjectName(QStringLiteral("Caption"));
    Caption->setTextFormat(Qt::PlainText);
    Caption->setFont(sansSerif(9));
    Caption->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0a246a, stop:1 #a6caf0); color: white;"));
    place(Caption, 0, 0, kWidth, kCaptionHeight);

    CloseBox = new QToolButton(Caption);
    CloseBox->setObjectName(QStringLiteral("CloseBox"));
    CloseBox->setText(QStringLiteral("\u2715"));
    CloseBox->setToolTip(QStringLiteral("Close"));
    CloseBox->setStyleSheet(QStringLiteral("QToolButton { background: #d4d0c8; color: black; border: 1px outset white;"
                                           " font-weight: bold; } QToolButton:pressed { border-style: inset; }"));
    place(CloseBox, kWidth - 360, 60, 270, 240);
    connect(CloseBox, &QToolButton::clicked, this, &QWidget::close);

    m_client = new QWidget(this);
    place(m_client, 0, kCaptionHeight, kWidth, kHeight - kCaptionHeight);

    Label1 = new QLabel(m_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setFont(sansSerif(12));
    place(Label1, 480, kLabelTop, 6255, kLabelLine);

    Image1 = new QLabel(m_client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(updatepictures::okButton());
    Image1->setScaledContents(true);
    Image1->setCursor(Qt::PointingHandCursor);
    place(Image1, 5400, kImageTop, 1305, 645);
    Image1->installEventFilter(this);

    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void Update::place(QWidget* w, double left, double top, double width, double height) const
{
    w->setGeometry(pxX(left), pxY(top), pxX(width), pxY(height));
}

void Update::Form_Activate()
{
    if (Activated)
        return;
    Activated = true;
    // Drawn first: the window does not answer while the files are written.
    QCoreApplication::processEvents();
    showOutcome(veltrin::outcomeText(veltrin::updateFolders(New_Build, veltrin::installFolders())));
}

// The only window: once it is closed the program ends.
void Update::Image1_Click() { close(); }

void Update::showOutcome(const QString& text)
{
    Label1->setText(text);
    // One line as laid out; further outcomes take more of the room above the picture.
    const int oneLine = pxY(kLabelLine);
    const int room = pxY(kImageTop - kLabelTop);
    Label1->resize(Label1->width(), std::clamp(Label1->heightForWidth(Label1->width()), oneLine, room));
}

bool Update::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !Activated) {
        // After the activation has been delivered, so the window is up when the work starts.
        const bool handled = QWidget::event(e);
        Form_Activate();
        return handled;
    }
    return QWidget::event(e);
}

bool Update::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && Image1->rect().contains(me->position().toPoint())) {
            Image1_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Update::paintEvent(QPaintEvent*)
{
    // A plain face with a fixed single border.
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(QColor(10, 36, 106));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
