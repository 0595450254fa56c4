#include "workspace/rules/bulkedit.h"

#include "platform/core/database.h"
#include "platform/core/vbtext.h"

#include <QStringList>

#include <cmath>

namespace {

// The only columns a whole-column command may name: the statement is built from this list,
// never from the text of a list item.
const char* const Score_Columns[] = {"ca1", "ca2", "ca3", "ca", "exam"};

}  // namespace

QString Score_Column(const QString& itemText)
{
    // The cut can leave "Ca1 " or "CA  ", so a second trim is needed before the comparison. The
    // whole head must match: "CA" never passes for "ca1".
    const QString head = vb::Left(vb::Trim(itemText), 4).trimmed();
    for (const char* c : Score_Columns)
        if (head.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QLatin1String(c);
    return QString();
}

std::optional<Column_Update> Add_Constant_Update(const QString& targetItem, int mark)
{
    const QString target = Score_Column(targetItem);
    // ca may be a source but not a target, in step with Add_Target_Items, which doesn't offer it.
    if (target.isEmpty() || target == u"ca")
        return std::nullopt;
    return Column_Update{QStringLiteral("update Result_Data set %1 = %1 + ?").arg(target), {mark}};
}

std::optional<Column_Update> Add_Percentage_Update(const QString& targetItem, const QString& sourceItem, int percent)
{
    const QString target = Score_Column(targetItem);
    const QString source = Score_Column(sourceItem);
    if (target.isEmpty() || target == u"ca" || source.isEmpty())
        return std::nullopt;
    // 100.0, not 100: the database divides whole numbers as whole numbers, and 10 / 100
    // would add nothing.
    return Column_Update{QStringLiteral("update Result_Data set %1 = %1 + ? / 100.0 * %2").arg(target, source),
                         {percent}};
}

QStringList Add_Target_Items()
{
    return {QStringLiteral("Ca1 (Test1)"), QStringLiteral("Ca2 (Test2)"), QStringLiteral("Ca3 (Test3)"),
            QStringLiteral("Exam (Exam)")};
}

QStringList Add_Source_Items()
{
    return {QStringLiteral("Ca1 (Test1)"), QStringLiteral("Ca2 (Test2)"), QStringLiteral("Ca3 (Test3)"),
            QStringLiteral("CA  TOTAL"), QStringLiteral("EXAM")};
}

std::optional<Clear_Column_Choice> Clear_Column_Option(int index)
{
    switch (index) {
    case 1: return Clear_Column_Choice{QStringLiteral("CA1"), 2};
    case 2: return Clear_Column_Choice{QStringLiteral("CA2"), 3};
    case 3: return Clear_Column_Choice{QStringLiteral("CA3"), 4};
    case 4: return Clear_Column_Choice{QStringLiteral("Exam"), 6};
    default: return std::nullopt;
    }
}

QString Empty_Count_Text(const QString& text)
{
    const double n = vb::Val(text);
    // Written as a negation so that a NaN, for which the comparison is false, also gives "1".
    if (!(n >= 1))
        return QStringLiteral("1");
    return vb::Trim(vb::Str(n));
}

std::optional<int> Empty_Row_Count(const QString& text)
{
    // Rounding comes before the limit: 99.4 becomes 99 and passes, 99.5 becomes 100 and is
    // refused. The check also keeps the cast to int in range.
    const double n = vb::Round_Even(vb::Val(text));
    if (!std::isfinite(n) || n > Empty_Rows_Limit)
        return std::nullopt;
    return n < 0 ? 0 : int(n);
}

QString Empty_Count_Refusal(const QString& text)
{
    return QStringLiteral("   CAN'T ADD ") + vb::Trim(text) +
           QStringLiteral(" EMPTY ROWS AT ONCE, TYPE A NUMBER FROM 1 TO %1   ").arg(Empty_Rows_Limit);
}

int Next_Serial_No(Database& db)
{
    Database::Rows rows;
    if (!db.query(QStringLiteral("select max(sn) from Result_data"), {}, &rows))
        return -1;
    const QVariant highest = rows.rows.isEmpty() || rows.rows.first().isEmpty() ? QVariant() : rows.rows.first().first();
    return highest.isNull() ? 1 : int(std::floor(highest.toDouble())) + 1;
}
