/*
 * Finds controls in a sheet's sections and measures the room a section needs. Lookups go through
 * findIn(), which returns the first match in layout order, and a search of the whole layout takes
 * the sections in their array order.
 */
#include "reports/engine/sheetlayout.h"

#include <algorithm>

namespace sheets {

namespace {

// Blanks only, as the sheets' own comparisons trim.
QStringView trimBlanks(QStringView t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == u' ')
        ++b;
    while (e > b && t[e - 1] == u' ')
        --e;
    return t.mid(b, e - b);
}

// The return type follows the container, so a const vector yields a const pointer and one body
// serves both overloads. Only the control's text is trimmed; a key with outer blanks matches
// nothing.
template <typename Controls>
auto findIn(Controls& controls, QStringView wanted, bool byCaption) -> decltype(&controls[0])
{
    for (auto& c : controls) {
        if (byCaption && !c.hasCaption())
            continue;
        if (trimBlanks(byCaption ? QStringView(c.caption) : QStringView(c.name)) == wanted)
            return &c;
    }
    return nullptr;
}

}  // namespace

int SheetSection::printedHeight() const
{
    if (!visible)
        return 0;
    // A negative height counts as 0. Controls may reach below the set height: height 300 with a
    // visible bottom at 340 gives 340.
    int h = std::max(height, 0);
    for (const auto& c : controls)
        if (c.visible)
            h = std::max(h, c.bottom());
    return h;
}

SheetControl* SheetSection::findByName(QStringView n) { return findIn(controls, n, false); }
const SheetControl* SheetSection::findByName(QStringView n) const
{
    return findIn(controls, n, false);
}
SheetControl* SheetSection::findByCaption(QStringView c) { return findIn(controls, c, true); }
const SheetControl* SheetSection::findByCaption(QStringView c) const
{
    return findIn(controls, c, true);
}

SheetControl* SheetLayout::findControl(QStringView n)
{
    for (auto& s : sections)
        if (auto* c = s.findByName(n))
            return c;
    return nullptr;
}

const SheetControl* SheetLayout::findControl(QStringView n) const
{
    for (const auto& s : sections)
        if (const auto* c = s.findByName(n))
            return c;
    return nullptr;
}

}  // namespace sheets
