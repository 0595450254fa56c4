/*
 * Works out where a copy of a result lands and whether a shown file may be deleted. The delete
 * check returns the first reason that applies: the folder, then a missing name, then the open
 * result.
 */
#include "filetools/rules/copyresult.h"

#include "filetools/rules/samefile.h"
#include "platform/core/folders.h"
#include "platform/core/vbtext.h"

// Without a "/" lastIndexOf gives -1, so mid(0) returns the whole text.
QString Path_File_Name(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString Copy_Destination(const QString& folder, const QString& resultPath)
{
    return folders::join(folder, Path_File_Name(resultPath));
}

Copy_Delete_Refusal Check_Copy_Delete(const QString& folder, const QString& name, const QString& openResult)
{
    // The folder is refused before anything is looked at, selected file or not.
    if (folders::samePath(vb::Trim(folder), folders::zararoRoot()))
        return Copy_Delete_Refusal::In_Result_Folder;
    if (name.isEmpty())
        return Copy_Delete_Refusal::No_File;
    const QString path = folders::join(folder, name);
    if (!vb::Trim(openResult).isEmpty() && Same_File(path, openResult))
        return Copy_Delete_Refusal::Open_Result;
    return Copy_Delete_Refusal::None;
}
