/*
 * Tries the resolved paths first, then device and inode numbers; files that stat cannot reach are
 * equal only by path.
 */
#include "filetools/rules/samefile.h"

#include "platform/core/folders.h"

#include <QFile>

#include <sys/stat.h>

bool Same_File(const QString& a, const QString& b)
{
    if (folders::samePath(a, b))
        return true;
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
