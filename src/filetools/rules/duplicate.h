#pragma once
// The rules of duplicating a result: a copy of the file under a course code that differs by
// one added character, in the file's name and in the copy's header.

#include <QString>

// The suffix of option 1 (".") or 2 ("_"); empty for any other index.
QString Code_Suffix(int index);

// The open result's path with every occurrence of the code as it stands in file names (every
// blank removed) followed by the suffix: ".../EDU1112024-2025.Rst" gives
// ".../EDU111.2024-2025.Rst". Letter case must match exactly.
QString Duplicate_Path(const QString& resultPath, const QString& courseCode, int index);

// The code the duplicate's header holds: the course code as it is, blanks and all, and the suffix.
QString Duplicate_Code(const QString& courseCode, int index);

// Why a duplicate path cannot be used ("" when it can): it is the result's own file (its name
// does not hold the code) or its folder does not exist (the code stood in a folder's name too).
QString Duplicate_Path_Problem(const QString& resultPath, const QString& duplicatePath);

// Makes the duplicate: the result's file copied to duplicatePath with the course-code row of
// its header (row 111, 11 or 1) set to code. The copy is finished under a temporary name beside
// the duplicate and renamed into place last, so a failure leaves an earlier duplicate as it was
// and no half-made file behind.
bool Make_Duplicate(const QString& resultPath, const QString& duplicatePath, const QString& code,
                    QString* error = nullptr);
