#include "workspace/student.h"

#include "platform/core/events.h"
#include "platform/core/openfiles.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/numberedtoolbar.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "workspace/pictures.h"
#include "workspace/rules/housekeeping.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QGuiApplication>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The client area under the tool bar, with the window's background picture.
class MainCanvas final : public QWidget {
public:
    using QWidget::QWidget;
    ~MainCanvas() override
    {
        // A canvas gone before it was shown lets what waits for its first show go on.
        if (onFirstShow)
            std::exchange(onFirstShow, nullptr)();
    }
    // Run once, when the canvas is first shown (the window is laid out then, and nothing of
    // it is painted yet) and before it is first painted (its children are painted after it).
    std::function<void()> onFirstShow;
    std::function<void()> beforeFirstPaint;

protected:
    // Until the first picture is painted, each size the shown canvas takes has its picture
    // drawn on a helper thread; the first paint takes the one for its size.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // A window maximised as it is shown is resized once more before it is painted:
        // the picture is drawn for the size it has then.
        QTimer::singleShot(0, this, [this] { drawAhead(); });
        if (onFirstShow)
            std::exchange(onFirstShow, nullptr)();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (isVisible())
            drawAhead();
    }
    // The picture is drawn once per size and then only copied: while "Update" runs the
    // window repaints many times a second, and drawing the ruled lines afresh each time
    // cost more than the rows being recalculated.
    void paintEvent(QPaintEvent* event) override
    {
        if (beforeFirstPaint)
            std::exchange(beforeFirstPaint, nullptr)();
        const qreal ratio = devicePixelRatioF();
        QPainter p(this);
        if (m_picture.isNull())
            takeDrawnAhead(size() * ratio);
        // Drawn whole, never only the part to repaint: a gradient drawn from the middle of
        // a row comes out a shade different from the same row drawn from its start.
        if (m_picture.size() != size() * ratio) {
            m_picture = QPixmap(size() * ratio);
            m_picture.setDevicePixelRatio(ratio);
            QPainter painter(&m_picture);
            pictures::paintMainBackground(painter, rect());
        }
        // Copied in bands for the reason the picture is drawn in bands (pictures.cpp).
        const QRect area = event->rect();
        constexpr int kBand = 48;
        for (int top = area.top(); top <= area.bottom(); top += kBand) {
            const QRect band(area.left(), top, area.width(), qMin(kBand, area.bottom() - top + 1));
            p.drawPixmap(band, m_picture, QRectF(QPointF(band.topLeft()) * ratio, QSizeF(band.size()) * ratio));
        }
    }

private:
    struct Ahead {
        QSize size;
        std::future<QImage> image;
    };

    void drawAhead()
    {
        const qreal ratio = devicePixelRatioF();
        if (!m_picture.isNull() || (!m_ahead.empty() && m_ahead.back().size == size() * ratio))
            return;
        m_ahead.push_back({size() * ratio, std::async(std::launch::async, [size = size(), ratio,
                                                                           formats = pictures::pixmapFormats()] {
                               return pictures::mainBackgroundImage(size, ratio, formats);
                           })});
    }
    void takeDrawnAhead(const QSize& deviceSize)
    {
        for (Ahead& a : m_ahead)
            if (a.size == deviceSize && a.image.valid())
                m_picture = QPixmap::fromImage(a.image.get());
        // Pictures for sizes the canvas has left are dropped once drawn.
        std::erase_if(m_ahead, [](Ahead& a) {
            return !a.image.valid() || a.image.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }

    QPixmap m_picture;
    std::vector<Ahead> m_ahead;
};

// Colour scheme 2 of the tool bar and menu bar: silver with blue highlights.
const char* kMenuBarStyle =
    "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfd, stop:1 #d9dbe6);"
    " border-bottom: 1px solid #a7abbd; font-weight: bold; }"
    "QMenuBar::item { padding: 4px 6px; background: transparent; }"
    "QMenuBar::item:selected { background: #c1d2ee; border: 1px solid #316ac5; }"
    "QMenuBar::item:disabled { color: #9a9aa8; }"
    "QMenu { background: #fbfbfd; border: 1px solid #8a8fa6; }"
    "QMenu::item { padding: 4px 28px 4px 28px; }"
    "QMenu::item:selected { background: #c1d2ee; color: black; }"
    "QMenu::item:disabled { color: #9a9aa8; }";
const char* kToolBarStyle =
    "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f5f9, stop:1 #cfd3e0);"
    " border-bottom: 1px solid #9097ad; spacing: 2px; padding: 2px; }"
    "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
    "QToolButton:hover { background: #c1d2ee; border: 1px solid #316ac5; }"
    "QToolButton:pressed { background: #98b5e2; }";

}  // namespace

