#pragma once
// Writing a workbook the safe way: it is built under a hidden temporary name beside its
// target and renamed into place only once it is whole, so a failure (a full disk, a folder
// that cannot be written) never leaves half a workbook and never destroys the one that was
// there before.

#include <QString>

#include <functional>

struct lxw_workbook;
struct lxw_worksheet;

// Builds a new workbook with one worksheet through fill, which returns false to give up
// (with its reason in *error), and saves it at path, replacing a file that is there.
// False with the reason when anything failed; the target is then as it was.
bool Save_Workbook(const QString& path, const std::function<bool(lxw_workbook*, lxw_worksheet*, QString*)>& fill,
                   QString* error = nullptr);

// A workbook file name holds no folder: a "/" or a control character (which headers written
// by older versions may carry) is dropped.
QString One_File_Name(QString name);
