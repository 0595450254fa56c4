#include "workspace/rules/studentno.h"

#include "platform/core/vbtext.h"

namespace {

struct Year_Range {
    double from;
    double to;
    const char* prefix;
};

// Serials were handed out in one run; each year's intake took the next block.
constexpr Year_Range Year_Prefixes[] = {
    {10000, 10938, "12/"}, {10939, 13269, "13/"}, {13270, 15801, "14/"}, {15802, 18849, "15/"},
    {18850, 21000, "16/"}, {21001, 23300, "17/"}, {23301, 25370, "18/"}, {25371, 25900, "19/"},
    {25901, 26750, "20/"}, {26751, 27350, "21/"}, {27351, 27660, "22/"}, {27661, 27860, "23/"},
    {27861, 28060, "24/"},
};

// The character at a 1-based position; a position outside the text is no "/".
bool slashAt(const QString& t, int pos1) { return pos1 >= 1 && pos1 <= t.size() && t.at(pos1 - 1) == u'/'; }

}  // namespace

QString Fix_Matric_Year(const QString& number)
{
    if (number.size() != 8 || !slashAt(number, 3))
        return number;
    const QString serial = vb::Right(number, 5);
    // A serial such as "1E999" reads as infinity, which lies in no range.
    const double value = vb::Val(serial);
    for (const Year_Range& r : Year_Prefixes) {
        if (value >= r.from && value <= r.to)
            return QLatin1String(r.prefix) + serial;
    }
    return number;
}

QString Clean_Student_No(const QString& number)
{
    QString n = vb::Trim(vb::UCase(number));
    n.remove(u' ');
    n.remove(u'`');
    n.replace(u'O', u'0');
    n.replace(u'I', u'1');
    n.replace(u'\\', u'/');
    // One pass, left to right: "///" becomes "//", not "/".
    n.replace(QStringLiteral("//"), QStringLiteral("/"));
    n.replace(QStringLiteral("UUG"), QStringLiteral("UGG"));
    n.replace(QStringLiteral("UGU"), QStringLiteral("UGG"));
    n.replace(QStringLiteral("GUU"), QStringLiteral("UGG"));
    if (n.startsWith(u'U'))
        n.replace(u'.', u'/');
    if (n.size() == 8)
        n = Fix_Matric_Year(n);
    return n;
}

bool Student_No_Checks(const QString& n, const QString& level)
{
    if (level.contains(QStringLiteral("NCE")) && n != QStringLiteral("ZZZ") && n != QStringLiteral("XXX")) {
        if (!slashAt(n, 3))
            return false;
        if (n.size() != 8 && !level.contains(QStringLiteral("Pre")))
            return false;
    }
    if (n.startsWith(u'U')) {
        if (!slashAt(n, 4) || !slashAt(n, 7))
            return false;
        if (!slashAt(n, 10) && !slashAt(n, 11))
            return false;
        if (!slashAt(n, int(n.size()) - 3))
            return false;
    }
    return true;
}
