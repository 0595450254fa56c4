#pragma once
// The report scratch database Rpt.Dll in the settings folder and its one table R_data: the
// open result copied row by row in sn order and regraded in the scheme of the report kind
// (see reportgrading.h), which the preview and the printed sheets read.
//
// Nothing here shows a message; the chooser decides what the user is told.

#include <QString>

#include <functional>

inline const QString Rpt_File = QStringLiteral("Rpt.Dll");

// ~/.Settings.Rst/Rpt.Dll.
QString Report_Database_Path();
// The statement that makes R_data, in the dialect of the result files' table texts.
QString R_data_Table_Text();

// Deletes the scratch database with the journal SQLite may have left beside it (a stale
// journal must never be replayed into a new file of the same name). False when a file is
// still there afterwards.
bool Delete_Report_Database(const QString& path);

// How many student rows the result file holds; -1 (with the reason) when it cannot be read
// as a result file.
int Result_Row_Count(const QString& resultPath, QString* error = nullptr);

struct Report_Data_Request {
    QString resultPath;
    QString reportPath;      // the scratch database, Report_Database_Path() in the program
    int reportKind = 0;      // Report_Type as the report buttons set it (6 for every degree format)
    int degreeFormat = 0;    // the chooser's degree format, which picks the degree scale
    double courseUnit = 0;
    // Run every so many rows while the rows are written, so the windows stay responsive.
    std::function<void()> pump;
};

enum class Report_Data_Outcome {
    Filled,        // R_data holds a copy of every row (possibly none, see endRowDeleted)
    Empty_Result,  // the result has no rows; R_data has been emptied
    Failed,        // see error; R_data is as it was before or was built anew empty
};

struct Report_Data_Result {
    Report_Data_Outcome outcome = Report_Data_Outcome::Failed;
    int rows = 0;                 // rows written into R_data
    bool endRowDeleted = false;   // a last "ZZZ" row was deleted from the result file
    bool rebuilt = false;         // the scratch database was made anew after a failure
    QString error;
};

// Copies the result into R_data and regrades every copy:
//  - the rows are read in sn order; a last row numbered "ZZZ" (the end row a recalculation
//    left behind) is deleted from the result file and not copied;
//  - the scratch database is created with R_data when missing, otherwise R_data is emptied;
//  - every row is written with its letter column, remarks, GP, GPA and units as
//    Regrade_Report_Row gives them, all in one transaction, and the report counts
//    (Report_Count_A ...) are set to the letters of the rows written.
// When the scratch database cannot be opened, emptied or filled it is deleted and built anew
// once; a second failure ends with Failed, the report counts at 0. A failure never leaves
// R_data half filled.
Report_Data_Result Fill_Report_Data(const Report_Data_Request& request);