Student::Student() : Form<Student>(Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Student"));
    setWindowTitle(QStringLiteral("R E S U L T    V E R S I O N    2 0 23"));
    setMainForm(this);

    // The pictures of the canvas are drawn on helper threads. In the program's window they
    // start once the window is laid out: the fonts it lays its bars out with are loaded by
    // then, and loading theirs meanwhile would hold that up (fonts load one at a time).
    logoTw = QRectF(0, 0, 1600, 2600);
    image1Tw = QRectF(0, 0, 6000, 900);
    tavreloTw = QRectF(0, 0, 2400, 330);
    const auto pixels = [](const QRectF& tw) { return QSize(twips::toPxX(tw.width()), twips::toPxY(tw.height())); };
    auto laidOut = std::make_shared<std::promise<void>>();
    pictures::Main_Pictures_Drawing drawing(pixels(logoTw), pixels(image1Tw), pixels(tavreloTw),
                                            s_firstFrameFirst ? laidOut->get_future().share() : std::shared_future<void>());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildMenus();
    column->setMenuBar(MenuBar);
    buildToolBar();
    column->addWidget(ToolBar1);
    buildCanvas();
    column->addWidget(Canvas, 1);

    Status1 = new PanelStatusBar(6, this);
    Status1->setObjectName(QStringLiteral("Status1"));
    Status1->setBackColor(QColor(0, 64, 64));
    Status1->setForeColor(Qt::white);
    const int designWidths[7] = {0, 300, 1, 275, 145, 165, 110};
    for (int i = 1; i <= 6; ++i)
        Status1->setPanelWidth(i, designWidths[i]);
    column->addWidget(Status1);

    TimerStatus = new QTimer(this);
    TimerStatus->setInterval(60000);
    connect(TimerStatus, &QTimer::timeout, this, &Student::TimerStatus_Timer);
    TimerTime = new QTimer(this);
    TimerTime->setInterval(1200);
    connect(TimerTime, &QTimer::timeout, this, &Student::TimerTime_Timer);
    Timerlogo = new QTimer(this);
    Timerlogo->setInterval(34);
    connect(Timerlogo, &QTimer::timeout, this, &Student::Timerlogo_Timer);

    // The pictures are set just before the canvas is first painted; a window built whole at
    // once (see firstFrameFirst) sets them now.
    auto setPictures = [this, drawing = std::make_shared<pictures::Main_Pictures_Drawing>(std::move(drawing))] {
        const pictures::Main_Pictures drawn = drawing->get();
        logo->setPixmap(QPixmap::fromImage(drawn.logo));
        Image1->setPixmap(QPixmap::fromImage(drawn.banner));
        Image2->setPixmap(QPixmap::fromImage(drawn.versionStrip));
    };
    if (s_firstFrameFirst) {
        auto* canvas = static_cast<MainCanvas*>(Canvas);
        canvas->onFirstShow = [laidOut] { laidOut->set_value(); };
        canvas->beforeFirstPaint = std::move(setPictures);
    } else
        setPictures();

    if (QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->geometry());
    setWindowState(Qt::WindowMaximized);
}

