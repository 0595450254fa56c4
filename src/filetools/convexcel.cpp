/*
 * Checks that a result is open and has records, asks before replacing an earlier workbook,
 * recalculates, and only then gathers the rows and writes them. The course details and the file
 * name are shared globals, so they must be set before the path is built from them. While the rows
 * are gathered and written, a banner takes the place of the result view, and success and failure
 * both end by bringing the view back.
 */
#include "filetools/convexcel.h"

#include "filetools/rules/excelexport.h"
#include "platform/core/events.h"
#include "platform/core/fileops.h"
#include "platform/core/folders.h"
#include "platform/core/messagehost.h"
#include "platform/core/recordset.h"
#include "platform/core/vbtext.h"
#include "platform/ui/inputhold.h"
#include "platform/ui/twips.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/student.h"

#include <QGroupBox>
#include <QLabel>

namespace {

// Each way out after the view is hidden must call this again with true and hide EX_EX, or the user
// is left without the grid.
void Show_Result_View(Student& main, bool on)
{
    main.DataGrid1->setVisible(on);
    main.Framedistri->setVisible(on);
    main.Fnd->setVisible(on);
}

// Worked out afresh at each call from Gen_File_Name, which must therefore be set first.
QString Export_Path() { return folders::join(Excel_Export_Folder(), Gen_File_Name); }

}  // namespace

void Export_Result_To_Excel(Student& main)
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    main.holdOpenResult();
    if (main.DataGrid1->isHidden())
        main.display_Result();
    if (main.Adodc1->Recordset().RecordCount() == 0) {
        Message_Box(QStringLiteral("    NO RECORDS FOUND     "), vbOKOnly, QStringLiteral(" Empty Zararo"));
        return;
    }

    Gen_File_Name = Excel_Export_Name(Course_Code, Course_Session);
    if (fileops::exists(Export_Path()) &&
        Message_Box(QStringLiteral("EXCEL  VERSION  FOR  THIS  RESULT  ALREADY  EXIST;  DO YOU  WANT  TO  OVERWRITE  "
                                   "IT ???:  ") +
                        Export_Path(),
                    vbYesNo, QStringLiteral("  Replaced Conversion")) != vbYes)
        return;
    // The earlier workbook is not deleted here: the new one replaces it only once it is whole.

    const InputHold hold;
    // A result the recalculation could not store, or one with invalid rows or duplicate
    // numbers, is not exported: the recalculation has told the user why, and a workbook of
    // part of the rows, or of grades that do not match the scores, would pass for the result.
    if (!main.Update_Result_Click() || Grading_Error || !Duplicate_Numbers.isEmpty()) {
        Message_Box(QStringLiteral(" NO EXCEL FILE HAS BEEN CREATED FOR THIS RESULT: CORRECT WHAT THE UPDATE "
                                   "REPORTED AND EXPORT AGAIN "),
                    vbExclamation, QStringLiteral("Error in Excel Conversion"));
        return;
    }

    main.EX_EX->raise();
    // Centred across, with a fifth of the spare height above it: a banner 5,000 twips high on a
    // screen of 15,000 sits at 2,000.
    twips::move(main.EX_EX, (twips::screenWidth() - twips::width(main.EX_EX)) / 2,
                vb::Int((twips::screenHeight() - twips::height(main.EX_EX)) / 5));
    Show_Result_View(main, false);
    main.EX_EX->show();
    Do_Events();

    // The cleaned title replaces the shared one, so it outlasts the export.
    Course_Title = Clean_Export_Title(Course_Title);
    const Export_Course course{Course_Code, Course_Title,    Course_Session,
                               Course_Level, Course_Semester, Course_Dept,    Course_Unit};
    const QList<Export_Row> rows = Export_Rows(main.Adodc1->Recordset());
    Do_Events();

    QString why;
    // Named again from the present course values, since the recalculation and the event loop have
    // both run since the overwrite question.
    Gen_File_Name = Excel_Export_Name(Course_Code, Course_Session);
    // The book is not tried when the folder cannot be made, and why goes to both steps so the
    // message can add the reason.
    const bool saved = fileops::makeDir(Excel_Export_Folder(), &why) && Write_Export_Book(Export_Path(), course, rows, &why);
    if (!saved) {
        Message_Box(Gen_File_Name + QStringLiteral(" IS NOT ACCESSIBLE, PROBABLY OPENED BY ANOTHER APPLICATION !") +
                        QStringLiteral("\n\n") + why,
                    vbCritical, QStringLiteral("Error in Excel Conversion"));
        Show_Result_View(main, true);
        main.EX_EX->hide();
        return;
    }
    Message_Box(QStringLiteral(" EXCEL FILE FOR THIS RESULT HAS BEEN SUCESFULY CREATED ON THE DESKTOP EXL_OUT FOLDER "),
                vbInformation, QStringLiteral("  Zararo to Excel:  ") + Excel_Export_Folder() + QStringLiteral("  => ") + Gen_File_Name);
    Show_Result_View(main, true);
    main.EX_EX->hide();
    Do_Events();
}
