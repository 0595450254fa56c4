#pragma once
// The rules of converting a result: a new result file built from the old one's header and the
// first eight columns of its rows, put in its place in one rename.

#include "workspace/resultfile/resultfile.h"

#include <QString>

// The marker whose presence means the access code has been given on this computer.
QString Convert_Marker_Path();

// Whether a typed access code opens the window: both it and the expected code (the setting,
// as written in the settings file) upper-cased and trimmed, they must be equal. An empty
// answer (or a cancelled box) never does, and an empty expected code takes nothing.
bool Access_Code_Accepted(const QString& typed, const QString& expected);
// Whether the expected code is set at all: empty or blank, no answer could open the window.
bool Access_Code_Set(const QString& expected);

// Where the new file is built: beside the result, under a name no result list shows.
QString Convert_Work_Path(const QString& resultPath);

// Builds the new file at workPath from header (rows numbered 11 to 99, the unit as " 3") and
// from the student rows the file at resultPath holds (sn to total, in the order of student_no
// and sn; grade, GP and remarks at their defaults; rid numbered afresh). A file left at
// workPath is removed first; on failure nothing is left there.
bool Build_Converted_Result(const QString& resultPath, const QString& workPath, const Course_Header& header,
                            QString* error = nullptr);
