#include "workspace/rules/studentno.h"

#include "platform/core/vbtext.h"

#include <algorithm>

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

// The year prefix ("12/" ...) of the year a five-character serial was handed out in, or
// nullptr when it lies in no year's range.
const char* Year_Prefix_Of(QStringView serial)
{
    // A serial of five digits, as nearly all are, is its own value; anything else is read
    // as vb::Val reads it. A serial such as "1E999" reads as infinity, which lies in no range.
    double value = 0;
    bool digits = true;
    for (const QChar c : serial) {
        if (c < u'0' || c > u'9') {
            digits = false;
            break;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    if (!digits)
        value = vb::Val(serial.toString());
    for (const Year_Range& r : Year_Prefixes) {
        if (value >= r.from && value <= r.to)
            return r.prefix;
    }
    return nullptr;
}

bool Has_Year_Shape(const QString& number) { return number.size() == 8 && slashAt(number, 3); }

}  // namespace

QString Fix_Matric_Year(const QString& number)
{
    if (!Has_Year_Shape(number))
        return number;
    const QStringView serial = QStringView(number).right(5);
    const char* prefix = Year_Prefix_Of(serial);
    if (!prefix)
        return number;
    QString fixed;
    fixed.reserve(number.size());
    return fixed.append(QLatin1String(prefix)).append(serial);
}

QString Clean_Student_No(const QString& number)
{
    // Upper case first: outside ASCII that can change the letters and the length ("ß" is
    // "SS"), so only a number that is all ASCII, as typed numbers are, skips it.
    const bool ascii = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString upper = ascii ? number : vb::UCase(number);

    // One pass for the single characters: blanks and backticks go, O and I are 0 and 1, "\"
    // is "/", and "//" becomes "/" in one pass, left to right, so "///" becomes "//", not "/".
    QString n(upper.size(), Qt::Uninitialized);
    QChar* const first = n.data();
    QChar* out = first;
    bool halfPair = false;  // the last character kept is a "/" that begins a pair
    for (QChar c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        if (c == u' ' || c == u'`')
            continue;
        if (c == u'O')
            c = u'0';
        else if (c == u'I')
            c = u'1';
        else if (c == u'\\')
            c = u'/';
        if (c == u'/') {
            halfPair = !halfPair;
            if (!halfPair)
                continue;
        } else {
            halfPair = false;
        }
        *out++ = c;
    }
    n.truncate(out - first);
    if (n.contains(u'U')) {
        n.replace(QStringLiteral("UUG"), QStringLiteral("UGG"));
        n.replace(QStringLiteral("UGU"), QStringLiteral("UGG"));
        n.replace(QStringLiteral("GUU"), QStringLiteral("UGG"));
        if (n.startsWith(u'U'))
            n.replace(u'.', u'/');
    }
    // As Fix_Matric_Year, in place.
    if (Has_Year_Shape(n)) {
        if (const char* prefix = Year_Prefix_Of(QStringView(n).right(5))) {
            for (int i = 0; i < 3; ++i)
                n[i] = QLatin1Char(prefix[i]);
        }
    }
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
