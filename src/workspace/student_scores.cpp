// Score entry: the user picks which score columns to type, then types one student at a time.
// Each entry finds the student's row (or adds it), writes the chosen scores, recomputes the
// row's CA and total and stores it at once; grading waits for "Update".

#include "workspace/student.h"

#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/onscreen.h"
#include "platform/ui/twips.h"
#include "platform/ui/typinglimit.h"
#include "workspace/rules/bulkedit.h"
#include "workspace/rules/mainmodule.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double kChooserWidth = 5415, kChooserHeight = 2415;
constexpr double kEntryWidth = 7215, kEntryHeight = 2655;
// While a panel is open the grid is kept short, so that the entry panel fits under it.
constexpr double kShortGrid = 5000;

using controls::button;
using controls::caption;

QLineEdit* box(QWidget* parent, const char* name, int limit)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    Limit_Typing(t, limit);
    return t;
}

// The score a box holds: the number its text begins with, taken down to the whole number at
// or below it (12.9 is 12, -0.5 is -1); a text that begins with no number is 0.
double Typed_Score(const QLineEdit* box) { return vb::Int(vb::Val(box->text())); }

bool ticked(const QCheckBox* b) { return b->isChecked(); }

}  // namespace

void Student::lookLikePanel(QGroupBox* panel)
{
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral(
        "QGroupBox#%1 { background: #ece9d8; border: 2px solid #7f9db9; border-radius: 4px; margin-top: 10px;"
        " font-weight: bold; }"
        "QGroupBox#%1::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; background: #ece9d8; }")
                             .arg(panel->objectName()));
}

void Student::buildScoreEntry()
{
    // --- The column chooser.
    Fselect_Score->setTitle(QStringLiteral("Select Score(s) to Enter"));
    lookLikePanel(Fselect_Score);
    twips::setGeometry(Fselect_Score, 0, 0, kChooserWidth, kChooserHeight);
    QCheckBox** boxes[4] = {&c1, &c2, &c3, &exm};
    const char* names[4] = {"c1", "c2", "c3", "exm"};
    const char* labels[4] = {"CA Test1", "CA Test2", "CA Test3", "Exam"};
    const double rows[4] = {480, 960, 1440, 1800};
    for (int i = 0; i < 4; ++i) {
        caption(Fselect_Score, QLatin1String(labels[i]), 480, rows[i], 1300, 300);
        *boxes[i] = new QCheckBox(Fselect_Score);
        (*boxes[i])->setObjectName(QLatin1String(names[i]));
        twips::setGeometry(*boxes[i], 1900, rows[i], 300, 300);
    }
    Select_Scores = button(Fselect_Score, QStringLiteral("Select"), "Select_Scores", 3360, 360, 1455, 855);
    Enter_exit = button(Fselect_Score, QStringLiteral(" Exit"), "Enter_exit", 3360, 1440, 1455, 855);
    connect(Select_Scores, &QPushButton::clicked, this, &Student::Select_Scores_Click);
    connect(Enter_exit, &QPushButton::clicked, this, &Student::Enter_exit_Click);

    // --- The entry panel: the number row, then the chosen score rows stacked under it.
    EnterScores->setTitle(QStringLiteral("Enter Scores"));
    lookLikePanel(EnterScores);
    twips::setGeometry(EnterScores, 0, 0, kEntryWidth, kEntryHeight);
    Frameno = new QFrame(EnterScores);
    Frameno->setObjectName(QStringLiteral("Frameno"));
    twips::setGeometry(Frameno, 120, 340, 4215, 420);
    caption(Frameno, QStringLiteral("Stud No:"), 0, 60, 1000, 300);
    Tsn = box(Frameno, "Tsn", 20);
    twips::setGeometry(Tsn, 4215 - 3135, 0, 3135, 420);

    QFrame** frames[4] = {&Framet1, &Framet2, &Framet3, &Frameexam};
    QLineEdit** entries[4] = {&T1, &T2, &T3, &Exam};
    const char* frameNames[4] = {"Framet1", "Framet2", "Framet3", "Frameexam"};
    const char* entryNames[4] = {"T1", "T2", "T3", "Exam"};
    const char* entryLabels[4] = {"Test1", "Test2", "Test3", "Exam"};
    for (int i = 0; i < 4; ++i) {
        auto* f = new QFrame(EnterScores);
        f->setObjectName(QLatin1String(frameNames[i]));
        twips::setGeometry(f, 360, 800 + 400 * i, 2295, 420);
        caption(f, QLatin1String(entryLabels[i]), 0, 60, 800, 300);
        QLineEdit* t = box(f, entryNames[i], 4);
        twips::setGeometry(t, 840, 0, 735, 420);
        f->hide();
        *frames[i] = f;
        *entries[i] = t;
    }
    Enterscore = button(EnterScores, QStringLiteral(" Enter"), "Enterscore", 3720, 1740, 1335, 840);
    EnterExit = button(EnterScores, QStringLiteral(" Exit"), "EnterExit", 5400, 1680, 1455, 840);
    QLabel* note = caption(EnterScores,
                           QStringLiteral("Tab and Shist+Tab keys and the Enter keys are useful here for fast data entry."),
                           2640, 840, 3255, 855);
    note->setWordWrap(true);
    connect(Enterscore, &QPushButton::clicked, this, &Student::Enterscore_Click);
    connect(EnterExit, &QPushButton::clicked, this, &Student::EnterExit_Click);
    // Enter in any of the boxes stores the entry at once; Tab and Shift+Tab move between them.
    for (QLineEdit* t : {Tsn, T1, T2, T3, Exam})
        connect(t, &QLineEdit::returnPressed, this, &Student::Enterscore_Click);
    setTabOrder(Tsn, T1);
    setTabOrder(T1, T2);
    setTabOrder(T2, T3);
    setTabOrder(T3, Exam);
    setTabOrder(Exam, Enterscore);
    setTabOrder(Enterscore, EnterExit);
}

