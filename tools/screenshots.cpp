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
//
// "windows" saves the other windows as a user meets them, each in a home of its own: the
// result view, the score entry panel chosen after a Session for NCE run, the report chooser,
// the course editor, the new-result window, the merge, conversion, duplicate, spreadsheet
// import and copy windows (some also while they work), the spreadsheet export's waiting
// banner, and the updater's window.

#include "filetools/copydatabase.h"
#include "filetools/cvt.h"
#include "filetools/duplicatedb.h"
#include "filetools/loadexcel.h"
#include "filetools/merge_course.h"
#include "filetools/rules/convert.h"
#include "filetools/toolwindows.h"
#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/folders.h"
#include "platform/ui/deferrediconstyle.h"
#include "platform/ui/filechooser.h"
#include "platform/ui/twips.h"
#include "reporting/reportform.h"
#include "reporting/reportopener.h"
#include "reporting/reportsview.h"
#include "updater/update.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/wait_for.h"
#include "workspace/courseinfo.h"
#include "workspace/createnewr.h"
#include "workspace/editcourse.h"
#include "workspace/openfile.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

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
    s.showAtStart();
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

// --- The other windows -------------------------------------------------------------------

QString g_homes;

// The main window as the program leaves it once started.
Student& startedMain()
{
    Student& s = Student::instance();
    // The letters move on only in settle, by the same steps each run.
    s.Timerlogo->stop();
    s.show();
    s.Form_Activate();
    waitFor([&s] { return s.startUpWorkDone(); }, 20000);
    settle(s);
    return s;
}

struct Row {
    const char* number;
    double ca1 = 0, ca2 = 0, ca3 = 0, exam = 0;
};

QString resultPath() { return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst")); }

// Writes a result with these rows (sn 1, 2, 3 ...), opens it and shows it.
bool openResult(const QList<Row>& rows, const Fixture_Course& c = {})
{
    if (!writeResult(resultPath(), c))
        return false;
    Database db;
    if (!db.open(resultPath()))
        return false;
    int sn = 0;
    for (const Row& r : rows)
        if (!db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) values (?, ?, ?, ?, ?, ?)"),
                     {++sn, QString::fromLatin1(r.number), r.ca1, r.ca2, r.ca3, r.exam}))
            return false;
    db.close();
    Result_Path = resultPath();
    Take_Course_Header(fixtureHeader(c));
    Student::instance().display_Result();
    return true;
}

void closeAll()
{
    ReportsView::unload();
    ReportForm::unload();
    EditCourse::unload();
    createnewr::unload();
    Merge_Course::unload();
    CVT::unload();
    DuplicateDB::unload();
    LoadExcel::unload();
    CopyDataBase::unload();
    OpenFile::unload();
    Student::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Report_Connection.close();
}

// Runs one picture's set-up in a home of its own, with the main window started, and leaves
// nothing of it for the next.
void inHome(const char* name, const std::function<bool()>& shoot)
{
    const QString home = QDir(g_homes).filePath(QLatin1String(name));
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    Reset_Shared_State();
    QDir().mkpath(folders::settingsDir());
    Main_Caption = QStringLiteral("R E S U L T    V E R S I O N    2 0 23");
    startedMain();
    if (!shoot()) {
        std::fprintf(stderr, "%s: the window could not be set up\n", name);
        g_failed = true;
    }
    closeAll();
}

void grabbed(QWidget& w, const char* name)
{
    Do_Events();
    save(w.grab().toImage(), name);
}

