/*
 * Shows the results site in an embedded browser and takes the open result through choosing,
 * checking and submitting its file. Form_Load resets the state, and the first Form_Activate loads
 * the upload page and waits for the expected account in it. Every script goes through onPage and
 * answers later, so the buttons' work continues in callbacks. One wait runs at a time: startWait,
 * waitStep and waitAnswer lead to endWait, sharing m_wait, m_loading and Wait_Cancelled. Timer1
 * runs beside them, keeping the path field filled and enabling Upload once a file is chosen.
 */
#include "filetools/uploader.h"

#include "filetools/rules/samefile.h"
#include "filetools/rules/uploadrules.h"
#include "workspace/uploadopener.h"
#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/programsettings.h"
#include "platform/core/vbtext.h"
#include "platform/ui/closebox.h"
#include "platform/ui/controls.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"
#include "workspace/rules/mainmodule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Sizes and positions in this window are in twips, 1440 to the inch, unless a call plainly takes
// pixels.
constexpr double kWidth = 14550, kHeight = 9255;
constexpr double kStatusHeight = 570;

const QString kConnectionPrompt = QStringLiteral("POOR OR NO INTERNET CONNECTION .... !");

// The engine reads its switches when the first page is made. Without a screen to draw on it
// renders in software; run by the superuser it cannot keep its sandbox.
void prepareEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Switches already in the environment are kept, and add skips one that is there, so a switch
    // set from outside is not doubled.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    auto add = [&flags](const QByteArray& flag) {
        if (flags.split(' ').contains(flag))
            return;
        if (!flags.isEmpty())
            flags += ' ';
        flags += flag;
    };
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        add("--disable-gpu");
    if (::geteuid() == 0)
        add("--no-sandbox");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// A text as a script's string literal.
QString scriptString(const QString& text)
{
    // The text is wrapped in an array and the brackets are cut off again, which leaves the
    // escaping to the JSON writer: a"b becomes ["a\"b"] and then "a\"b", quotes included. Texts
    // put into a script must pass through here, or a quote or backslash in a path would break it.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// An element of the page by id, else by name, as the page's collection of all elements finds it.
const QString kFindElement = QStringLiteral(
    "function zEl(n){var e=document.getElementById(n);"
    "if(!e){var l=document.getElementsByName(n);e=l.length?l[0]:null;}return e;}");

// The answer of a field read: "V" and the value; "M" when a loaded page has no such field;
// "P" while the page is still being read in.
QString readFieldScript(const QString& name, bool byIdOnly)
{
    const QString find = byIdOnly ? QStringLiteral("document.getElementById(%1)") : QStringLiteral("zEl(%1)");
    // Both texts go in through one arg call, so a percent sign followed by a digit in an inserted
    // text is not taken for a placeholder.
    return QStringLiteral("(function(){%1var e=%2;if(e)return 'V'+String(e.value);"
                          "return document.readyState=='complete'?'M':'P';})()")
        .arg(kFindElement, find.arg(scriptString(name)));
}

// Pending is the default, so an answer that cannot be read counts as "not yet" and not as a
// missing field.
struct Field_Read {
    enum class State { Value, Missing, Pending } state = State::Pending;
    QString value;
};

Field_Read fieldRead(const QVariant& answer)
{
    const QString a = answer.toString();
    // The leading "V" keeps an empty field apart from no field: "V" alone is a Value with an empty
    // text, while "M" is Missing. Any other answer, a null one included, falls through to Pending.
    if (a.startsWith(u'V'))
        return {Field_Read::State::Value, a.mid(1)};
    if (a == QLatin1String("M"))
        return {Field_Read::State::Missing, {}};
    return {};
}

// The page shown is not the upload page (or lacks what the button needs).
void refuseSelect()
{
    Message_Box(QStringLiteral("MISSING WEBPAGE ON THE BROWSER .... REFRESH PLEASE !"), vbCritical,
                QStringLiteral("Inapropriate Webpage or Poor Internet Connection"));
}
void refuseUpload()
{
    Message_Box(QStringLiteral("MISSING WEBPAGE ON THE BROWSER OR THE DISPLAYED WEBPAGE IS INAPROPRIATE FOR THIS "
                               "OPERATION .... REFRESH PLEASE !"),
                vbCritical, QStringLiteral("Poor Internet Connection or Inapropriate Webpage"));
}

QGroupBox* frame(QWidget* parent, const char* name, double l, double t, double w, double h)
{
    auto* f = new QGroupBox(parent);
    f->setObjectName(QLatin1String(name));
    twips::setGeometry(f, l, t, w, h);
    return f;
}

}  // namespace

