#pragma once
// The start-up housekeeping of the program's folders: ~/Zararo (the result files, one folder
// per session) and the hidden settings folder ~/.Settings.Rst. The main window runs these
// steps at its first activation, in the order that keeps a second instance from touching
// the first one's files: folders, the single-instance lock, then anything that deletes.

#include <QString>
#include <QStringList>

// The session folder (a name under ~/Zararo) a result file belongs in, from its file name:
// the last 13 characters of the name (all of a shorter name), of those the first 9, blanks
// removed and "-" made "_"; a name that gives nothing beginning with "20" belongs in
// "Others.Rst". EDU1112024-2025.Rst gives 2024_2025. (The same rule as Session_Folder_Of_File.)
QString Session_Folder_From_File_Name(const QString& name);

// Creates ~/Zararo and ~/.Settings.Rst when missing. Errors are ignored.
void Make_Program_Folders();

// Deletes the "-journal" files whose database is gone, in ~/Zararo, its session folders, the
// back-up folder and the settings folder. Run before anything can arrive under such a name:
// SQLite would play the stale journal into the newcomer. Errors are ignored.
void Remove_Orphan_Journals();

// Settles every result file (*.Rst) in ~/Zararo, its session folders and the back-up folder
// that has a journal beside it, so that a write killed half-way is rolled back before anything
// copies the file. A file that cannot be settled keeps its journal. Errors are ignored.
void Settle_Result_Journals();

// The compacted copy a compaction writes in the settings folder before it replaces the result.
inline const QString Compaction_File_Name = QStringLiteral("TAVRELO.CMP");

// Deletes what earlier runs left behind: ~/Zararo/*.tmp, *.Dll, *.ldb and ~/.Settings.Rst/*.tmp
// (files directly in those folders only); the staged files (fileops::isStagedName) of the
// result, back-up, settings, workbook export and import folders, with their journals, and
// those earlier versions left (*.Rst.tmp, .*.Rst.*tmp) in the result folders; and the
// compacted copy TAVRELO.CMP. Errors are ignored.
void Delete_Leftover_Files();

// When the marker file Settings.Dat is missing, the settings folder is new or is to be reset:
// every file there is deleted except the single-instance lock file, then Settings.Dat is
// created empty. True when the reset ran.
bool Reset_Settings_Folder();

// Colo.Dll: the colour scheme, record 1 (of length 10) holding the number as text padded
// with blanks to 5 characters. Both ignore errors; Read gives false when nothing was read.
constexpr int Colour_Record_Length = 10;
bool Write_Colour_Scheme(int scheme);
bool Read_Colour_Scheme(int* scheme);

// The result files (*.Rst) lying directly in ~/Zararo, in list order.
QStringList Loose_Result_Files();

enum class Arrange_Outcome {
    Moved,       // now only in its session folder
    Kept_Newer,  // the session folder holds a newer file of that name; the loose one stays
    Failed,      // could not be copied or removed; left where it was
};
// Moves one loose result file into its session folder, through the one way results are moved
// (settled, copied under a temporary name with the loose file's time, checked, renamed into
// place). The loose file is deleted only after that; one whose byte-identical twin already
// stands in the session folder (a sorting killed half-way) is deleted at once. A newer file of
// the same name in the session folder is never replaced by an older one. A file that cannot
// be settled stays where it is, journal and all.
Arrange_Outcome Arrange_Result_File(const QString& name, QString* error = nullptr);

// Removes the session folders of ~/Zararo that are empty. A folder holding anything (a
// spreadsheet, say) stays.
void Remove_Empty_Session_Folders();