void otherWindows()
{
    inHome("result_view", [] {
        QList<Row> rows;
        QList<QByteArray> numbers;
        for (int i = 1; i <= 40; ++i)
            numbers << QStringLiteral("NCE/%1/%2").arg(2019 + i % 5).arg(10000 + i * 37).toLatin1();
        for (int i = 1; i <= 40; ++i)
            rows << Row{numbers[i - 1].constData(), 0, 0, 0, double(20 + i % 40)};
        if (!openResult(rows))
            return false;
        Student& s = Student::instance();
        s.TA->setText(QStringLiteral("4"));
        s.TF->setText(QStringLiteral("2"));
        s.visib[2]->click();
        grabbed(s, "result_view.png");
        return true;
    });
    inHome("entry_after_session", [] {
        QList<QByteArray> numbers;
        QList<Row> rows;
        for (int i = 0; i < 30; ++i)
            numbers << QStringLiteral("14/%1").arg(13500 + i).toLatin1();
        for (int i = 0; i < 30; ++i)
            rows << Row{numbers[i].constData(), double(i % 10), 5, 0, double(30 + i)};
        if (!openResult(rows))
            return false;
        // The entry panel chosen after a Session for NCE run under the chooser.
        Student& s = Student::instance();
        s.score_Click();
        s.c1->setChecked(true);
        s.exm->setChecked(true);
        s.NCE_Ses_Click();
        s.Select_Scores->click();
        grabbed(s, "entry_after_session.png");
        return true;
    });
    inHome("reportform", [] {
        if (!openResult({{"UGG/ED/19/101", 10, 10, 10, 42}, {"UGG/ED/19/102", 10, 10, 5, 33}, {"UGG/ED/19/103", 5, 5, 5, 26}},
                        Fixture_Course{.level = QStringLiteral("300")}))
            return false;
        Student::instance().rep_Click();
        if (!ReportForm::exists())
            return false;
        ReportForm& f = ReportForm::instance();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        grabbed(f, "reportform.png");
        return true;
    });
    inHome("editcourse", [] {
        if (!openResult({{"A1"}, {"A2"}}))
            return false;
        Student& s = Student::instance();
        s.setWindowTitle(Main_Caption + QStringLiteral(" :       ") + Result_Path);
        s.editres_Click();
        EditCourse& w = EditCourse::instance();
        w.Form_Activate();
        w.show();
        grabbed(w, "editcourse.png");
        return true;
    });
    inHome("createnewr", [] {
        Student::instance().createnew->trigger();
        if (!createnewr::exists())
            return false;
        createnewr& w = createnewr::instance();
        const auto type = [](QLineEdit* box, const char* text) {
            box->clear();
            box->insert(QLatin1String(text));
        };
        type(w.ccode, "edu 111");
        w.ccode_LostFocus();
        type(w.ctitle, "Foundations of Education");
        type(w.cunit, "3");
        w.cunit_LostFocus();
        w.LVL->click();
        w.ComboNCE->setCurrentIndex(2);
        emit w.ComboNCE->activated(2);
        type(w.Dept, "school of education");
        w.Dept_LostFocus();
        w.SEM[1]->click();
        type(w.LectName, "ada obi");
        w.LectName_LostFocus();
        type(w.LectPhone, "08030000000");
        w.show();
        w.LVL->click();
        grabbed(w, "createnewr.png");
        return true;
    });
    inHome("merge_course", [] {
        if (!openResult({{"14/13500", 10, 10, 10, 40}}))
            return false;
        const QString other = folders::join(folders::desktop(), QStringLiteral("merge"));
        if (!writeResult(folders::join(other, QStringLiteral("EDU111B2024-2025.Rst")), Fixture_Course{.code = QStringLiteral("EDU 111B")},
                         {QStringLiteral("14/13500"), QStringLiteral("14/13501")}) ||
            !writeResult(folders::join(other, QStringLiteral("EDU1112013-2014.Rst")), Fixture_Course{.session = QStringLiteral("2013/2014")}))
            return false;
        Last_Result_Folder = other;
        Student::instance().M_erg_Click();
        Do_Events();
        Merge_Course& w = Merge_Course::instance();
        if (w.Tcode->text().isEmpty())
            w.Form_Activate();
        if (!w.Chooser->selectName(QStringLiteral("EDU111B2024-2025.Rst")))
            return false;
        w.show();
        grabbed(w, "merge_course.png");
        w.Frame3->show();
        twips::setWidth(w.FrameLoad2, twips::width(w.FrameLoad1) * 0.4);
        grabbed(w, "merge_course_progress.png");
        return true;
    });
    inHome("cvt", [] {
        if (!openResult({{"B2", 5, 6, 7, 40}, {"A1", 1.5, 2, 3, 50}, {"XXX"}}))
            return false;
        Main_Caption = QStringLiteral("R E S U L T");
        Student& s = Student::instance();
        if (!s.Update_Result_Click())
            return false;
        QDir().mkpath(QFileInfo(Convert_Marker_Path()).absolutePath());
        QFile marker(Convert_Marker_Path());
        if (!marker.open(QIODevice::WriteOnly))
            return false;
        marker.close();
        s.CvtDB_Click();
        if (!CVT::exists())
            return false;
        CVT& w = CVT::instance();
        w.Form_Activate();
        w.Waitng->move((w.width() - w.Waitng->width()) / 2, (w.height() - w.Waitng->height()) / 3);
        w.Waitng->show();
        grabbed(w, "cvt.png");
        return true;
    });
    inHome("excel_export", [] {
        if (!openResult({{"14/13500", 1, 0, 0, 5}}))
            return false;
        Student& s = Student::instance();
        s.resize(1280, 900);
        ScriptedHost answers;
        bool saved = false;
        // The banner shows while the export runs; the box at its end is the moment to take it.
        WatchingHost watch(&answers, [&] {
            if (!saved) {
                saved = true;
                save(s.grab().toImage(), "excel_export_banner.png");
            }
        });
        s.ConvExcel_Click();
        return saved;
    });
    inHome("duplicatedb", [] {
        if (!openResult({{"A1", 5, 5, 5, 40}}))
            return false;
        Student::instance().DupDB_Click();
        if (!DuplicateDB::exists())
            return false;
        DuplicateDB& w = DuplicateDB::instance();
        w.C1[1]->click();
        grabbed(w, "duplicatedb.png");
        return true;
    });
    inHome("loadexcel", [] {
        if (!openResult({}, Fixture_Course{.code = QStringLiteral("EDU 111")}))
            return false;
        Student::instance().Copy_Excel_Click();
        if (!LoadExcel::exists())
            return false;
        LoadExcel& w = LoadExcel::instance();
        grabbed(w, "loadexcel.png");
        w.Waitng->show();
        twips::move(w.Waitng, (twips::width(&w) - twips::width(w.Waitng)) / 2,
                    (twips::height(&w) - twips::height(w.Waitng)) / 2);
        grabbed(w, "loadexcel_wait.png");
        return true;
    });
    inHome("copydatabase", [] {
        if (!openResult({{"14/13500"}}))
            return false;
        const QString stick = folders::join(folders::desktop(), QStringLiteral("stick"));
        const QString name = QStringLiteral("EDU1112024-2025.Rst");
        if (!writeResult(folders::join(stick, QStringLiteral("GSE1012024-2025.Rst"))) ||
            !writeResult(folders::join(stick, name)))
            return false;
        Student::instance().Copy_Database_Click();
        Do_Events();
        CopyDataBase& w = CopyDataBase::instance();
        if (w.RDS->text().isEmpty())
            w.Form_Activate();
        w.show();
        if (!w.Chooser->goTo(stick) || !w.Chooser->selectName(name))
            return false;
        grabbed(w, "copydatabase.png");
        w.Waitng->move((w.width() - w.Waitng->width()) / 2, (w.height() - w.Waitng->height()) / 3);
        w.Waitng->show();
        grabbed(w, "copydatabase_wait.png");
        return true;
    });

    // The updater's window as its outcomes read: one folder updated and one that failed,
    // and the usual two folders updated. Never shown: its activation would run the update.
    Update failed;
    failed.showOutcome(QStringLiteral("/opt/Zararo/Zararo UPDATED\nEror Copying Zararo.exe file (/usr/local/lib/Zararo/Zararo)"));
    grabbed(failed, "veltrin_update.png");
    Update usual;
    usual.showOutcome(QStringLiteral("/opt/Zararo/Zararo UPDATED\n/usr/local/lib/Zararo/Zararo UPDATED"));
    grabbed(usual, "veltrin_update_usual.png");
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
    QDir().mkpath(home.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zararo"));
    QApplication::setStyle(new Deferred_Icon_Style);
    Register_Report_Window();
    Register_File_Tool_Windows();
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_folder);
    const QString which = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("all");

    g_homes = home.filePath(QStringLiteral("windows"));
    ScriptedHost host;
    if (which == QLatin1String("main") || which == QLatin1String("all"))
        mainWindow();
    if (which == QLatin1String("windows") || which == QLatin1String("all")) {
        closeAll();
        otherWindows();
    }
    home.removeRecursively();
    return g_failed ? 1 : 0;
}
