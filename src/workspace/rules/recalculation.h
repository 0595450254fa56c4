#pragma once
// The data half of "Update": the walk over every row of the open result that cleans, rounds,
// totals, grades, checks and renumbers each row and stores it, and the removal of the "ZZZ"
// end rows afterwards. The window around it (what is hidden and shown, the messages, the
// transaction) is the main window's; what the walk finds on the way it hands back through
// the hooks, while the row concerned is the current row.

#include "workspace/rules/grading.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class Recordset;

struct Recalc_Hooks {
    // A duplicate row was stored; it is the recordset's current row and Duplicate_Numbers
    // already holds it.
    std::function<void(const QString& studentNo)> duplicate;
    // After every row, so that the windows keep painting.
    std::function<void()> rowDone;
};

struct Recalc_Walk {
    bool stored = true;            // false: a row could not be stored and the walk stopped there
    QString error;                 // why, when it stopped
    int rowsStored = 0;
    int uncounted = 0;             // rows graded "X", which count in no grade
    QString First_Duplicate_No;    // the number of the first duplicate row, "" when none
    // The band each "ZZZ" row was counted in, by bookmark (none for one graded "X"):
    // removing the row takes it off that count again.
    QHash<qint64, std::optional<Result_Band>> endRowBands;
};

// Walks the rows from the first to the last in the order they are loaded. Sets Grading_Error
// to false first and true for every row graded "X"; raises Grade_Count_A .. Grade_Count_F
// per row not graded "X"; appends every duplicate to Duplicate_Numbers. Counts are not
// cleared here.
Recalc_Walk Recalculate_Rows(Recordset& rs, const QString& courseLevel, const Recalc_Hooks& hooks = {});

struct End_Row_Removal {
    bool ok = true;
    QString error;
    int removed = 0;
    int uncountedRemoved = 0;  // of them, rows the walk graded "X"
};

// Removes the end row this run appended (by its bookmark, wherever it sorts; 0 when none was
// appended) and then every "ZZZ" row at the end of the order, lowering the count of the band
// each was counted in (a row the walk never counted lowers no count). Stops at the first
// deletion the file refuses.
End_Row_Removal Remove_End_Rows(Recordset& rs, qint64 appendedBookmark,
                                const QHash<qint64, std::optional<Result_Band>>& bands,
                                const std::function<void()>& rowDone = {});