void Student::buildMenus()
{
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // The look of colour scheme 2 from the start, before the menus are in it: set later,
    // it would restyle every menu and item once more. The load sets it again as it stands.
    MenuBar->setStyleSheet(QLatin1String(kMenuBarStyle));
    MenuBar->setNativeMenuBar(false);

    auto menu = [this](const QString& caption, const char* name) {
        QMenu* m = MenuBar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [this](QMenu* m, const QString& caption, const char* name, const char* shortcut,
                       void (Student::*handler)(), int icon = 0) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (shortcut)
            a->setShortcut(QKeySequence(QLatin1String(shortcut)));
        if (icon)
            a->setIcon(pictures::toolIcon(icon));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    Files = menu(QStringLiteral("  Zararo File  "), "Files");
    createnew = item(Files, QStringLiteral("Create New Zararo"), "createnew", "Ctrl+N", &Student::createnew_Click, 1);
    open = item(Files, QStringLiteral("Open Existing Zararo"), "open", "Ctrl+O", &Student::open_Click, 3);
    Displayre = item(Files, QStringLiteral("Display Zararo"), "Displayre", "Ctrl+D", &Student::Displayre_Click, 7);
    CloseRst = item(Files, QStringLiteral("Close Zararo"), "CloseRst", nullptr, &Student::CloseRst_Click, 11);
    quiting = item(Files, QStringLiteral("Quit"), "quiting", "Ctrl+Q", &Student::quiting_Click, 17);
    // Displaying needs an open result; opening or creating one enables it.
    Displayre->setEnabled(false);

    Processes = menu(QStringLiteral("  Scores  "), "Processes");
    score = item(Processes, QStringLiteral("Enter Score(s)"), "score", "Ctrl+S", &Student::score_Click);
    fillconts = item(Processes, QStringLiteral("Add to Score(s)"), "fillconts", "Ctrl+A", &Student::fillconts_Click, 5);

    repo = menu(QStringLiteral("   Reports"), "repo");
    rep = item(repo, QStringLiteral("CA / Exam"), "rep", "Ctrl+R", &Student::rep_Click, 9);

    tools = menu(QStringLiteral("Tools"), "tools");
    editres = item(tools, QStringLiteral("Edit Zararo Info"), "editres", nullptr, &Student::editres_Click);
    cpy = item(tools, QStringLiteral("Copy Numbers From Another Zararo"), "cpy", nullptr, &Student::cpy_Click);
    Back_UP = item(tools, QStringLiteral("Back Up Zararo"), "Back_UP", nullptr, &Student::Back_UP_Click);
    Close_Result = item(tools, QStringLiteral("Close Zararo"), "Close_Result", nullptr, &Student::Close_Result_Click);
    Close_Result->setVisible(false);
    Copy_Database = item(tools, QStringLiteral("Copy Zararo Database"), "Copy_Database", nullptr,
                         &Student::Copy_Database_Click, 13);
    upld = item(tools, QStringLiteral("Upload Zararo Data"), "upld", nullptr, &Student::upld_Click, 15);
    M_erg = item(tools, QStringLiteral("Merge Results"), "M_erg", nullptr, &Student::M_erg_Click);
    NCE_Ses = item(tools, QStringLiteral("Session for NCE"), "NCE_Ses", nullptr, &Student::NCE_Ses_Click);
    Save_Pic = item(tools, QStringLiteral("Save Background Pic"), "Save_Pic", nullptr, &Student::Save_Pic_Click);

    DT = menu(QStringLiteral("Degree Tools"), "DT");
    DupDB = item(DT, QStringLiteral("Duplicate Zararo Database"), "DupDB", nullptr, &Student::DupDB_Click);
    DelStuds = item(DT, QStringLiteral("Delete Some Students"), "DelStuds", nullptr, &Student::DelStuds_Click);
    ConvExcel = item(DT, QStringLiteral("Export Zararo Data To Excel"), "ConvExcel", nullptr, &Student::ConvExcel_Click);
    Copy_Excel = item(DT, QStringLiteral("Import Zararo Data From Excel"), "Copy_Excel", nullptr,
                      &Student::Copy_Excel_Click);
    CvtDB = item(DT, QStringLiteral("DNV"), "CvtDB", nullptr, &Student::CvtDB_Click);

    aboutprog = menu(QStringLiteral("  About This Program  "), "aboutprog");
    aboutauthor = item(aboutprog, QStringLiteral("Author"), "aboutauthor", nullptr, &Student::aboutauthor_Click);
    ProgHelp = item(aboutprog, QStringLiteral("Help"), "ProgHelp", "Ctrl+H", &Student::ProgHelp_Click);
}

void Student::buildToolBar()
{
    using Kind = NumberedToolBar::Kind;
    ToolBar1 = new NumberedToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setStyleSheet(QLatin1String(kToolBarStyle));
    ToolBar1->setIconSize(QSize(32, 32));
    struct Button {
        int item;
        const char* tip;
        const char* name;
    };
    const Button buttons[] = {
        {1, "   Create New Zararo   ", "createnew"},   {3, "   Open Existing  Zararo   ", "open"},
        {5, "   Add Score   ", "fillconts"},           {7, "   Display   ", "Display"},
        {9, nullptr, "  Report  "},                    {11, "Close Zararo", "Close_Result"},
        {13, "Copy Zararo Data", "Copy_Database"},     {15, "Upload Zararo Data File", "upld"},
        {17, "   Quit   ", "quiting"},
    };
    for (const Button& b : buttons) {
        ToolBar1->addItem(Kind::Button, pictures::toolIcon(b.item),
                          b.tip ? QString::fromLatin1(b.tip) : QString(), QString::fromLatin1(b.name));
        if (b.item < 17)
            ToolBar1->addItem(Kind::Separator);
    }
    for (int n = 18; n <= 25; ++n)
        ToolBar1->addItem(Kind::Placeholder, {}, {}, n == 25 ? QStringLiteral("      Color Scheme") : QString());
    // The report button waits for a result to be opened or created.
    ToolBar1->item(9)->setEnabled(false);
    connect(ToolBar1, &NumberedToolBar::buttonClicked, this, &Student::ToolBar1_ButtonClick);

    // The colour-scheme option buttons lie on the tool bar, out of sight.
    for (int i = 0; i < 3; ++i) {
        collo[i] = new QRadioButton(ToolBar1);
        collo[i]->setObjectName(QStringLiteral("collo%1").arg(i));
        collo[i]->hide();
        connect(collo[i], &QRadioButton::clicked, this, [this, i] { collo_Click(i); });
    }
}

void Student::buildCanvas()
{
    Canvas = new MainCanvas(this);
    Canvas->setObjectName(QStringLiteral("Canvas"));

    Adodc1 = new DataControl(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));

    // Their pictures are set once drawn, at the end of the window's construction.
    logo = new QLabel(Canvas);
    logo->setObjectName(QStringLiteral("logo"));
    Image1 = new QLabel(Canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    TAVRELO = new QFrame(Canvas);
    TAVRELO->setObjectName(QStringLiteral("TAVRELO"));
    TAVRELO->setFrameShape(QFrame::NoFrame);
    TAVRELO->setAutoFillBackground(true);
    {
        QPalette p = TAVRELO->palette();
        p.setColor(QPalette::Window, Qt::white);
        TAVRELO->setPalette(p);
    }
    Image2 = new QLabel(TAVRELO);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->move(0, 0);

    const QString letters = QStringLiteral("TAVRELO");
    for (int i = 1; i <= 7; ++i) {
        auto* l = new QLabel(letters.at(7 - i), Canvas);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Liberation Serif"));
        f.setBold(true);
        f.setPixelSize(twips::toPxY(300));
        l->setFont(f);
        twips::setGeometry(l, 0, 0, 330, 360);
        l->hide();
        Label1[i] = l;
    }

    if (!s_firstFrameFirst)
        buildHiddenParts();
    else
        makeHiddenPartsBeforeInput();
}

void Student::buildHiddenParts()
{
    if (Framedistri)
        return;
    const QObjectList before = Canvas->children();

    auto frame = [this](const QString& caption, const char* name) {
        auto* g = new QGroupBox(caption, Canvas);
        g->setObjectName(QLatin1String(name));
        g->hide();
        return g;
    };
    Framedistri = frame(QStringLiteral("NCE Distribution"), "Framedistri");
    Fnd = frame(QStringLiteral("Quick Finder"), "Fnd");
    DelRange = frame(QStringLiteral("Delete"), "DelRange");
    buildDelRange();
    Fselect_Score = frame(QString(), "Fselect_Score");
    EnterScores = frame(QString(), "EnterScores");
    FrameScore = frame(QString(), "FrameScore");
    ClearCol = frame(QString(), "ClearCol");
    // The grid and the contents of its side panel and of the Quick Finder.
    buildView();
    // The panels of score entry and of the whole-column edits.
    buildScoreEntry();
    buildBulkEditing();

    // The caption is written in the notation where "&&" stands for one ampersand.
    EX_EX = new QLabel(QStringLiteral(" EXTRACTING & CONVERTING TO EXCEL  . . ."), Canvas);
    EX_EX->setObjectName(QStringLiteral("EX_EX"));
    EX_EX->setTextFormat(Qt::PlainText);
    EX_EX->setAlignment(Qt::AlignCenter);
    EX_EX->setWordWrap(true);
    EX_EX->setFont(controls::boldFont(18));
    EX_EX->setStyleSheet(QStringLiteral("background: rgb(0,0,128); color: white; border: 1px solid black;"));
    twips::setGeometry(EX_EX, 0, 0, 6135, 975);
    EX_EX->hide();

    Update = new QLabel(Canvas);
    Update->setObjectName(QStringLiteral("Update"));
    Update->setPixmap(pictures::updating(QSize(twips::toPxX(3600), twips::toPxY(900))));
    Update->adjustSize();
    Update->hide();

    Arange_File = new QLabel(QStringLiteral("Rearanging Previous Zararo Data ..."), Canvas);
    Arange_File->setObjectName(QStringLiteral("Arange_File"));
    Arange_File->setAlignment(Qt::AlignCenter);
    Arange_File->setStyleSheet(QStringLiteral("background: rgb(0,0,128); color: white; font-weight: bold; border: none;"));
    twips::setGeometry(Arange_File, 0, 0, 6000, 500);
    Arange_File->hide();

    // They lie under the logo, its banner and letters, and the banner of the tidying over
    // everything, in the order they are made here.
    const QObjectList made = Canvas->children();
    for (QObject* o : made) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != Arange_File && !before.contains(o))
            w->stackUnder(logo);
    }
}