// The engine calls this when the page opens a file chooser. An empty list, given when no chooser
// is set, selects nothing.
QStringList UploadPage::chooseFiles(FileSelectionMode, const QStringList& oldFiles, const QStringList&)
{ return chooser ? chooser(oldFiles) : QStringList{}; }

Uploader::Uploader() : Form<Uploader>(Qt::Tool | Qt::FramelessWindowHint)
{
    // Must come before the QWebEngineView below is made, because the switches are read only once.
    prepareEngine();
    setObjectName(QStringLiteral("Uploader"));
    setWindowTitle(QStringLiteral("UPLOAD RESULT DATA (INTERNET CONECTION REQUIRED)"));
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 = controls::titleStrip(this, QStringLiteral("UPLOAD RESULT DATA (INTERNET CONECTION REQUIRED)"),
                                       controls::titleFont(), kWidth, 450);

    Frame1 = frame(this, "Frame1", 120, 480, 13455, 7215);
    Frame1->setFont(controls::boldFont(13.5));
    // Disabling the frame disables the browser inside it, so the user's mouse and keys do not
    // reach the page. Only clickFileField lifts this, for the length of one click.
    Frame1->setEnabled(false);
    WebBrowser1 = new QWebEngineView(Frame1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* page = new UploadPage(WebBrowser1);
    page->chooser = [this](const QStringList& oldFiles) { return chooseResultFile(oldFiles); };
    WebBrowser1->setPage(page);
    twips::setGeometry(WebBrowser1, 120, 350, 13215, 6715);
    connect(WebBrowser1, &QWebEngineView::loadStarted, this, [this] { m_loading = true; });
    // The success flag is not used: a failed load also ends m_loading, and the waits then judge by
    // what the page holds.
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool) { m_loading = false; });

    Frame3 = frame(this, "Frame3", 13680, 720, 735, 6975);
    BroserUP = controls::button(Frame3, QString(), "BroserUP", 120, 240, 495, 2895);
    BroserUP->setToolTip(QStringLiteral("Scroll UP"));
    BroserUP->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    BrowserDN = controls::button(Frame3, QString(), "BrowserDN", 120, 3480, 495, 3135);
    BrowserDN->setToolTip(QStringLiteral("Scroll DOWN"));
    BrowserDN->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    BroserUP->setIconSize(QSize(24, 24));
    BrowserDN->setIconSize(QSize(24, 24));

    Frame2 = frame(this, "Frame2", 120, 7800, 12255, 1005);
    RRefresh = controls::button(Frame2, QStringLiteral(" Refresh Browser"), "RRefresh", 120, 180, 2655, 735);
    SelectR = controls::button(Frame2, QStringLiteral("Browse/Select Data File (.Rst)"), "SelectR", 2880, 180, 4215, 735);
    UploadButton = controls::button(Frame2, QStringLiteral(" Upload"), "Uploader", 7200, 180, 1815, 735);
    // Stays disabled until Timer1_Timer finds a file name in the page's file field.
    UploadButton->setEnabled(false);
    Display_Uploads = controls::button(Frame2, QStringLiteral("Display Uploads"), "Display_Uploads", 9120, 180, 3015,
                                       735);
    cancel = controls::button(this, QStringLiteral(" Exit"), "cancel", 12480, 7800, 1815, 975);
    for (QPushButton* b : {RRefresh, SelectR, UploadButton, Display_Uploads, cancel})
        b->setFont(controls::boldFont(9.75));

    Waitng = new QLineEdit(QStringLiteral("W a i t,  Connecting . . . ."), this);
    Waitng->setObjectName(QStringLiteral("Waitng"));
    Waitng->setReadOnly(true);
    Waitng->setFocusPolicy(Qt::NoFocus);
    Waitng->setAlignment(Qt::AlignCenter);
    Waitng->setFont(controls::boldFont(14.25, QStringLiteral("Arial Black")));
    QPalette wp = Waitng->palette();
    wp.setColor(QPalette::Base, QColor(64, 0, 0));
    wp.setColor(QPalette::Text, Qt::white);
    Waitng->setPalette(wp);
    twips::setGeometry(Waitng, 4200, 2040, 5295, 525);
    Waitng->hide();

    Status1 = new PanelStatusBar(1, this);
    Status1->setObjectName(QStringLiteral("Status1"));
    Status1->setBackColor(QColor(0, 0, 128));
    Status1->setForeColor(Qt::white);
    Status1->panel(1)->setFont(controls::boldFont(8.25));
    Status1->setPanelText(1, QStringLiteral("STRONG & FAST INTERNET CONNECTION REQUIRED, POOR OR SLOW INTERNET "
                                            "CONNECTION MAY BE FRUSTRATIVE !"));

    connect(RRefresh, &QPushButton::clicked, this, &Uploader::RRefresh_Click);
    connect(SelectR, &QPushButton::clicked, this, &Uploader::SelectR_Click);
    connect(UploadButton, &QPushButton::clicked, this, &Uploader::Uploader_Click);
    connect(Display_Uploads, &QPushButton::clicked, this, &Uploader::Display_Uploads_Click);
    connect(BroserUP, &QPushButton::clicked, this, &Uploader::BroserUP_Click);
    connect(BrowserDN, &QPushButton::clicked, this, &Uploader::BrowserDN_Click);
    connect(cancel, &QPushButton::clicked, this, &Uploader::cancel_Click);

    m_pause = new QTimer(this);
    // Single shot, because waitAnswer starts the next pause only after an answer has come. A wait
    // therefore never has two scripts under way.
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, &Uploader::waitStep);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Uploader::Timer1_Timer);

    layOut();
    centreOnScreen();
}

