/*
 * Reads one ini file through value(), which builds its own QSettings on each call; the named
 * getters only add a key and a default.
 */
#include "platform/core/programsettings.h"

#include "platform/core/folders.h"

#include <QSettings>

namespace programsettings {

QString filePath()
{
    return folders::join(folders::home(), QStringLiteral(".config/Zararo/Zararo.conf"));
}

QString value(const QString& key, const QString& defaultValue)
{
    // The default stands in only for an absent key: one that is present with nothing after the
    // equals sign gives the empty text.
    QSettings settings(filePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue).toString();
}

QString resultsSite() { return value(QStringLiteral("Upload/Site"), QString()); }
QString expectedAccount() { return value(QStringLiteral("Upload/Account"), QString()); }
QString convertAccessCode() { return value(QStringLiteral("Convert/AccessCode"), QStringLiteral("K402")); }
QString installFolder1() { return value(QStringLiteral("Install/Folder1"), QStringLiteral("/opt/Zararo")); }
QString installFolder2() { return value(QStringLiteral("Install/Folder2"), QStringLiteral("/usr/local/lib/Zararo")); }

}  // namespace programsettings