void Student::firstFrameFirst(bool on) { s_firstFrameFirst = on; }

void Student::placeLogo()
{
    // The logo and its banner stand at the right of the screen.
    image1Tw.moveLeft(twips::screenWidth() - image1Tw.width() - 90);
    logoTw.moveLeft(image1Tw.left() + (image1Tw.width() - logoTw.width()) / 2);
    logoTw.moveTop(1800);
    image1Tw.moveTop(logoTw.top() + logoTw.height() - 150);
    tavreloTw.moveTop(image1Tw.top() + image1Tw.height());
    tavreloTw.moveLeft(image1Tw.left());
    twips::setGeometry(logo, logoTw.left(), logoTw.top(), logoTw.width(), logoTw.height());
    twips::setGeometry(Image1, image1Tw.left(), image1Tw.top(), image1Tw.width(), image1Tw.height());
    twips::setGeometry(TAVRELO, tavreloTw.left(), tavreloTw.top(), tavreloTw.width(), tavreloTw.height());
    Image2->resize(TAVRELO->size());
}

void Student::Form_Load()
{
    Letter_Colours[1] = QColor(0, 0, 0);
    Letter_Colours[2] = QColor(192, 0, 0);
    Letter_Colours[3] = QColor(128, 128, 128);
    placeLogo();
    // The load's pause only lets pending events run, and nothing of the window is on the
    // screen yet: at the program's start it is owed to the first activation, which takes
    // it after the window's first frame, before anything else it does.
    if (s_firstFrameFirst)
        m_loadPauseOwed = true;
    else
        Wait_Ms(10);
    setMenuEnabled(Processes, false);
    for (int i = 1; i <= 7; ++i)
        Letter_Angle[i] = 51 * i;
    QRandomGenerator random(quint32(QTime::currentTime().msecsSinceStartOfDay()));
    Status_Colour_Index = int(vb::Int(random.generateDouble() * 4 + 1));
    Status_Colours[1] = QColor(128, 64, 64);
    Status_Colours[2] = QColor(64, 64, 0);
    Status_Colours[3] = QColor(0, 0, 0);
    Status_Colours[4] = QColor(0, 64, 64);
    Banner_Step = 15;
    setColourScheme();

    // The letters start on their circle; the logo timer shows them from its first tick.
    for (int i = 1; i <= 7; ++i) {
        const double theta = 360 - Degree_Factor * Letter_Angle[i];
        letterTopTw[i] = vb::Int(2200 * std::sin(theta)) + logoTw.top() + 1300;
        letterLeftTw[i] = vb::Int(2200 * std::cos(theta)) + logoTw.left() + 800;
        twips::move(Label1[i], letterLeftTw[i], letterTopTw[i]);
    }

    TimerStatus->start();
    TimerTime->start();
    Timerlogo->start();
}

