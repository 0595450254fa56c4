#pragma once
// The names, keys and numbers of each result sheet over the engine's one pipeline, and the
// options a build of a sheet takes from the program's shared state.

#include "reports/engine/sheetframe.h"

#include <QString>

#include <functional>

namespace sheets {

// The settings of a sheet by its name ("ca", "ExamCollege"); nullptr for a name that is no sheet.
const SheetSettings* sheetSettings(const QString& name);
// The sheet name of a Report_Kind 1..8, whether or not that sheet is built yet.
QString sheetNameOfKind(int kind);
// The preview's caption of a Report_Kind ("CA", "NCE", ...).
QString sheetCaptionOfKind(int kind);

// The report options and the examiner as they stand now, with the sheets' shared reload count.
SheetOptions Sheet_Options_Now();

// A count key of the grade summary: the count printed through Two_Digits ("00", "07", " 25").
CaptionKey countKey(const QString& key, std::function<double()> count);

// The NCE sheet's share of one grade among all graded students: "(" + whole per cent + "%)",
// halves to the even neighbour. With nobody graded every share is "(0%)".
QString Grade_Share_Text(double count);

}  // namespace sheets
