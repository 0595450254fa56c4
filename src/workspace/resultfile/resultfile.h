#pragma once
// The result file: one course in one session, an SQLite database named *.Rst with the
// course header in Result_ID and one row per student in Result_data.
//
// Nothing here touches the shared variables or shows a message: readers fill a
// Course_Header, writers take one, and the caller decides what to assign and what to say.
// Every function that writes to a file checks first that it is a result file, so a file of
// any other kind is never changed.

#include <QString>

#include <array>

class Database;

// --- Header rows -----------------------------------------------------------------------------

struct Header_Item {
    int sn;            // current numbering 111..999
    const char* item;  // the text stored in Result_ID.item
};

// The nine header rows in the order they are written. Item n (1..9) is stored as 111 * n;
// older files number it n or 11 * n.
const std::array<Header_Item, 9>& Header_Items();

// Which header item (1..9) a row number stands for in any of the three numberings, or 0.
int Header_Item_Of(double sn);

struct Course_Header {
    QString code;
    QString title;
    int unit = 0;
    QString session;
    QString dept;
    QString level;
    QString semester;
    QString lecturerName;
    QString lecturerPhone;

    // Filled by Read_Course_Header only.
    QString unitText;                   // the trimmed stored text of the unit row
    bool unitOk = true;                 // false when that text is not a 16-bit whole number
    std::array<bool, 9> present = {};   // item n-1 had a row in the file
    bool oldNumbering = false;          // some row is numbered 1 or 11

    bool has(int item) const { return item >= 1 && item <= 9 && present[item - 1]; }
};

// What the new-result and edit windows read from their fields.
struct Course_Fields {
    QString code;
    QString title;
    QString unit;
    QString dept;
    QString level;
    QString session;
    bool firstSemester = false;
    QString lecturerName;
    QString lecturerPhone;
};

// Turns the typed fields into the header as it is stored and held in the shared variables:
// every value trimmed, the unit the nearest whole number of what was typed (halves to even),
// the semester "1st" or "2nd", and every apostrophe in the code, title, department, level and
// lecturer's name turned into a backtick. The phone number and the session keep theirs.
Course_Header Header_From_Fields(const Course_Fields& fields);

QString Backtick_Apostrophes(const QString& text);

// --- Names and folders -----------------------------------------------------------------------

// UCase(Trim(code)) + Trim(session) with "/" as "-" + ".Rst", every blank removed:
// "edu 111" and "2024/2025" give "EDU1112024-2025.Rst".
QString Result_File_Name(const QString& code, const QString& session);
// The session's folder name: "/" as "_", every blank removed ("2024/2025" gives "2024_2025").
QString Session_Folder_Name(const QString& session);
// The session's folder under the result root (~/Zararo/2024_2025).
QString Session_Folder(const QString& session);
// Where the result of a course and session lives: Session_Folder + "/" + Result_File_Name.
QString Result_File_Path(const QString& code, const QString& session);

// --- Checking and opening --------------------------------------------------------------------

// The texts the windows show when a file is not a result file.
QString Invalid_Database_Message(const QString& path);
inline constexpr const char* Invalid_Database_Title = "Zararo File Error";

// Opens path as a result file: it must be an SQLite database holding both tables with all
// their columns. A file that is not is never opened for writing. False with the reason in
// error.
bool Open_Result_File(const QString& path, Database* db, QString* error = nullptr);
// The same check without keeping the file open.
bool Is_Result_File(const QString& path, QString* error = nullptr);

// Whether every page of the file reads as SQLite wrote it (quick_check: each page, each
// b-tree's shape and each record's format, without comparing indexes with their tables).
// Read only. False with the first fault found in error.
bool Result_File_Sound(const QString& path, QString* error = nullptr);
// What follows Invalid_Database_Message when the file failed Result_File_Sound.
QString Damaged_Result_Reason(const QString& fault);

// --- Reading and writing the header ----------------------------------------------------------

// Reads every Result_ID row in the table's order; a later row of an item overwrites an
// earlier one. Values are trimmed; the unit is read as a whole number (see unitOk).
// False when the file is not a result file or cannot be read.
bool Read_Course_Header(const QString& path, Course_Header* out, QString* error = nullptr);

// Replaces the header rows with the nine rows of header, in one transaction: on failure the
// rows stay as they were. Values are stored exactly as given.
bool Write_Course_Header(const QString& path, const Course_Header& header, QString* error = nullptr);

// Renumbers rows 1..9 and 11..99 to 111..999, in one transaction.
bool Upgrade_Header_Numbers(const QString& path, QString* error = nullptr);

// --- Creating --------------------------------------------------------------------------------

// The creating texts of the two tables.
QString Result_ID_Table_Text();
QString Result_data_Table_Text();

// Creates a new result file at path with header's nine rows and no student rows. The file
// is built under a temporary name in the same folder and renamed into place only when every
// statement succeeded; on failure nothing is left behind. Refuses a path that exists.
bool Create_Result_File(const QString& path, const Course_Header& header, QString* error = nullptr);