void Student::setColourScheme()
{
    // Setting a style sheet restyles every control under it; setting the one already in
    // place would only do that work again.
    auto setSheet = [](QWidget* w, const char* sheet) {
        const QString text = QLatin1String(sheet);
        if (w->styleSheet() != text)
            w->setStyleSheet(text);
    };
    auto applyScheme = [this, setSheet] {
        setSheet(MenuBar, kMenuBarStyle);
        setSheet(ToolBar1, kToolBarStyle);
        // A scheme read back as 3 has no letter colour of its own; the last one stands in.
        const QColor c = Letter_Colours[std::clamp(Colour_Scheme + 1, 1, 3)];
        for (int i = 1; i <= 7; ++i) {
            QPalette p = Label1[i]->palette();
            p.setColor(QPalette::WindowText, c);
            Label1[i]->setPalette(p);
        }
    };
    applyScheme();
    Colour_Scheme = 2;
    Write_Colour_Scheme(Colour_Scheme);
    int stored = 0;
    if (Read_Colour_Scheme(&stored)) {
        Colour_Scheme = stored;
        if (stored >= 0 && stored <= 2)
            collo[stored]->setChecked(true);
    }
    if (Colour_Scheme < 0 || Colour_Scheme > 3)
        Colour_Scheme = 1;
    applyScheme();
}