Uploader::~Uploader()
{
    // The page answers scripts still running as it goes; nothing of the window may hear them.
    m_life.reset();
}

void Uploader::paintEvent(QPaintEvent*) { controls::paintToolBackground(this); }

QString Uploader::chooserTitle() { return QStringLiteral("Select the Zararo file to upload"); }

void Uploader::Form_Load()
{
    // Form_Activate loads the page only while this is 1, so it has to be set before the first
    // activation.
    Activation_Count = 1;
    UploadButton->setEnabled(false);
    Chosen_File.clear();
    Wait_Cancelled = false;
    Timer1->start();
    Do_Events();
}

void Uploader::Form_Activate()
{
    // Set at each activation, before the early return, so the title follows Result_Path even when
    // the page is not loaded again.
    OsenXPForm1->setText(QStringLiteral("    UPLOAD RESULT DATA:  ") + Result_Path);
    if (Activation_Count > 1)
        return;
    // Counted before the page is waited for: the wait runs on, and a return to the window
    // meanwhile must not load the page a second time.
    ++Activation_Count;
    if (QWidget* main = mainForm()) {
        const double top = 200;
        twips::setHeight(this, twips::height(main) - 900);
        twips::setTop(this, top);
    }
    // The height may just have changed, and the frames are placed from it.
    layOut();
    Frame1->setTitle(QString());
    navigate(Upload_Page_Address(programsettings::resultsSite()), false);
    Wait_Upload_Page();
    Do_Events();
}

