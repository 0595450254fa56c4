#include "filetools/loadexcel.h"

#include "filetools/resultview.h"
#include "filetools/rules/excelimport.h"
#include "platform/core/database.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/xlsxreader.h"
#include "platform/ui/controls.h"
#include "platform/ui/inputhold.h"
#include "platform/ui/twips.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr double kWidth = 12765, kHeight = 8730;

using controls::boldFont;

QLabel* centredLabel(QWidget* parent, const char* name, double l, double t, double w, double h)
{
    // Made without text: the labels name the workbook of the open course, which Form_Load puts in.
    QLabel* label = controls::caption(parent, QString(), l, t, w, h);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(boldFont(12));
    return label;
}

QPushButton* bigButton(QWidget* parent, const QString& text, const char* name, double l, double t, double w, double h)
{
    QPushButton* b = controls::button(parent, text, name, l, t, w, h);
    b->setFont(boldFont(12));
    return b;
}

// Why a workbook could not be read, as the message says it.
QString Unreadable_Reason(const xlsx::Read_Result& r, qint64 maxRows)
{
    switch (r.failure) {
    case xlsx::Failure::Missing:
        return QStringLiteral("THE FILE CANNOT BE OPENED");
    case xlsx::Failure::NotWorkbook:
        return QStringLiteral("IT IS NOT AN EXCEL WORKBOOK (.xlsx)");
    case xlsx::Failure::Damaged:
        return QStringLiteral("THE WORKBOOK IS DAMAGED OR INCOMPLETE");
    case xlsx::Failure::NoSheet:
        return QStringLiteral("THE WORKBOOK HAS NO WORKSHEET");
    case xlsx::Failure::TooLarge:
        return QStringLiteral("THE WORKBOOK IS TOO LARGE TO BE UNPACKED SAFELY");
    case xlsx::Failure::TooManyRows:
        return QStringLiteral("ITS FIRST SHEET HAS MORE THAN %L1 USED ROWS").arg(maxRows);
    case xlsx::Failure::NoLibrary:
        return r.detail;
    case xlsx::Failure::None:
        break;
    }
    return {};
}

}  // namespace

LoadExcel::LoadExcel() : Form<LoadExcel>(Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("LoadExcel"));
    setWindowTitle(QStringLiteral("Copy Zararo From Excel"));
    setModalByConvention(true);
    resize(twips::toPxX(kWidth), twips::toPxY(kHeight));

    OsenXPForm1 =
        controls::titleStrip(this, QStringLiteral("Copy Zararo From Excel"), controls::titleFont(), kWidth, 450);

    Label1 = centredLabel(this, "Label1", 480, 720, 12015, 1095);
    LabelCreate = centredLabel(this, "LabelCreate", 1560, 2880, 9615, 405);
    create_excel_file = bigButton(this, QStringLiteral(" Create"), "create_excel_file", 5520, 3360, 1815, 735);
    create_excel_file->setToolTip(QStringLiteral("Create Excel Zararo"));

    Waitng = new QLineEdit(QStringLiteral(" W a i t    L o a d i n g . . . . "), this);
    Waitng->setObjectName(QStringLiteral("Waitng"));
    Waitng->setReadOnly(true);
    Waitng->setAlignment(Qt::AlignCenter);
    Waitng->setFont(boldFont(12, QStringLiteral("Arial Black")));
    Waitng->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(64,0,64); color: white; }"));
    twips::setGeometry(Waitng, 600, 3960, 5535, 495);
    Waitng->hide();

    LabelLoad = centredLabel(this, "LabelLoad", 1440, 5400, 9855, 405);
    Load_Excel_File = bigButton(this, QStringLiteral(" Load "), "Load_Excel_File", 5520, 5880, 1815, 735);
    Load_Excel_File->setToolTip(QStringLiteral("Load Course Zararo from Excel"));
    cancel = bigButton(this, QStringLiteral(" Exit"), "cancel", 10440, 6960, 1815, 1095);

    OsenXPStatusBar1 = controls::statusStrip(this, 8235, kWidth, 495);

    connect(create_excel_file, &QPushButton::clicked, this, &LoadExcel::create_excel_file_Click);
    connect(Load_Excel_File, &QPushButton::clicked, this, &LoadExcel::Load_Excel_File_Click);
    connect(cancel, &QPushButton::clicked, this, &LoadExcel::cancel_Click);

    Timer1 = keepInFront(400);
    centreOnScreen();
}

void LoadExcel::paintEvent(QPaintEvent*) { controls::paintToolBackground(this); }

void LoadExcel::Form_Load()
{
    Desktop_Folder = folders::desktop();
    fileops::makeDir(folders::join(Desktop_Folder, QStringLiteral("EXL_IN")));
    Import_Book_Name = ::Import_Book_Name(Course_Code, Course_Session);
    Import_Book_Path = folders::join(folders::join(Desktop_Folder, QStringLiteral("EXL_IN")), Import_Book_Name);

    LabelCreate->setText(QStringLiteral("Create Excel File: ") + Import_Book_Name +
                         QStringLiteral(" In the EXL_IN folder on the Desktop"));
    LabelLoad->setText(QStringLiteral("Load Zararo From: ") + Import_Book_Name +
                       QStringLiteral(" In the EXL_IN folder on the Desktop"));
    Label1->setText(QStringLiteral("Zararo must be arranged in the: ") + Import_Book_Path +
                    QStringLiteral(" Excel file Created in this format: Column A1: StudentNumber, Column A2: CA, Column "
                                   "A3: EXAM. Zararo will not be Loaded corectly if Number, CA & EXAM are not arranged "
                                   "in the Columns as specified."));
}

