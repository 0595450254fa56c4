#pragma once
// The program's shared state and the procedures every window uses. The variables live for
// the whole run, start empty and are never saved.

#include <QString>

// --- The open result and its course header ---------------------------------------------
inline QString Result_Path;
inline QString Course_Code;
inline QString Course_Title;
inline int Course_Unit = 0;
inline QString Course_Session;
inline QString Course_Dept;
inline QString Course_Level;
inline QString Course_Semester;
inline QString Lecturer_Name;
inline QString Lecturer_Phone;

inline QString Main_Caption;
inline QString Gen_File_Name;
inline int Open_Mode = 0;          // 1 open a result, 2 copy student numbers into the open one
inline QString Picked_Code;
inline QString Picked_Session;
inline int List_Order = 0;
inline QString Last_Result_Folder;

// --- Counts of the last recalculation and report preparation ---------------------------
inline double Grade_Count_A = 0, Grade_Count_B = 0, Grade_Count_C = 0, Grade_Count_D = 0,
              Grade_Count_E = 0, Grade_Count_F = 0;
inline double Report_Count_A = 0, Report_Count_BB = 0, Report_Count_B = 0, Report_Count_CC = 0,
              Report_Count_C = 0, Report_Count_D = 0, Report_Count_E = 0, Report_Count_F = 0;
inline QString Duplicate_Numbers;
inline bool Grading_Error = false;

// --- Report options ------------------------------------------------------------------------
inline int Report_Type = 0;        // the Report_Kind 1..8
inline int Degree_Format = 0;
inline QString Report_Code;
inline int Report_Audience = 0;
inline int Report_Content = 0;
inline int Line_Height = 0;
inline int Page_No_On = 0;
inline int Page_No_Format = 0;
inline int NCE_TP_IT = 0;
inline int Vantel_Project_IT = 0;
inline int Degree_TP = 0;
inline int Degree_Project = 0;
inline int Report_Form_Loads = 0;  // loads of the report chooser in this run

inline QString Conn_String;

// Resets every shared variable to its start value (a new run; tests start from here).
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
// Takes the single-instance lock; when another instance holds it, says so and ends the process.
void Check_Double_Loading();