// Places the frames, the browser and the status bar for the window's present height.
void Uploader::layOut()
{
    // The order counts, since later positions are read from earlier ones. With a height of 9255
    // and a Frame2 of 1005, Frame1 gets about 7100 and Frame2 starts near 7550, ending near 8555,
    // above the status bar at 8685. The max calls keep a very low window from giving negative
    // heights.
    const double height = twips::height(this);
    const double frame2Height = twips::height(Frame2);
    twips::setTop(Frame1, 500);
    twips::setHeight(Frame1, std::max(0.0, height - frame2Height - 1150));
    twips::setTop(Frame2, twips::height(Frame1) + 450);
    twips::setTop(Frame3, twips::top(Frame1) + (twips::height(Frame1) - twips::height(Frame3)) / 2);
    twips::setGeometry(WebBrowser1, 120, 350, twips::width(Frame1) - 240, std::max(0.0, twips::height(Frame1) - 500));
    twips::setTop(cancel, twips::top(Frame2) + 100);
    twips::setGeometry(Status1, 0, height - kStatusHeight, kWidth, kStatusHeight);
    Status1->setPanelWidth(1, width() - 4);
}

void Uploader::Form_Unload()
{
    // Ended without a report, so closing the window brings up no connection message. endWait also
    // raises the generation, which makes a late answer to the old wait fall away.
    Wait_Cancelled = true;
    if (m_wait.kind != Wait_Kind::None)
        endWait(true, false);
    Timer1->stop();
}

void Uploader::navigate(const QString& address, bool bypassCache)
{
    // Set here and not left to loadStarted, which comes later: a wait step in between would take
    // the page still on show for the new one.
    m_loading = true;
    QWebEngineHttpRequest request{QUrl(address)};
    // The list of uploads is asked for this way, so that a stored copy from before an upload is
    // not shown in its place.
    if (bypassCache) {
        request.setHeader("Cache-Control", "no-cache");
        request.setHeader("Pragma", "no-cache");
    }
    WebBrowser1->load(request);
}

void Uploader::onPage(const QString& script, std::function<void(const QVariant&)> then)
{
    // The answer arrives after this function has returned, perhaps when the window is gone. The
    // weak pointer is tested before then is called, because callers capture this. An empty then is
    // allowed and simply drops the answer, as the scroll buttons do.
    std::weak_ptr<char> life = m_life;
    WebBrowser1->page()->runJavaScript(script, [life, then = std::move(then)](const QVariant& answer) {
        if (!life.expired() && then)
            then(answer);
    });
}

void Uploader::Timer1_Timer()
{
    // The page always carries the open result's path: the site's form posts it as "fup".
    const QString script =
        QStringLiteral("(function(){%1var f=zEl('fup');if(f)f.value=%2;var e=zEl('fupload1');"
                       "if(e)return 'V'+String(e.value);return 'P';})()")
            .arg(kFindElement, scriptString(Result_Path));
    // Without the file field the script answers "P", and Chosen_File and the button stay as they
    // were. An empty field clears Chosen_File but does not disable the button; Uploader_Click
    // checks the field again for itself.
    onPage(script, [this](const QVariant& answer) {
        const Field_Read read = fieldRead(answer);
        if (read.state != Field_Read::State::Value)
            return;
        Chosen_File = vb::Trim(read.value);
        if (!Chosen_File.isEmpty())
            UploadButton->setEnabled(true);
    });
    if (!m_choosing)
        bringToFront();
}

void Uploader::checkPage(std::function<void(bool)> then)
{
    // A missing or unread field gives an empty value, which is never recognised, so then gets
    // false. While the window is unloading then is not called at all, so callers must not rely on
    // it for tidying up.
    onPage(readFieldScript(QStringLiteral("username"), true), [this, then = std::move(then)](const QVariant& answer) {
        if (isUnloading())
            return;
        then(Upload_Page_Recognised(fieldRead(answer).value, programsettings::expectedAccount()));
    });
}

void Uploader::SelectR_Click()
{
    checkPage([this](bool recognised) {
        if (!recognised) {
            refuseSelect();
            return;
        }
        Frame1->setTitle(QString());
        clickFileField();
    });
}

