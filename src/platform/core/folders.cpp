/*
 * Works out the program's folders from the home folder and the user's desktop settings, afresh on
 * each call, so a change of environment shows at once. Asking for the desktop or documents folder
 * also creates it on disk, and so does asking for a workbook folder, though only the desktop above
 * it is made. Path comparisons resolve both sides through canonical() first and so read the disk
 * too.
 */
#include "platform/core/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace folders {

QString home()
{
    const QByteArray h = qgetenv("HOME");
    return h.isEmpty() ? QDir::homePath() : QDir::cleanPath(QString::fromLocal8Bit(h));
}

QString join(const QString& dir, const QString& name)
{
    // Avoids a double slash when dir is "/" or was written with a trailing one. Nothing else is
    // cleaned up.
    if (dir.endsWith(u'/'))
        return dir + name;
    return dir + u'/' + name;
}

QString zararoRoot() { return join(home(), QStringLiteral("Zararo")); }
QString backupRoot() { return join(home(), QStringLiteral("ResultBackUp")); }
QString settingsDir() { return join(home(), QStringLiteral(".Settings.Rst")); }
QString settingsFile(const QString& name) { return join(settingsDir(), name); }

namespace {

// Reads XDG_<key>_DIR from user-dirs.dirs; falls back to ~/<fallback>.
QString xdgUserDir(const char* key, const QString& fallback)
{
    QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = join(home(), QStringLiteral(".config"));
    QString dir;
    QFile f(join(configHome, QStringLiteral("user-dirs.dirs")));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        const QString wanted = QStringLiteral("XDG_%1_DIR").arg(QLatin1String(key));
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            // Including "=" keeps a longer key that begins the same from matching. The loop
            // doesn't stop at a match, so the last usable line wins.
            if (!line.startsWith(wanted + u'='))
                continue;
            QString value = line.mid(wanted.size() + 1).trimmed();
            if (value.startsWith(u'"') && value.endsWith(u'"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            // "$HOME/Desktop" becomes an absolute path here. A value that is still relative is
            // ignored, which leaves an earlier match or the fallback in place.
            value.replace(QStringLiteral("$HOME"), home());
            if (value.startsWith(u'/'))
                dir = value;
        }
    }
    // A desktop entry that points at the home folder itself means "no desktop folder".
    if (dir.isEmpty() || samePath(dir, home()))
        dir = join(home(), fallback);
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString canonical(const QString& p)
{
    const QFileInfo fi(p);
    const QString c = fi.canonicalFilePath();
    if (!c.isEmpty())
        return c;
    // Not on disk: resolve the nearest existing parent, keep the rest as written.
    QString abs = QDir::cleanPath(fi.absoluteFilePath());
    QString tail;
    QString head = abs;
    // Moves one name at a time from head to tail until head exists. With /h/link pointing to
    // /data, the missing /h/link/new/x ends with head /h/link and tail "/new/x", giving
    // /data/new/x. If only "/" is left, the cleaned absolute path is returned.
    while (!head.isEmpty() && head != QStringLiteral("/")) {
        const QFileInfo hi(head);
        if (hi.exists()) {
            const QString hc = hi.canonicalFilePath();
            return QDir::cleanPath(hc + tail);
        }
        const int slash = head.lastIndexOf(u'/');
        tail = head.mid(slash) + tail;
        head = slash <= 0 ? QStringLiteral("/") : head.left(slash);
    }
    return abs;
}

}  // namespace

QString desktop() { return xdgUserDir("DESKTOP", QStringLiteral("Desktop")); }
QString documents() { return xdgUserDir("DOCUMENTS", QStringLiteral("Documents")); }
QString excelOut() { return join(desktop(), QStringLiteral("EXL_OUT")); }
QString excelIn() { return join(desktop(), QStringLiteral("EXL_IN")); }

QString fromProgramPath(const QString& programPath)
{
    QString p = programPath;
    p.replace(u'\\', u'/');
    // The slash is optional, so "C:" alone matches too and ends up as the home folder.
    static const QRegularExpression drive(QStringLiteral("^[cC]:/?"));
    const QRegularExpressionMatch m = drive.match(p);
    // A path without drive C: only has its backslashes turned round.
    if (!m.hasMatch())
        return p;
    QString rest = p.mid(m.capturedLength());
    // The three named folders keep the home folder's own spelling.
    const QString first = rest.section(u'/', 0, 0);
    // "C:\Zararo\2024_2025" leaves first = "Zararo" and remainder = "2024_2025", which join to
    // Zararo/2024_2025 in the home folder.
    const QString remainder = rest.section(u'/', 1);
    auto attach = [&](const QString& base) {
        return remainder.isEmpty() ? base : join(base, remainder);
    };
    if (first.compare(QStringLiteral("Zararo"), Qt::CaseInsensitive) == 0)
        return attach(zararoRoot());
    if (first.compare(QStringLiteral("ResultBackUp"), Qt::CaseInsensitive) == 0)
        return attach(backupRoot());
    if (first.compare(QStringLiteral("Settings.Rst"), Qt::CaseInsensitive) == 0)
        return attach(settingsDir());
    // Other names keep the case they were written in, which matters where file names are
    // case-sensitive.
    return rest.isEmpty() ? home() : join(home(), rest);
}

bool samePath(const QString& a, const QString& b)
{
    // An empty path names nothing, so two empty ones aren't the same either.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonical(a) == canonical(b);
}

bool isUnder(const QString& path, const QString& root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    const QString p = canonical(path);
    const QString r = canonical(root);
    // The added slash keeps /a/bc from counting as under /a/b. A root of "/" already ends in one,
    // and a second would match nothing.
    return p == r || p.startsWith(r.endsWith(u'/') ? r : r + u'/');
}

}  // namespace folders