void Student::collo_Click(int)
{
    // Whichever button is clicked, the program keeps scheme 2.
    Colour_Scheme = 2;
    Write_Colour_Scheme(Colour_Scheme);
    collo[2]->setChecked(true);
}

void Student::Form_Resize()
{
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // Let the state change finish before putting the window back to full screen size.
    QTimer::singleShot(0, this, [this] {
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            setWindowState(windowState() | Qt::WindowMaximized);
    });
}

void Student::changeEvent(QEvent* e)
{
    FormBase::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void Student::closeEvent(QCloseEvent* e)
{
    e->ignore();
    Quit(20);
}

void Student::Quit(double pauseMs)
{
    // Every open file is closed; the single-instance lock stays held until the process ends.
    Close_All_Files();
    Wait_Ms(pauseMs);
    End_Process();
}

void Student::quiting_Click() { Quit(20); }

void Student::setMenuEnabled(QMenu* menu, bool on)
{
    menu->menuAction()->setEnabled(on);
    menu->setEnabled(on);
}

bool Student::menuEnabled(const QMenu* menu) { return menu->menuAction()->isEnabled(); }

void Student::Enables(int n)
{
    if (n != 0 && n != 1)
        return;
    const bool on = n == 1;
    m_panelLocked = !on;
    ToolBar1->setEnabled(on);
    setMenuEnabled(Files, on);
    setMenuEnabled(Processes, on);
    setMenuEnabled(repo, on);
    setMenuEnabled(aboutprog, on);
}

void Enable_Result_Menus()
{
    Student& s = Student::instance();
    if (!s.panelLocked())
        Student::setMenuEnabled(s.Processes, true);
    s.Displayre->setEnabled(true);
}
