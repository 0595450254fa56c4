#pragma once
// The rules of converting a result: a new result file built from the old one's header and the
// first eight columns of its rows, put in its place in one rename.

#include "platform/core/fileops.h"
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

// Builds the new file in work, staged beside the result (opened here), from header (rows
// numbered 11 to 99, the unit as " 3") and from the student rows the file at resultPath holds
// (sn to total, in the order of student_no and sn; grade, GP and remarks at their defaults;
// rid numbered afresh). On failure nothing is left of work.
bool Build_Converted_Result(const QString& resultPath, fileops::StagedFile& work, const Course_Header& header,
                            QString* error = nullptr);