// A page may open a file chooser only for a real click of the user's, so the click on the
// file field is a real mouse click on the place where the page shows it. A page still busy
// laying itself out may miss the click; it is given again, twice at most, while no chooser
// has opened.
void Uploader::clickFileField(int attempt)
{
    const QString script =
        QStringLiteral("(function(){%1var e=zEl('fupload1');if(!e||e.type!='file')return null;"
                       "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                       "return [r.left+r.width/2,r.top+r.height/2];})()")
            .arg(kFindElement);
    onPage(script, [this, attempt](const QVariant& answer) {
        if (isUnloading())
            return;
        // The script gives null when the field is missing or is no file field; the list is then
        // empty and the click is refused.
        const QVariantList at = answer.toList();
        if (at.size() != 2) {
            refuseSelect();
            return;
        }
        // The script measures in the page's own units, and the widget needs them scaled by the
        // zoom: a field centred at 120 with a zoom of 1.5 is clicked at 180.
        const double zoom = WebBrowser1->zoomFactor();
        const QPointF point(at[0].toDouble() * zoom, at[1].toDouble() * zoom);
        // The view hands its input to an inner widget, its focus proxy, and the mouse events have
        // to be sent to that one.
        QWidget* target = WebBrowser1->focusProxy() ? WebBrowser1->focusProxy() : WebBrowser1;
        const QPointF global = target->mapToGlobal(point);
        // Static, so the time stamps keep growing from one click to the next. The release is
        // stamped at least a millisecond after the press.
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        press.setTimestamp(quint64(clock.elapsed()));
        release.setTimestamp(quint64(clock.elapsed()) + 1);
        // Read before the click, so that a chooser opened by this click shows as a changed count
        // when the timer below looks.
        const int chooserOpenings = m_chooserOpenings;
        // The frame keeps the page from the user's own input; it lets this one click through.
        Frame1->setEnabled(true);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        Frame1->setEnabled(false);
        if (attempt < 2) {
            const std::weak_ptr<char> life = m_life;
            // After 1.5 seconds the click is repeated only if the count of openings has not moved.
            // The window may have gone or begun unloading by then, so life is tested before any
            // member is touched.
            QTimer::singleShot(1500, this, [this, life, attempt, chooserOpenings] {
                if (!life.expired() && !isUnloading() && m_chooserOpenings == chooserOpenings)
                    clickFileField(attempt + 1);
            });
        }
    });
}

QStringList Uploader::chooseResultFile(const QStringList& oldFiles)
{
    if (isUnloading())
        return oldFiles;
    // exec runs its own event loop, in which the window and its chooser can be destroyed. life and
    // the QPointer show this afterwards, and the function then returns without touching a member.
    const std::weak_ptr<char> life = m_life;
    QPointer<QFileDialog> chooser = new QFileDialog(this, chooserTitle(), QFileInfo(Result_Path).absolutePath(),
                                                    QStringLiteral("Zararo Files (*.Rst)"));
    chooser->setObjectName(QStringLiteral("UploadChooser"));
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    // The window would otherwise come up over its own chooser.
    m_choosing = true;
    // Counted before exec, because the repeat timer of clickFileField can fire while the dialog is
    // open and must see that a chooser has come up.
    ++m_chooserOpenings;
    const bool accepted = chooser->exec() == QDialog::Accepted;
    if (life.expired() || !chooser)
        return {};
    m_choosing = false;
    const QStringList files = chooser->selectedFiles();
    delete chooser;
    // Cancelling gives the page its earlier selection back and leaves Chosen_Path alone, so the
    // two still belong together.
    if (!accepted || files.isEmpty())
        return oldFiles;
    // The full path is kept here because the page shows only a file name; Uploader_Click needs the
    // path to compare files.
    Chosen_Path = files.constFirst();
    return {Chosen_Path};
}

