#pragma once

#include <QString>

// True when both paths name one file: the same path once links and ".." are resolved, or
// the same file reached under another name (a hard link, a name in other letter case on a
// medium that ignores case).
bool Same_File(const QString& a, const QString& b);
