/*
 * Holds the checks around sending a result file to the results site. Check_Upload_Size measures,
 * compacts once when needed and measures again; the other functions compare account names, cut
 * file names and build page addresses without keeping any state.
 */
#include "filetools/rules/uploadrules.h"

#include "platform/core/events.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

#include <QFileInfo>

double Upload_Size_Mb(qint64 bytes)
{
    // Hundredths of the size are bytes / 10,240; a size exactly between two hundredths is a
    // whole number of 5,120 bytes and divides exactly, so the halves go to the even neighbour.
    return vb::Round_Even(double(bytes) / 10240.0) / 100.0;
}

bool Upload_Too_Large(double sizeMb) { return sizeMb > Upload_Size_Limit; }

QString Upload_Size_Title(double sizeMb)
{ return QStringLiteral("Size: ") + vb::Format(sizeMb, QStringLiteral("#0.#")) + QStringLiteral(" Mb"); }

namespace {
// A new QFileInfo each time, as one kept from before the compaction could answer with its cached
// size.
double measure(const QString& path) { return Upload_Size_Mb(QFileInfo(path).size()); }
}  // namespace

Upload_Size_Check Check_Upload_Size(const QString& path, const Compact_Function& compact)
{
    Upload_Size_Check check;
    check.sizeMb = measure(path);
    if (!Upload_Too_Large(check.sizeMb))
        return check;
    QString why;
    const bool ok = compact ? compact(path, &why) : Compact_Result(path, &why);
    if (!ok) {
        check.outcome = Upload_Size_Check::Outcome::Compaction_Failed;
        check.error = why;
        return check;
    }
    check.compacted = true;
    Wait_Ms(30);
    check.sizeMb = measure(path);
    if (Upload_Too_Large(check.sizeMb))
        check.outcome = Upload_Size_Check::Outcome::Too_Large;
    return check;
}

QString Normalised_Account(const QString& account) { return vb::UCase(vb::Trim(account)); }

bool Upload_Page_Recognised(const QString& shownAccount, const QString& expectedAccount)
{
    const QString expected = Normalised_Account(expectedAccount);
    return !expected.isEmpty() && Normalised_Account(shownAccount) == expected;
}

QString File_Field_Name(const QString& fieldText)
{
    const QString t = vb::Trim(fieldText);
    // Without a separator both searches give -1, so the cut starts at 0 and the whole text is
    // kept.
    const qsizetype cut = std::max(t.lastIndexOf(u'\\'), t.lastIndexOf(u'/'));
    return t.mid(cut + 1);
}

namespace {
QString pageOf(const QString& site, const QString& page)
{
    QString base = vb::Trim(site);
    // The page's path brings its own slash, so those at the end of the site are all dropped first.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + page;
}
}  // namespace

QString Upload_Page_Address(const QString& site) { return pageOf(site, QStringLiteral("/mis_results/upload.php")); }
QString Upload_List_Address(const QString& site) { return pageOf(site, QStringLiteral("/mis_results/browsedir.php")); }
