#pragma once
// The rows a recordset holds, cell by cell in one block instead of a value object per cell:
// numbers in the cell itself, texts in one shared buffer. Reading a large result, putting it
// in another order and giving it back then cost a few allocations instead of one or more
// per row. Each cell gives back exactly the value put in (its type included).
//
// Rows are reached through a list of places, so that taking them up in another order, or
// removing one, moves no cells. Copies share the cells until one of them changes.

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

class Held_Rows {
public:
    // One value. Whole numbers, reals and texts are held as such; anything else (a null
    // text, a blob, a value of another type) is kept as it came, aside.
    struct Cell {
        enum Kind : quint32 { Null, Integer, Real, Text, Other };
        Kind kind = Null;
        quint32 length = 0;  // a text's length in UTF-16 units
        union {
            qint64 integer = 0;
            double real;
            qint64 at;  // where a text begins in the texts, or the place of a value kept aside
        };
    };

    explicit Held_Rows(int width = 0);

    int size() const { return int(m_places.size()); }
    bool isEmpty() const { return m_places.isEmpty(); }
    int width() const { return m_width; }
    void clear();

    QVariant value(int row, int field) const;
    QVariantList row(int row) const;
    const Cell& cell(int row, int field) const { return m_data->cells[cellIndex(row, field)]; }
    // The text of a Text cell, without a copy; valid until the rows change.
    QStringView text(const Cell& c) const
    {
        return QStringView(m_data->texts.data() + c.at, qsizetype(c.length));
    }
    // A row's rid as a bookmark: a whole number without the general conversion.
    qint64 key(int row, int field) const;

    void setValue(int row, int field, const QVariant& value);
    void setRow(int row, const QVariantList& values);
    void appendRow(const QVariantList& values);
    // Appends the row the statement stands on, its columns in order.
    void appendRead(sqlite3_stmt* st);
    void removeRow(int row);

    // The same rows taken up in the order given (each row's place once); the cells are shared.
    Held_Rows reordered(const std::vector<int>& order) const;

private:
    struct Data {
        std::vector<Cell> cells;
        std::u16string texts;
        std::vector<QVariant> others;
    };
    size_t cellIndex(int row, int field) const { return size_t(m_places.at(row)) * size_t(m_width) + size_t(field); }
    // The cells for changing; shared ones are copied first.
    Data& own();
    Cell make(Data& d, const QVariant& value);
    void appendText(Data& d, Cell& c, const char* utf8, int size);

    int m_width = 0;
    QList<int> m_places;  // each row's place among the cells, in the order of the rows
    std::shared_ptr<Data> m_data;
};
