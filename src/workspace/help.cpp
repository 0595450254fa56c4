/*
 * Shows one of ten HTML help pages, picked from a list, by stacking all of them in one spot and
 * bringing the chosen one to the front. The constructor loads the pages up front from the
 * program's resources, and Form_Load fills the list from the same table, so a list position is
 * also a page index. HelpT_Click does the switching: it raises a blank cover over the old page,
 * then the controls, then the new page.
 */
#include "workspace/help.h"

#include "platform/core/events.h"
#include "platform/ui/twips.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

namespace {

// One help topic: the text in the list, the object name of its page widget and the resource file
// with its HTML.
struct Topic {
    const char* text;
    const char* name;
    const char* page;
};

// The order counts: the position here is the list index, the index into m_pages and the index by
// which the constructor sets the named page pointers. Moving or adding a row means changing those
// assignments, the array size and the loop and range limits of 10 as well.
const Topic kTopics[10] = {
    {"Introduction", "Intro", "help_intro.html"},
    {"Workability", "Workab", "help_workability.html"},
    {"Creating new Zararo File", "CreateNew", "help_create.html"},
    {"Opening Existing Zararo File", "OpenFile", "help_open.html"},
    {"Entering Scores", "Enter_Res", "help_enter_scores.html"},
    {"Adding to Scores", "AddScore", "help_add_scores.html"},
    {"Copy Numbers from another Zararo", "COP", "help_copy_numbers.html"},
    {"Making Report", "Repo", "help_report.html"},
    {"Numbering", "NUM", "help_numbering.html"},
    {"Copy Zararo Data", "CO_PY", "help_copy_data.html"},
};

constexpr double kWidth = 11000, kHeight = 8400;
// The page area leaves 1000 twips free on each side (1000 + 9000 = 10000 of 11000) and begins at
// 1100, below the list and the Close button, which ends at 520 + 440 = 960.
constexpr double kPageLeft = 1000, kPageTop = 1100, kPageWidth = 9000, kPageHeight = 6900;

// A resource that cannot be opened gives an empty string, so its topic shows a blank page instead
// of an error.
QString pageText(const char* file)
{
    QFile f(QStringLiteral(":/assets/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

Help::Help() : Form<Help>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help"));
    setModalByConvention(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(236, 233, 216));
    setPalette(pal);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    for (int k = 0; k < 10; ++k) {
        auto* page = new QTextBrowser(this);
        page->setObjectName(QLatin1String(kTopics[k].name));
        // Keeps a click on a link from replacing the page's contents, since the page is loaded
        // only once.
        page->setOpenLinks(false);
        page->setHtml(pageText(kTopics[k].page));
        twips::setGeometry(page, kPageLeft, kPageTop, kPageWidth, kPageHeight);
        page->hide();
        m_pages[k] = page;
    }
    Intro = m_pages[0];
    Workab = m_pages[1];
    CreateNew = m_pages[2];
    OpenFile = m_pages[3];
    Enter_Res = m_pages[4];
    AddScore = m_pages[5];
    COP = m_pages[6];
    Repo = m_pages[7];
    NUM = m_pages[8];
    CO_PY = m_pages[9];

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Frame1->hide();

    Caption = new QLabel(QStringLiteral("Help"), this);
    Caption->setObjectName(QStringLiteral("Caption"));
    Caption->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d95ff, stop:1 #0a4fd8);"
        " color: white; font-weight: bold; padding-left: 8px;"));
    twips::setGeometry(Caption, 0, 0, kWidth, 420);

    Label1 = new QLabel(QStringLiteral("Help Topics:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    twips::setGeometry(Label1, kPageLeft, 620, 1500, 300);

    HelpT = new QComboBox(this);
    HelpT->setObjectName(QStringLiteral("HelpT"));
    HelpT->setEditable(false);
    twips::setGeometry(HelpT, 2500, 560, 4500, 380);
    // activated fires for a user's pick, also when the same topic is picked again, but not for
    // setCurrentIndex. That is why Form_Load has to call HelpT_Click itself.
    connect(HelpT, &QComboBox::activated, this, [this] { HelpT_Click(); });

    AboutClose = new QPushButton(QStringLiteral(" Close"), this);
    AboutClose->setObjectName(QStringLiteral("AboutClose"));
    twips::setGeometry(AboutClose, 8800, 520, 1200, 440);
    connect(AboutClose, &QPushButton::clicked, this, &Help::AboutClose_Click);

    Timer1 = keepInFront(400);
    centreOnScreen();
}

QTextBrowser* Help::container(int k) const { return k >= 0 && k < 10 ? m_pages[k] : nullptr; }

void Help::Form_Load()
{
    for (const Topic& t : kTopics)
        HelpT->addItem(QLatin1String(t.text));
    // Picking the first topic shows its page, as a pick by the user would.
    HelpT->setCurrentIndex(0);
    HelpT_Click();
}

void Help::HelpT_Click()
{
    const int k = HelpT->currentIndex();
    QTextBrowser* page = container(k);
    // With nothing selected the index is -1 and container gives nullptr; leaving here keeps the
    // present page on show.
    if (!page)
        return;
    // Lay the cover over whatever page was shown; only the chosen one comes in front of it.
    Do_Events();
    QScreen* s = QGuiApplication::primaryScreen();
    const QSize screen = s ? s->geometry().size() : size();
    // Sized to the whole screen, so the cover fills the window whatever its size; the part beyond
    // the window is clipped. Without a primary screen the window's own size serves.
    Frame1->setGeometry(0, 0, screen.width(), screen.height());
    Frame1->raise();
    Frame1->show();
    Do_Events();
    // The cover now lies over these controls too, so each has to be raised again or it would be
    // hidden and out of reach.
    HelpT->raise();
    Label1->raise();
    AboutClose->raise();
    Caption->raise();
    show();
    Do_Events();
    if (k >= 6)
        Do_Events();
    twips::move(page, kPageLeft, kPageTop);
    // Raised last, to lie above the cover. Earlier pages are not hidden, they stay shown beneath
    // it, so raising is what makes a page picked a second time visible again.
    page->raise();
    page->show();
}

void Help::AboutClose_Click() { Unload(); }
