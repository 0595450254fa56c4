/*
 * Finds columns by name, reads cells from rows in memory and turns a cell into its printed text.
 * The -1 of a column not found can go straight to RowTable::value, which answers with an invalid
 * value that fieldText prints as nothing.
 */
#include "reports/engine/rowsource.h"

#include <cmath>

namespace sheets {

int RowSource::columnIndex(const QString& name) const
{
    const QStringList names = columnNames();
    const QString wanted = name.trimmed();
    // When two columns share a name, the first one wins.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

RowTable::RowTable(QStringList columns, QList<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

QVariant RowTable::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    const QVariantList& r = m_rows[row];
    return column < r.size() ? r[column] : QVariant();
}

QString fieldText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // 12.0 prints as "12"; the bound keeps the cast within qint64.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

}  // namespace sheets
