/*
 * Compares account names, cuts file names and joins page addresses by text work alone: each result
 * depends only on the arguments, and no state is kept.
 */
#include "filetools/rules/uploadrules.h"

#include "platform/core/vbtext.h"

QString Normalised_Account(const QString& account) { return vb::UCase(vb::Trim(account)); }

bool Upload_Page_Recognised(const QString& shownAccount, const QString& expectedAccount)
{
    const QString expected = Normalised_Account(expectedAccount);
    return !expected.isEmpty() && Normalised_Account(shownAccount) == expected;
}

QString File_Field_Name(const QString& fieldText)
{
    const QString t = vb::Trim(fieldText);
    // With neither separator both searches give -1, so the cut starts at 0 and the whole text
    // comes back.
    const qsizetype cut = std::max(t.lastIndexOf(u'\\'), t.lastIndexOf(u'/'));
    return t.mid(cut + 1);
}

namespace {
QString pageOf(const QString& site, const QString& page)
{
    QString base = vb::Trim(site);
    // The page paths begin with their own slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + page;
}
}  // namespace

QString Upload_Page_Address(const QString& site) { return pageOf(site, QStringLiteral("/mis_results/upload.php")); }
QString Upload_List_Address(const QString& site) { return pageOf(site, QStringLiteral("/mis_results/browsedir.php")); }
