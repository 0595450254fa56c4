#include "workspace/rules/newresult.h"

#include <algorithm>

QStringList New_Result_Sessions(int currentYear)
{
    // A list that stopped at 2025/2026 would leave no way to start the results of the
    // sessions after it.
    const int last = std::max(2025, currentYear);
    QStringList sessions;
    for (int y = 2013; y <= last; ++y)
        sessions << QStringLiteral("%1/%2").arg(y).arg(y + 1);
    return sessions;
}