void Student::keepScorePanelsOver()
{
    if (!m_panelLocked)
        return;
    if (!Fselect_Score->isHidden() || !EnterScores->isHidden())
        twips::setHeight(DataGrid1, kShortGrid);
    for (QGroupBox* panel : {Fselect_Score, EnterScores, FrameScore, ClearCol})
        if (!panel->isHidden())
            panel->raise();
}

void Student::score_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    // The menu is locked while a panel is open; a second chooser would clear the columns
    // the open entry panel stores into.
    if (m_panelLocked)
        return;
    Entry_Test1 = Entry_Test2 = Entry_Test3 = Entry_Exam = false;
    for (QCheckBox* b : {c1, c2, c3, exm})
        b->setChecked(false);
    Display();
    twips::setHeight(DataGrid1, kShortGrid);
    Fselect_Score->raise();
    twips::move(Fselect_Score, (twips::screenWidth() - kChooserWidth) / 2, 3000);
    Keep_On_Screen(Fselect_Score);
    Fselect_Score->show();
    DataGrid1->setEnabled(false);
    Framedistri->setEnabled(false);
    Fnd->hide();
    Enables(0);
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
}

void Student::Select_Scores_Click()
{
    Fselect_Score->hide();
    Recordset& rs = Adodc1->Recordset();
    if (rs.RecordCount() > 0)
        rs.MoveLast();
    for (QLineEdit* t : {Tsn, T1, T2, T3, Exam})
        t->clear();
    for (QFrame* f : {Framet1, Framet2, Framet3, Frameexam})
        f->hide();

    // The chosen rows stand under the number row in their fixed order, without gaps.
    double top = 800;
    auto stack = [&top](QFrame* row) {
        twips::setTop(row, top);
        row->show();
        top += 400;
    };
    if (ticked(c1)) {
        stack(Framet1);
        Entry_Test1 = true;
    }
    if (ticked(c2)) {
        stack(Framet2);
        Entry_Test2 = true;
    }
    if (ticked(c3)) {
        stack(Framet3);
        Entry_Test3 = true;
    }
    if (ticked(exm)) {
        stack(Frameexam);
        Entry_Exam = true;
    }

    // A command run under the chooser may have laid the grid out at its full height again.
    twips::setHeight(DataGrid1, kShortGrid);
    twips::move(EnterScores, (twips::screenWidth() - kEntryWidth) / 2,
                twips::top(DataGrid1) + twips::height(DataGrid1) + 20);
    Keep_On_Screen(EnterScores);
    EnterScores->raise();
    EnterScores->show();
    Tsn->setFocus();
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
}

