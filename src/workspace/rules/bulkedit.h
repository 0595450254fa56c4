#pragma once
// Rules of the commands that change a whole column at once: adding a constant mark or a
// percentage of another column to every student, clearing a column, and the count of empty
// rows to append.

#include <QString>
#include <QVariantList>

class Database;

#include <optional>

// The column a score list item names: its first four characters (after trimming) as the
// file names its columns, compared without regard to case ("Ca1 (Test1)" is ca1, "CA  TOTAL"
// is ca, "EXAM" is exam). "" for an item that names no score column.
QString Score_Column(const QString& itemText);

// An UPDATE of every row of Result_data with its values bound, ready for Database::exec.
struct Column_Update {
    QString sql;
    QVariantList values;
};

// Adds mark to the target column of every row.
std::optional<Column_Update> Add_Constant_Update(const QString& targetItem, int mark);
// Adds percent / 100 of the source column to the target column of every row, fractions kept.
std::optional<Column_Update> Add_Percentage_Update(const QString& targetItem, const QString& sourceItem, int percent);

// The items of the two lists of "Add to Score(s)", in their order.
QStringList Add_Target_Items();
QStringList Add_Source_Items();

// The Clear Column options 1..4: what the question calls the column and where the field
// stands in Result_data (also the grid's column). nullopt outside 1..4.
struct Clear_Column_Choice {
    QString name;   // "CA1", "CA2", "CA3", "Exam"
    int field = 0;  // 2, 3, 4, 6
};
std::optional<Clear_Column_Choice> Clear_Column_Option(int index);

// --- Empty rows ------------------------------------------------------------------------------
// The most empty rows one click appends: as many as the two-character box can ask for.
constexpr int Empty_Rows_Limit = 99;
// The count box after it loses the focus: the number it holds (fractions kept), without
// blanks; "1" for anything below 1.
QString Empty_Count_Text(const QString& text);
// The rows one click appends: the box's number to the nearest whole (halves to even).
// nullopt when it is more than Empty_Rows_Limit or no finite number.
std::optional<int> Empty_Row_Count(const QString& text);
QString Empty_Count_Refusal(const QString& text);

// --- New rows ----------------------------------------------------------------------------------
// The serial number a row added to the result takes (an empty row, or a student typed in
// that is not there yet): one after the highest the result holds, 1 for a result without
// rows. Counting the rows instead would repeat a serial once rows have been deleted, and a
// range deletion by serial would then take both rows. -1 when the file cannot be read.
int Next_Serial_No(Database& db);
