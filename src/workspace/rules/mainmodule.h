#pragma once
// The program's shared state and the procedures every window uses. The variables live for
// the whole run, start empty and are never saved.

#include "platform/core/openfiles.h"

#include <QString>

// Every shared variable with its start value, in one place, so that a new run (or a test)
// starts from one assignment. The variables are used by their own names, which refer into
// the one Shared object; a new one goes into the structure too, with its name below.
struct Shared_State {
    // --- The open result and its course header
    QString Result_Path;
    QString Course_Code;
    QString Course_Title;
    int Course_Unit = 0;
    QString Course_Session;
    QString Course_Dept;
    QString Course_Level;
    QString Course_Semester;
    QString Lecturer_Name;
    QString Lecturer_Phone;

    QString Main_Caption;
    QString Gen_File_Name;
    int Open_Mode = 0;  // 1 open a result, 2 copy student numbers into the open one
    QString Picked_Code;
    QString Picked_Session;
    int List_Order = 0;
    QString Last_Result_Folder;

    // --- Counts of the last recalculation and report preparation
    double Grade_Count_A = 0;
    double Grade_Count_B = 0;
    double Grade_Count_C = 0;
    double Grade_Count_D = 0;
    double Grade_Count_E = 0;
    double Grade_Count_F = 0;
    double Report_Count_A = 0;
    double Report_Count_BB = 0;
    double Report_Count_B = 0;
    double Report_Count_CC = 0;
    double Report_Count_C = 0;
    double Report_Count_D = 0;
    double Report_Count_E = 0;
    double Report_Count_F = 0;
    // Rows of the last report preparation whose grade is "X": printed on the CA and NCE
    // sheets, counted in none of the grade counts.
    double Report_Count_X = 0;
    QString Duplicate_Numbers;
    bool Grading_Error = false;

    // --- Report options
    int Report_Type = 0;  // the Report_Kind 1..8
    int Degree_Format = 0;
    QString Report_Code;
    int Report_Audience = 0;
    int Report_Content = 0;
    int Line_Height = 0;
    int Page_No_On = 0;
    int Page_No_Format = 0;
    int NCE_TP_IT = 0;
    int Vantel_Project_IT = 0;
    int Degree_TP = 0;
    int Degree_Project = 0;
    int Report_Form_Loads = 0;  // loads of the report chooser in this run

    // --- Result sheets
    int Report_Reload_Count = 0;  // shared by the CA and NCE sheets: a showing of either rebuilds it once

    QString Conn_String;
};

inline Shared_State Shared;

// --- The open result and its course header -------------------------------------------------
inline QString& Result_Path = Shared.Result_Path;
inline QString& Course_Code = Shared.Course_Code;
inline QString& Course_Title = Shared.Course_Title;
inline int& Course_Unit = Shared.Course_Unit;
inline QString& Course_Session = Shared.Course_Session;
inline QString& Course_Dept = Shared.Course_Dept;
inline QString& Course_Level = Shared.Course_Level;
inline QString& Course_Semester = Shared.Course_Semester;
inline QString& Lecturer_Name = Shared.Lecturer_Name;
inline QString& Lecturer_Phone = Shared.Lecturer_Phone;

inline QString& Main_Caption = Shared.Main_Caption;
inline QString& Gen_File_Name = Shared.Gen_File_Name;
inline int& Open_Mode = Shared.Open_Mode;
inline QString& Picked_Code = Shared.Picked_Code;
inline QString& Picked_Session = Shared.Picked_Session;
inline int& List_Order = Shared.List_Order;
inline QString& Last_Result_Folder = Shared.Last_Result_Folder;

// --- Counts of the last recalculation and report preparation -------------------------------
inline double& Grade_Count_A = Shared.Grade_Count_A;
inline double& Grade_Count_B = Shared.Grade_Count_B;
inline double& Grade_Count_C = Shared.Grade_Count_C;
inline double& Grade_Count_D = Shared.Grade_Count_D;
inline double& Grade_Count_E = Shared.Grade_Count_E;
inline double& Grade_Count_F = Shared.Grade_Count_F;
inline double& Report_Count_A = Shared.Report_Count_A;
inline double& Report_Count_BB = Shared.Report_Count_BB;
inline double& Report_Count_B = Shared.Report_Count_B;
inline double& Report_Count_CC = Shared.Report_Count_CC;
inline double& Report_Count_C = Shared.Report_Count_C;
inline double& Report_Count_D = Shared.Report_Count_D;
inline double& Report_Count_E = Shared.Report_Count_E;
inline double& Report_Count_F = Shared.Report_Count_F;
inline double& Report_Count_X = Shared.Report_Count_X;
inline QString& Duplicate_Numbers = Shared.Duplicate_Numbers;
inline bool& Grading_Error = Shared.Grading_Error;

// --- Report options ------------------------------------------------------------------------
inline int& Report_Type = Shared.Report_Type;
inline int& Degree_Format = Shared.Degree_Format;
inline QString& Report_Code = Shared.Report_Code;
inline int& Report_Audience = Shared.Report_Audience;
inline int& Report_Content = Shared.Report_Content;
inline int& Line_Height = Shared.Line_Height;
inline int& Page_No_On = Shared.Page_No_On;
inline int& Page_No_Format = Shared.Page_No_Format;
inline int& NCE_TP_IT = Shared.NCE_TP_IT;
inline int& Vantel_Project_IT = Shared.Vantel_Project_IT;
inline int& Degree_TP = Shared.Degree_TP;
inline int& Degree_Project = Shared.Degree_Project;
inline int& Report_Form_Loads = Shared.Report_Form_Loads;

// --- Result sheets -------------------------------------------------------------------------
inline int& Report_Reload_Count = Shared.Report_Reload_Count;

inline QString& Conn_String = Shared.Conn_String;

// Resets every shared variable to its start value and gives up the single-instance lock (a
// new run; tests start from here).
void Reset_Shared_State();

// The connection string a database file is opened with.
QString Connection_String(const QString& path);

// --- Shared procedures ---------------------------------------------------------------------
QString Proper_Case(const QString& text);
QString Two_Digits(double n);
QString Remove_Spaces(const QString& text);
QString Semester_Name(const QString& semester);
bool Valid_Course_Code(const QString& code);

// Rebuilds the empty scratch database Unlock_DB.Dll; every failure is ignored.
void Create_Unlock_DB();
// The statement that builds the scratch database's one table.
QString Unlock_DB_Table_Text();
// Compacts a result file in place. The compacted copy is written first and replaces the
// file in one rename, so a failure leaves the original as it was. False with the reason.
bool Compact_Result(const QString& path, QString* error = nullptr);
// Takes the single-instance lock. The caller tells the user and ends the process when the
// lock is not taken: another instance holds it, or the lock file or its folder cannot be used.
struct Instance_Check {
    Instance_Lock lock = Instance_Lock::Failed;
    QString lockPath;
    bool folderUsable = false;  // false: the settings folder itself is missing or in the way
    QString why;                // the reason of a failure
};
Instance_Check Check_Double_Loading();
