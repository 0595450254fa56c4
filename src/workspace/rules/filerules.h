#pragma once
// Rules of the commands that open, list, back up, delete, copy and re-head result files.
// Plain functions: they touch files and databases but never the windows, the shared
// variables or the message boxes; the windows decide what to show.

#include "workspace/resultfile/resultfile.h"

#include <QString>
#include <QStringList>

// --- Names -----------------------------------------------------------------------------------

// The name a result is backed up under: the last 20 characters of its path with the folder
// separators taken out (.../2024_2025/AB12024-2025.Rst gives 025AB12024-2025.Rst). A file
// name longer than 20 characters is kept whole instead, so that two courses whose names
// differ only in their first characters never share one back-up.
QString Backup_File_Name(const QString& resultPath);

// Where a result is backed up: the back-up folder + Backup_File_Name.
QString Backup_File_Path(const QString& resultPath);

// The session folder a file name belongs in: of its last 13 characters (a shorter name
// whole) the first 9, blanks removed and "-" made "_" (EDU1112024-2025.Rst gives
// 2024_2025); "Others.Rst" when that does not begin with "20".
QString Session_Folder_Of_File(const QString& fileName);

// Whether a course code is itself a duplicate's (ends in "." or "_"): such a result is not
// duplicated again.
bool Is_Duplicate_Code(const QString& courseCode);

// The name of a file whose extension reads ".RST" with the extension written ".Rst";
// every other name is returned unchanged (".rst" and other mixed cases stay as they are).
QString Rst_Extension_Name(const QString& fileName);

// Renames the file at path when Rst_Extension_Name changes its name. newPath receives the
// path the file has afterwards (path itself when nothing needed renaming). An existing
// file of the new name is never replaced: that is a failure.
bool Fix_Rst_Extension(const QString& path, QString* newPath, QString* error = nullptr);

// --- Lists -----------------------------------------------------------------------------------

// The value List_Order takes for the session order, the one order the lists offer.
inline constexpr int List_Order_By_Session = 2;

// Newest session first: x goes before y when the trimmed last 13 characters of x are
// greater than those of y, or when the last 13 characters of both are equal and x is the
// smaller name. Comparisons are exact, by character code.
bool Session_Order_Before(const QString& x, const QString& y);

// The names in session order (oldest session last); names that compare equal keep the
// order they came in.
QStringList Session_Order_Sort(const QStringList& names);
// Ascending session order, for the lists that show the oldest session first.
QStringList Session_Order_Sort_Ascending(const QStringList& names);

// The size box text: bytes / 1,024,000 to one decimal place (halves to even), in "#0.#"
// with " Mb": 1,228,800 bytes read "1.2 Mb", 2,048,000 bytes "2. Mb".
QString Db_Size_Text(qint64 bytes);

// --- Paths -----------------------------------------------------------------------------------

// Where a result-file window starts browsing: the folder of the result opened or merged last
// when it still exists, else the result root (made when missing).
QString Browse_Start_Folder(const QString& lastFolder);

// True when path is the folder of result files itself or lies under it (real paths
// compared; the case of a name is never changed).
bool Under_Result_Root(const QString& path);

// --- Reading for the chooser -----------------------------------------------------------------

// The number of student rows of a result file.
bool Count_Student_Rows(const QString& path, qint64* count, QString* error = nullptr);

// What deleting a result file asks the user to type: its course code, or, for a result whose
// code was saved blank, its file name, so that neither an empty answer (Cancel) nor a slip
// of the keyboard confirms the deletion.
struct Delete_Confirmation {
    QString expected;
    bool byFileName = false;
};
// False when the file cannot be read as a result file or has no course code row.
bool Read_Delete_Confirmation(const QString& path, Delete_Confirmation* out, QString* error = nullptr);

// --- Deleting a result file --------------------------------------------------------------

enum class Delete_Check {
    Allowed,    // the typed code is the file's code
    Wrong_Code, // anything else, the empty answer (Cancel) included
};

// The typed text must equal what the file asks for exactly: case counts and nothing is
// trimmed. The empty answer never allows a deletion.
Delete_Check Check_Delete_Code(const QString& typed, const QString& fileCode);

// --- Rows of the open result -------------------------------------------------------------------

// Deletes every student row, in one transaction.
bool Delete_All_Rows(const QString& path, QString* error = nullptr);
// Deletes the rows whose sn lies between from and to, both included, in one transaction.
bool Delete_Row_Range(const QString& path, double from, double to, QString* error = nullptr);
// The text a range box is given back: its number as the program writes one ("7", "0", "3.5").
QString Range_Text(double value);

// --- Copying student numbers -----------------------------------------------------------------

enum class Copy_Numbers_Result {
    Copied,
    Target_Not_Empty,   // the result to fill has rows (targetRows tells how many)
    Failed,             // the source cannot be read, has no rows, or a write failed
};

// Fills the empty result at target with the student numbers of source, in the order of
// student_no: sn 1, 2, 3 ... and every other column at its default. One transaction: the
// emptiness of target is checked inside it, and on any failure target is left as it was.
Copy_Numbers_Result Copy_Student_Numbers(const QString& source, const QString& target, qint64* copied = nullptr,
                                         qint64* targetRows = nullptr, QString* error = nullptr);

// --- Editing the course header -----------------------------------------------------------------

// What an edit of the course header does to the file, worked out before anything is touched.
struct Course_Edit_Plan {
    QString currentPath;  // the file as it is now
    QString renamedPath;  // in its own folder under the name the new code and session call for
    bool sameFile = false;// renamedPath names the current file (names compared without regard to case)
    bool move = false;    // the file lies under the result root and its session changed
    QString moveFolder;   // the new session's folder, when moving
    QString finalPath;    // where the file ends: renamedPath, or in moveFolder when moving
};

Course_Edit_Plan Plan_Course_Edit(const QString& currentPath, const QString& code, const QString& session,
                                  const QString& shownSession);

enum class Course_Edit_Result {
    Done,
    Name_Exists,     // another file already has renamedPath
    Target_Exists,   // something already lies at finalPath in the session folder
    Folder_Blocked,  // moveFolder exists but is not a folder
    Value_Too_Long,  // a header value does not fit the header column
    Failed,          // a folder, rename or header write failed; the file is as it was
};

// The longest value a header row holds.
inline constexpr int Header_Value_Limit = 70;

// Checks every target first, then renames or moves the file and rewrites its header in one
// transaction. On any refusal or failure the file keeps its name, place and header.
Course_Edit_Result Apply_Course_Edit(const Course_Edit_Plan& plan, const Course_Header& header,
                                     QString* error = nullptr);