void Uploader::Uploader_Click()
{
    // Three steps, each begun in the answer to the one before: the page is recognised, the file
    // field is read and checked, then the form is submitted. A refusal at one step ends the chain.
    checkPage([this](bool recognised) {
        if (!recognised) {
            refuseUpload();
            return;
        }
        onPage(readFieldScript(QStringLiteral("fupload1"), false), [this](const QVariant& answer) {
            if (isUnloading())
                return;
            // The field shows only the chosen file's name; the path it stands for is the one our
            // chooser returned for it, and that must be the open result itself.
            const QString shown = File_Field_Name(fieldRead(answer).value);
            // The name in the field must match our chooser's last answer before its path is
            // trusted to speak for the field. "C:\fakepath\EDU111.Rst" passes with a Chosen_Path
            // ending in EDU111.Rst, and only if that path and Result_Path are one file.
            if (shown.isEmpty() || shown != QFileInfo(Chosen_Path).fileName() ||
                !Same_File(Chosen_Path, Result_Path)) {
                Message_Box(QStringLiteral("SELECT THE PRESENT COURRSE TO UPLOAD: ") + Result_Path, vbCritical,
                            QStringLiteral("Wrong Zararo"));
                return;
            }
            const QString submit =
                QStringLiteral("(function(){%1var f=zEl('fup');if(f)f.value=%2;var b=zEl('upld');"
                               "if(!b)return false;b.click();return true;})()")
                    .arg(kFindElement, scriptString(Result_Path));
            // Set before the button is pressed, so that the wait does not judge the old page while
            // the reply is still on its way. If the button is not found no load follows, and the
            // flag is taken back below.
            m_loading = true;
            onPage(submit, [this](const QVariant& pressed) {
                if (isUnloading())
                    return;
                if (!pressed.toBool()) {
                    m_loading = false;
                    refuseUpload();
                    return;
                }
                Frame1->setTitle(QString());
                Wait_Upload_Done();
            });
        });
    });
}

void Uploader::Display_Uploads_Click()
{
    Wait_Ms(5);
    navigate(Upload_List_Address(programsettings::resultsSite()), true);
    Wait_Upload_List();
}

void Uploader::RRefresh_Click()
{
    Frame1->setTitle(QString());
    navigate(Upload_Page_Address(programsettings::resultsSite()), false);
    Wait_Upload_Page();
    Do_Events();
}

// Four arrow-key steps of the page, scrolled directly.
void Uploader::BroserUP_Click() { onPage(QStringLiteral("window.scrollBy(0,-160)"), {}); }
void Uploader::BrowserDN_Click() { onPage(QStringLiteral("window.scrollBy(0,160)"), {}); }

void Uploader::cancel_Click()
{
    // Exit can be asked for again while the waits below are running; only the first call goes on
    // to unload the window.
    if (m_exiting)
        return;
    m_exiting = true;
    Wait_Cancelled = true;
    Wait_Ms(50);
    // A wait ends at its next step; the window goes only once it has.
    for (int i = 0; i < 100 && m_wait.kind != Wait_Kind::None; ++i)
        Wait_Ms(10);
    // The loop above allows about a second, 100 rounds of 10 ms. A wait still open after that, for
    // instance one whose script has not answered, is ended here.
    if (m_wait.kind != Wait_Kind::None)
        endWait(true, false);
    setMainEnabled(true);
    Unload();
}

void Uploader::closeEvent(QCloseEvent* e) { Close_By_Way_Out(*this, e, [this] { cancel_Click(); }); }

// --- The three waits ---------------------------------------------------------------------------