void LoadExcel::create_excel_file_Click()
{
    const QString title = QStringLiteral("   Excel File Already Created: ") + QStringLiteral("::") + Import_Book_Path;
    // Only this course's template is touched; the other workbooks in EXL_IN are the user's.
    if (fileops::exists(Import_Book_Path) &&
        Message_Box(Import_Book_Path +
                        QStringLiteral(": HAS ALREADY BEEN CREATED !  DO YOU WANT TO REPLACE IT WITH A NEW EMPTY ONE ???"),
                    vbYesNo, title) != vbYes)
        return;

    QString why;
    if (!fileops::makeDir(QFileInfo(Import_Book_Path).absolutePath(), &why) ||
        !Write_Import_Template(Import_Book_Path, &why)) {
        Message_Box(Import_Book_Path + QStringLiteral(": COULD NOT BE CREATED !") + QStringLiteral("\n\n") + why,
                    vbCritical, QStringLiteral("   Excel File Not Created: ::") + Import_Book_Path);
        return;
    }
    Message_Box(QStringLiteral("EXCEL FILE HAS BEEN SUCESFULY CREATED IN THE EXL_IN FOLDER ON THE DESKTOP"),
                vbExclamation, QStringLiteral("::") + Import_Book_Path);
}

void LoadExcel::hideWait()
{
    Waitng->hide();
    // Lets the windows repaint without the strip before the caller's message box comes up.
    Do_Events();
}

void LoadExcel::Load_Excel_File_Click()
{
    if (!fileops::exists(Import_Book_Path)) {
        Message_Box(Import_Book_Name + QStringLiteral(" HAS NOT BEEN CREATED !"), vbCritical,
                    Import_Book_Name + QStringLiteral(" Not Found "));
        return;
    }
    // The windows paint while the sheet is read, but take no clicks: a second Load meanwhile
    // would add the rows twice.
    const InputHold hold;
    twips::move(Waitng, (twips::width(this) - twips::width(Waitng)) / 2,
                (twips::height(this) - twips::height(Waitng)) / 2);
    Waitng->raise();
    Waitng->show();
    Do_Events();

    // Nothing reaches the result unless the whole sheet can: a refusal leaves it empty and
    // the window open, so the user can mend the workbook and load again.
    const QString notLoaded = Import_Book_Name + QStringLiteral(" Not Loaded");
    const xlsx::Limits limits;
    xlsx::Sheet sheet;
    const xlsx::Read_Result read = xlsx::Read_First_Sheet(Import_Book_Path, &sheet, limits);
    if (!read.ok()) {
        hideWait();
        Message_Box(QStringLiteral("NOTHING HAS BEEN LOADED FROM: ") + Import_Book_Path +
                        QStringLiteral(", ") + Unreadable_Reason(read, limits.maxRows) + QStringLiteral(".") +
                        (read.failure == xlsx::Failure::NoLibrary ? QString() : QStringLiteral("\n\n") + read.detail),
                    vbCritical, notLoaded);
        return;
    }
    const Import_Plan plan = Plan_Import(sheet);
    if (!plan.refused.isEmpty()) {
        hideWait();
        Message_Box(QStringLiteral("NOTHING HAS BEEN LOADED FROM: ") + Import_Book_Path +
                        QStringLiteral(", THESE ROWS OF THE SHEET ARE NOT CORRECT: ") +
                        Refused_Rows_Text(plan.refused) + QStringLiteral("."),
                    vbCritical, notLoaded);
        return;
    }

    Student& main = Student::instance();
    DataControl* data = main.Adodc1;
    // The rows go to the open result's own file, whatever the data control was left on. It is
    // bound here, not through the view, which would report a file it cannot read (one another
    // program holds locked, say) as damaged before the message below tells why.
    const bool rebound = !folders::samePath(data->path(), Result_Path);
    QString why;
    const bool stored = (!rebound || filetools::bindOpenResult()) &&
                        data->Batch([&] { return Store_Import_Rows(data->Connection(), plan.rows, &why); });
    if (!stored) {
        if (why.isEmpty())
            why = data->lastError();
        // A batch that failed leaves the rows as the file holds them; the view needs laying
        // out again only over rows bound here.
        if (rebound && folders::samePath(data->path(), Result_Path))
            main.Display();
        hideWait();
        Message_Box(QStringLiteral("NOTHING HAS BEEN LOADED FROM: ") + Import_Book_Path +
                        QStringLiteral(", THE RESULT COULD NOT BE SAVED AND IS LEFT AS IT WAS.\n\n") + why,
                    vbCritical, notLoaded);
        return;
    }
    main.Display();

    Waitng->hide();
    hide();
    Do_Events();
    if (data->Recordset().RecordCount() == 0) {
        show();
        Message_Box(QStringLiteral("NO RECORDS LOADED FROM: ") + QStringLiteral(" ") + Import_Book_Path +
                        QStringLiteral(". MAY BE THERE WERE NO RESULT RECORDS OR THE RECORDS WERE NOT PUT INTO THE "
                                       "CORRECT COLUMNS AS APPOPRIATE."),
                    vbCritical, QStringLiteral(" Empty Loading"));
    }
    main.Update_Result_Click();
    setMainEnabled(true);
    Unload();
}

void LoadExcel::cancel_Click()
{
    Wait_Ms(5);
    setMainEnabled(true);
    Unload();
}
