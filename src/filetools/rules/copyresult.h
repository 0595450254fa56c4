#pragma once
// Rules of the window that copies the open result to another drive or folder and deletes
// result files in the folder it shows.

#include <QString>

// The file name part of a result path: what follows its last "/"; the whole path when it
// has none; "" for "".
QString Path_File_Name(const QString& path);

// Where a copy into folder lands: the folder, one "/" and the result's own file name.
QString Copy_Destination(const QString& folder, const QString& resultPath);

// Why a file shown in the window may not be deleted through it.
enum class Copy_Delete_Refusal {
    None,
    No_File,          // no file is selected
    In_Result_Folder, // the result folder itself; its session folders are not refused
    Open_Result,      // the file is the open result
};

// folder and name are the file list's folder and its selected entry; openResult is
// Result_Path ("" when none is open).
Copy_Delete_Refusal Check_Copy_Delete(const QString& folder, const QString& name, const QString& openResult);