void Student::Enterscore_Click()
{
    const QString number = vb::Trim(Tsn->text());
    if (number.isEmpty()) {
        Message_Box(QStringLiteral("      NUMBER IS WRONGLY TYPED OR DOES NOT EXIST     "), vbOKOnly,
                    QStringLiteral("Invalid Number"));
        Tsn->setFocus();
        return;
    }

    // A back-up or a course edit run meanwhile (the Tools menu stays usable) left the data
    // control on the scratch database: the entry goes into the open result all the same.
    holdOpenResult();
    Recordset& rs = Adodc1->Recordset();
    // Any refusal of the data source ends the entry here: the new row or the half-made
    // change is taken back first, so that the reload shows the file as it is.
    auto failed = [&] {
        rs.CancelUpdate();
        Message_Box(QStringLiteral("An Error has been Encountered you may need to Exit Score Entry and come in again"),
                    vbCritical, QStringLiteral("Score Entry Error"));
        Display();
        twips::setHeight(DataGrid1, kShortGrid);
    };

    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    // The number stands in the search as a literal value only.
    const QString criteria =
        QStringLiteral("student_no = '") + vb::Replace(number, QStringLiteral("'"), QStringLiteral("''")) +
        QStringLiteral("'");
    if (!rs.Find(criteria, 0, adSearchForward)) {
        const int sn = Next_Serial_No(Adodc1->Connection());
        if (sn < 0 || !rs.lastError().isEmpty() || !rs.AddNew())
            return failed();
        const bool ok = rs.setValue(QStringLiteral("sn"), sn) &&
                        rs.setValue(QStringLiteral("student_no"), number) &&
                        rs.setValue(QStringLiteral("ca1"), 0) && rs.setValue(QStringLiteral("ca2"), 0) &&
                        rs.setValue(QStringLiteral("ca3"), 0) && rs.setValue(QStringLiteral("exam"), 0);
        if (!ok)
            return failed();
    }

    // A column that is not chosen keeps what it holds.
    auto score = [&](const char* column, bool chosen, const QLineEdit* from) {
        return !chosen || rs.setValue(QLatin1String(column), Typed_Score(from));
    };
    auto number_of = [&](const char* column) { return rs.value(QLatin1String(column)).toDouble(); };
    bool ok = score("ca1", Entry_Test1, T1) && score("ca2", Entry_Test2, T2) && score("ca3", Entry_Test3, T3);
    ok = ok && rs.setValue(QStringLiteral("ca"), number_of("ca1") + number_of("ca2") + number_of("ca3"));
    ok = ok && score("exam", Entry_Exam, Exam);
    ok = ok && rs.setValue(QStringLiteral("total"), number_of("ca") + number_of("exam"));
    if (!ok || !rs.Update())
        return failed();

    for (QLineEdit* t : {Tsn, T1, T2, T3, Exam})
        t->clear();
    Tsn->setFocus();
}

void Student::Enter_exit_Click()
{
    Fselect_Score->hide();
    DataGrid1->setEnabled(true);
    Framedistri->setEnabled(true);
    Enables(1);
    Fnd->show();
    display_Result();
}

void Student::EnterExit_Click()
{
    for (QCheckBox* b : {c1, c2, c3, exm})
        b->setChecked(false);
    EnterScores->hide();
    Framedistri->setEnabled(true);
    DataGrid1->setEnabled(true);
    display_Result();
    Display();
    Fnd->show();
    Enables(1);
    for (int i = 0; i < 4; ++i)
        visib_Click(i);
}