void Uploader::startWait(Wait_Kind kind)
{
    // One wait at a time: a new page supersedes whatever the last wait was watching.
    if (m_wait.kind != Wait_Kind::None)
        endWait(true, false);
    m_wait.kind = kind;
    m_wait.steps = 0;
    // Limits in steps, not time. With the pauses set in waitAnswer they come to at least about 14
    // seconds for the upload page (700 x 20 ms), 60 for an upload (3000 x 20 ms) and 9 for the
    // list (900 x 10 ms), plus the time the scripts take.
    m_wait.maxSteps = kind == Wait_Kind::Upload_Page ? 700 : kind == Wait_Kind::Upload_Done ? 3000 : 900;
    ++m_wait.generation;
    // Read once for the wait, so that all its steps compare with the same account.
    m_expectedAccount = programsettings::expectedAccount();
    twips::move(Waitng, (twips::width(this) - twips::width(Waitng)) / 2,
                (twips::height(this) - twips::height(Waitng)) / 3);
    Waitng->show();
    Waitng->raise();
    // The page and upload waits lock the buttons in Frame2; Exit lies outside it and can still
    // cancel them. The list wait leaves the buttons usable, so another wait may replace it, and
    // takes its first step at once.
    if (kind != Wait_Kind::Upload_List) {
        Frame2->setEnabled(false);
        Wait_Cancelled = false;
        m_pause->start(20);
    } else {
        waitStep();
    }
}

void Uploader::waitStep()
{
    if (m_wait.kind == Wait_Kind::None)
        return;
    if (Wait_Cancelled)
        return endWait(true, false);
    ++m_wait.steps;
    QString script;
    switch (m_wait.kind) {
    case Wait_Kind::Upload_Page: script = readFieldScript(QStringLiteral("username"), true); break;
    case Wait_Kind::Upload_Done: script = readFieldScript(QStringLiteral("fupload1"), false); break;
    default: script = QStringLiteral("document.body?document.body.innerHTML:''"); break;
    }
    // An answer belongs to the wait that asked. If that wait has ended or been replaced meanwhile,
    // the numbers differ and the answer is dropped.
    const quint64 generation = m_wait.generation;
    onPage(script, [this, generation](const QVariant& answer) {
        if (generation == m_wait.generation && m_wait.kind != Wait_Kind::None)
            waitAnswer(answer);
    });
}

void Uploader::waitAnswer(const QVariant& answer)
{
    if (Wait_Cancelled)
        return endWait(true, false);
    // Until the page asked for has been read in, the browser still shows the one before.
    const bool arrived = !m_loading;
    const Field_Read read = fieldRead(answer);
    bool done = false;
    switch (m_wait.kind) {
    case Wait_Kind::Upload_Page:
        done = arrived && Upload_Page_Recognised(read.value, m_expectedAccount);
        break;
    case Wait_Kind::Upload_Done:
        // A loaded page without the file field is not the upload page coming back, so the wait
        // fails at once. An empty field ("V") means a fresh upload page and success; one still
        // holding a file name keeps the wait going.
        if (arrived && read.state == Field_Read::State::Missing)
            return endWait(false, true);
        done = arrived && read.state == Field_Read::State::Value && vb::Trim(read.value).isEmpty();
        break;
    default:
        done = arrived && answer.toString().contains(QStringLiteral("Uploaded Results"));
        break;
    }
    // Tested before the step limit, so a page that arrives on the very last step still counts as a
    // success.
    if (done)
        return endWait(true, true);
    if (m_wait.steps >= m_wait.maxSteps)
        return endWait(false, true);
    m_pause->start(m_wait.kind == Wait_Kind::Upload_List ? 10 : 20);
}

void Uploader::endWait(bool ok, bool report)
{
    // The kind is copied and the wait closed before anything is reported, because Do_Events and
    // the message box let other events run, and those must find no wait open. With report false
    // the wait ends silently, whatever ok says.
    const Wait_Kind kind = m_wait.kind;
    m_wait.kind = Wait_Kind::None;
    ++m_wait.generation;
    m_pause->stop();
    Waitng->hide();
    Frame2->setEnabled(true);
    if (ok && report && kind == Wait_Kind::Upload_List)
        Frame1->setTitle(QStringLiteral(" Uploaded Results Data Files: "));
    if (report) {
        Do_Events();
        if (!ok && isVisible() && !isUnloading())
            Message_Box(kConnectionPrompt, vbCritical, QStringLiteral("Internet Connection"));
    }
}

void Register_Upload_Window()
{
    // Only stores the opener; the window and its browser engine are not started until it is
    // called.
    Set_Upload_Window_Opener([] {
        Uploader::Show();
        return true;
    });
}
