#pragma once
// The program's own settings: one ini file, ~/.config/Zararo/Zararo.conf, read afresh
// on every call so that a changed file takes effect without a restart. A key that is
// missing (or the whole file) gives the documented default; the program never writes
// the file itself.

#include <QString>

namespace programsettings {

// The settings file's full path.
QString filePath();

// [Upload] Site  - scheme and host of the college's results web site, e.g.
//                  "https://results.example.edu"; empty by default (upload then refuses).
QString resultsSite();
// [Upload] Account - the account name the upload page must show; empty by default.
QString expectedAccount();
// [Convert] AccessCode - the code that unlocks the conversion window; "K402" by default.
QString convertAccessCode();
// [Install] Folder1, Folder2 - the installation folders the updater refreshes;
//                  "/opt/Zararo" and "/usr/local/lib/Zararo" by default.
QString installFolder1();
QString installFolder2();

// Any key as text, with its default: "Group/Key".
QString value(const QString& key, const QString& defaultValue);

}  // namespace programsettings
