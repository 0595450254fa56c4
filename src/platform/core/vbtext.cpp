/*
 * Stateless helpers for cutting, searching, reading and formatting text, so they can be called in
 * any order. Positions count from 1 at the interface; Mid and InStr clamp a start below 1 and
 * subtract one before handing it to Qt, which counts from 0. Val and IsNumeric judge text
 * differently: Val takes the longest usable beginning, IsNumeric wants the whole trimmed text to
 * be a number. Str and Format go the other way, from number to text.
 */
#include "platform/core/vbtext.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <string>

namespace vb {

QString LTrim(const QString& t)
{
    // When the text is all blanks, i reaches the size and mid gives an empty text.
    int i = 0;
    while (i < t.size() && t.at(i) == u' ')
        ++i;
    return t.mid(i);
}

QString RTrim(const QString& t)
{
    int n = t.size();
    while (n > 0 && t.at(n - 1) == u' ')
        --n;
    return t.left(n);
}

QString Trim(const QString& t) { return LTrim(RTrim(t)); }

QString UCase(const QString& t) { return t.toUpper(); }
QString LCase(const QString& t) { return t.toLower(); }

QString Str(double n)
{
    QString digits;
    // Infinity is spelled out first, because QString::number would write it as "inf".
    if (std::isinf(n))
        digits = n > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF");
    else if (n == std::floor(n) && std::fabs(n) < 1e15)
        digits = QString::number(static_cast<long long>(n));
    else
        digits = QString::number(n, 'g', 15);
    // A negative number already has its minus in that place: 3 gives " 3", -2.5 gives "-2.5".
    // Negative zero was cast to 0 above and takes the blank too.
    if (n >= 0 || (n == 0))
        return u' ' + digits;
    return digits;
}

double Val(const QString& t)
{
    // Collect the characters that form the number, blanks skipped wherever they stand.
    std::string s;
    s.reserve(static_cast<size_t>(t.size()));
    bool digitsSeen = false, pointSeen = false, expSeen = false, expDigits = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // toLatin1 gives 0 for a character outside Latin-1; the test on the full code then ends
        // the number at anything that is not ASCII.
        const char a = c.toLatin1();
        if (c.unicode() > 127)
            break;
        if (a >= '0' && a <= '9') {
            s.push_back(a);
            if (expSeen)
                expDigits = true;
            else
                digitsSeen = true;
            continue;
        }
        if ((a == '+' || a == '-')) {
            if (s.empty()) {
                s.push_back(a);
                continue;
            }
            // After the first character a sign is accepted only directly behind the exponent mark,
            // so "1e-5" is read whole while "7-3" stops at 7.
            if (expSeen && (s.back() == 'e')) {
                s.push_back(a);
                continue;
            }
            break;
        }
        if (a == '.' && !pointSeen && !expSeen) {
            pointSeen = true;
            s.push_back(a);
            continue;
        }
        // A "d" mark is stored as "e" because strtod does not know it: "1D3" becomes "1e3", which
        // is 1000. Without a digit before it the mark ends the reading, so "e5" gives 0.
        if ((a == 'e' || a == 'E' || a == 'd' || a == 'D') && !expSeen && digitsSeen) {
            expSeen = true;
            s.push_back('e');
            continue;
        }
        break;
    }
    if (!digitsSeen)
        return 0.0;
    // An exponent mark without digits ("12e") reads as the mantissa alone.
    if (expSeen && !expDigits) {
        while (!s.empty() && (s.back() == 'e' || s.back() == '+' || s.back() == '-'))
            s.pop_back();
    }
    return std::strtod(s.c_str(), nullptr);  // overflow gives +/-HUGE_VAL, never a trap
}

// nearbyint follows the current floating-point rounding mode, and halves go to even only in the
// default one: 2.5 gives 2, 3.5 gives 4.
double Round_Even(double n) { return std::nearbyint(n); }

// Negative numbers move away from zero: -2.5 gives -3.
double Int(double n) { return std::floor(n); }

QString Left(const QString& t, int n) { return n <= 0 ? QString() : t.left(n); }
QString Right(const QString& t, int n) { return n <= 0 ? QString() : t.right(n); }

QString Mid(const QString& t, int start1, int len)
{
    if (start1 < 1)
        start1 = 1;
    if (start1 > t.size())
        return QString();
    // A negative len means the rest of the text. Mid("abcdef", 3, 2) calls mid(2, 2) and gives
    // "cd".
    return len < 0 ? t.mid(start1 - 1) : t.mid(start1 - 1, len);
}

int InStr(const QString& t, const QString& what, int start1)
{
    if (start1 < 1)
        start1 = 1;
    const int at = t.indexOf(what, start1 - 1);
    return at < 0 ? 0 : at + 1;
}

QString Replace(const QString& t, const QString& what, const QString& with)
{
    QString r = t;
    // An empty search text must not reach QString::replace, which would insert the replacement
    // around every character.
    return what.isEmpty() ? r : r.replace(what, with);
}

QString Format(double n, const QString& pattern)
{
    const int point = pattern.indexOf(u'.');
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const int maxFrac = static_cast<int>(fracPart.size());
    const int minFrac = static_cast<int>(fracPart.count(u'0'));

    const double scale = std::pow(10.0, maxFrac);
    double v = std::fabs(n) * scale;
    // The small addend lifts products that land just under a half: 1.005 * 100 is slightly below
    // 100.5, yet still gives 101 and so 1.01.
    v = std::floor(v + 0.5 + 1e-9) / scale;  // display rounding: halves away from zero
    QString text = QString::number(v, 'f', maxFrac);
    QString ip = text, fp;
    if (maxFrac > 0) {
        ip = text.section(u'.', 0, 0);
        fp = text.section(u'.', 1, 1);
        // Only the places marked "#" may lose their zeros: 2.5 under "0.0#" is first "2.50", then
        // "2.5".
        while (fp.size() > minFrac && fp.endsWith(u'0'))
            fp.chop(1);
    }
    // Without a "0" before the point a zero whole part is dropped, so 0.5 under "#.00" shows
    // ".50".
    if (ip == QStringLiteral("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    QString out = ip;
    if (maxFrac > 0 && (!fp.isEmpty() || fracPart.contains(u'0')))
        out += u'.' + fp;
    else if (maxFrac > 0 && point >= 0 && minFrac == 0 && fp.isEmpty())
        out += u'.';
    const bool negative = n < 0 && (!ip.isEmpty() && ip != QStringLiteral("0") || !fp.isEmpty());
    return negative ? u'-' + out : out;
}

bool IsNumeric(const QString& t)
{
    // Digits with an optional sign, fraction and exponent; "inf", "nan" and hex are not numbers here.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    return number.match(Trim(t)).hasMatch();
}

}  // namespace vb
