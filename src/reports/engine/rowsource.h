#pragma once
// The rows a sheet prints: named columns and rows of values, delivered in the order the
// sheet prints them. The reporting side feeds R_data through RowTable; text boxes find their
// column by name, without regard to case, as the database does.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sheets {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList columnNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;

    // Index of the column of that name (case-insensitive), -1 when there is none.
    int columnIndex(const QString& name) const;
};

// Rows held in memory, such as the answer of one query.
class RowTable : public RowSource {
public:
    RowTable() = default;
    RowTable(QStringList columns, QList<QVariantList> rows);

    void addRow(QVariantList row) { m_rows.push_back(std::move(row)); }

    QStringList columnNames() const override { return m_columns; }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    // A short row reads as null past its end.
    QVariant value(int row, int column) const override;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// How a field prints: whole numbers without a fraction, other numbers with up to 15
// significant digits, null as nothing, texts as they are.
QString fieldText(const QVariant& v);

}  // namespace sheets
