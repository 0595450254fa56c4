#pragma once
// The program's fixed folders. The program thinks of them as folders on drive C:;
// on this desktop drive C: is the user's home folder. Every place that needs one
// of these folders asks here, so the mapping lives in one spot.

#include <QString>

namespace folders {

// The user's home folder ($HOME), read afresh on every call.
QString home();
// C:\Zararo - the result files, one folder per session.
QString zararoRoot();
// C:\ResultBackUp - back-ups of result files.
QString backupRoot();
// C:\Settings.Rst - the program's own hidden folder.
QString settingsDir();
// A file inside the settings folder.
QString settingsFile(const QString& name);
// The desktop and documents folders (XDG user dirs), created when missing.
QString desktop();
QString documents();
// The desktop folders workbooks are exchanged through: EXL_OUT for exports, EXL_IN for the
// import template and the workbook to import.
QString excelOut();
QString excelIn();
// Turns a path written the program's way (C:\Zararo\2024_2025) into a real one.
QString fromProgramPath(const QString& programPath);

// Canonical comparison of two paths: both resolved (links, "..", trailing "/").
// Paths that do not exist are compared by their cleaned absolute form.
bool samePath(const QString& a, const QString& b);
// True when path is root itself or lies under it.
bool isUnder(const QString& path, const QString& root);
// Joins with "/".
QString join(const QString& dir, const QString& name);

}  // namespace folders
