// Writes pictures of the program's windows, offscreen, into a folder, for a look at them as a
// user would see them:
//
//     screenshots <folder> [main|windows|all]
//
// "main" starts the main window the way the program does and saves its first frame as it
// was handed to the screen (main_first_frame.png), the window once its start-up work is
// done (main_settled.png), the open window with a result picked (openfile.png) and the main
// window showing the opened result (main_result.png). The logo's letters are stopped and
// moved on by a fixed number of steps, so that two runs give the same pictures.

#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/ui/deferrediconstyle.h"
#include "platform/ui/filechooser.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/wait_for.h"
#include "workspace/openfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

QString g_folder;
bool g_failed = false;

// What the window last handed to the screen, not a fresh rendering of it.
QImage onScreen(QWidget* w)
{
    return w->screen()->grabWindow(w->winId()).toImage();
}

void save(const QImage& image, const char* name)
{
    const QString path = QDir(g_folder).filePath(QString::fromLatin1(name));
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        g_failed = true;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Saves the window's first frame right after it is handed to the screen.
class FirstFrame final : public QObject {
public:
    explicit FirstFrame(Student* s) : QObject(s), m_s(s) { s->installEventFilter(this); }
    bool taken = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_s && e->type() == QEvent::Show && !m_surface) {
            m_surface = m_s->windowHandle();
            m_surface->installEventFilter(this);
        } else if (watched == m_s && e->type() == QEvent::Paint) {
            m_painted = true;
        } else if (watched == m_surface && !m_inside && !taken &&
                   (e->type() == QEvent::Expose || e->type() == QEvent::UpdateRequest)) {
            m_inside = true;
            static_cast<QObject*>(m_surface)->event(e);
            m_inside = false;
            if (m_painted) {
                taken = true;
                m_s->Timerlogo->stop();
                save(onScreen(m_s), "main_first_frame.png");
            }
            return true;
        }
        return false;
    }

private:
    Student* m_s;
    QWindow* m_surface = nullptr;
    bool m_painted = false;
    bool m_inside = false;
};

void settle(Student& s)
{
    s.Timerlogo->stop();
    for (int i = 0; i < 12; ++i)
        s.Timerlogo_Timer();
    for (int i = 0; i < 5; ++i)
        Wait_Ms(10);
}

void mainWindow()
{
    const QString session = folders::join(folders::zararoRoot(), QStringLiteral("2024_2025"));
    QStringList students;
    for (int i = 1; i <= 40; ++i)
        students << QStringLiteral("NCE/%1/%2").arg(2019 + i % 5).arg(10000 + i * 37);
    if (!writeResult(folders::join(session, QStringLiteral("EDU1112024-2025.Rst")), {}, students) ||
        !writeResult(folders::join(session, QStringLiteral("GSE1012024-2025.Rst")),
                     Fixture_Course{.code = QStringLiteral("GSE101"), .title = QStringLiteral("General Studies")})) {
        std::fprintf(stderr, "could not write the results\n");
        g_failed = true;
        return;
    }

    Student& s = Student::instance();
    auto* first = new FirstFrame(&s);
    s.showMaximized();
    s.raise();
    s.activateWindow();
    QTimer::singleShot(1000, &s, [&s] {
        if (s.First_Activation_Count == 0 && FormBase::activeForm() == nullptr)
            s.Form_Activate();
    });
    if (!waitFor([&] { return first->taken && s.startUpWorkDone(); }, 20000)) {
        std::fprintf(stderr, "the main window did not settle\n");
        g_failed = true;
        return;
    }
    settle(s);
    save(onScreen(&s), "main_settled.png");

    Last_Result_Folder = session;
    s.open_Click();
    OpenFile& w = OpenFile::instance();
    waitFor([&] { return w.isVisible(); }, 5000);
    if (!waitFor([&] { return w.Chooser->selectName(QStringLiteral("EDU1112024-2025.Rst")); }, 3000)) {
        w.Form_Activate();
        w.Chooser->selectName(QStringLiteral("EDU1112024-2025.Rst"));
    }
    settle(s);
    save(onScreen(&w), "openfile.png");
    w.OppenFile_Click();
    settle(s);
    save(onScreen(&s), "main_result.png");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots <folder> [main|windows|all]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of the same name each time: the open window shows its path.
    QDir home(QDir::tempPath() + QStringLiteral("/zararo_screenshots_home"));
    home.removeRecursively();
    QDir().mkpath(home.path());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zararo"));
    QApplication::setStyle(new Deferred_Icon_Style);
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("all");

    ScriptedHost host;
    if (which == QLatin1String("main") || which == QLatin1String("all"))
        mainWindow();
    for (const ShownBox& b : host.shown())
        std::printf("box: %s | %s\n", qPrintable(b.title), qPrintable(b.prompt));
    home.removeRecursively();
    return g_failed ? 1 : 0;
}
