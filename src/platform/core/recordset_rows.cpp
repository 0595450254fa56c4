/*
 * Turns values into cells and back: make takes them from a QVariant, appendRead straight from an
 * SQLite statement, and value rebuilds the QVariant. Texts and values kept aside are only ever
 * appended to the block, and cells refer to them by offset. Every change to the block goes through
 * own() first, so another copy sharing it keeps what it had. The list of places belongs to each
 * copy alone, so removing or reordering rows leaves the block as it is.
 */
#include "platform/core/recordset_rows.h"

#include <sqlite3.h>

static_assert(sizeof(Held_Rows::Cell) == 16, "a cell is two words");

Held_Rows::Held_Rows(int width) : m_width(width), m_data(std::make_shared<Data>()) {}

void Held_Rows::clear()
{
    // A new block rather than an emptied one, since copies may still read the old. The width
    // stays.
    m_places.clear();
    m_data = std::make_shared<Data>();
}

// Call this before taking any pointer or offset into the block: the copy it may make leaves
// earlier ones pointing at the old block.
Held_Rows::Data& Held_Rows::own()
{
    if (!m_data)
        m_data = std::make_shared<Data>();  // moved from
    else if (m_data.use_count() > 1)
        m_data = std::make_shared<Data>(*m_data);
    return *m_data;
}

QVariant Held_Rows::value(int row, int field) const
{
    const Cell& c = cell(row, field);
    switch (c.kind) {
    case Cell::Integer:
        return QVariant(qlonglong(c.integer));
    case Cell::Real:
        return QVariant(c.real);
    case Cell::Text:
        return QVariant(text(c).toString());
    case Cell::Other:
        return m_data->others[size_t(c.at)];
    case Cell::Null:
        break;
    }
    return QVariant();
}

QVariantList Held_Rows::row(int row) const
{
    QVariantList values;
    values.reserve(m_width);
    for (int f = 0; f < m_width; ++f)
        values << value(row, f);
    return values;
}

qint64 Held_Rows::key(int row, int field) const
{
    const Cell& c = cell(row, field);
    return c.kind == Cell::Integer ? c.integer : value(row, field).toLongLong();
}

// Widens bytes in place until one is 0x80 or above, then cuts the buffer back to where this text
// began and decodes it whole. "Zoë" is four bytes: two are copied, the third stops the loop, and
// the length becomes 3.
void Held_Rows::appendText(Data& d, Cell& c, const char* utf8, int size)
{
    c.kind = Cell::Text;
    c.at = qint64(d.texts.size());
    // Nearly every stored text is plain ASCII, each byte its own character.
    d.texts.resize(d.texts.size() + size_t(size));
    char16_t* out = d.texts.data() + c.at;
    for (int i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x80) {
            d.texts.resize(size_t(c.at));
            const QString s = QString::fromUtf8(utf8, size);
            d.texts.append(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
            c.length = quint32(s.size());
            return;
        }
        out[i] = char16_t(b);
    }
    c.length = quint32(size);
}

// Matches exact types, so an int goes aside and comes back an int, not a qlonglong.
Held_Rows::Cell Held_Rows::make(Data& d, const QVariant& v)
{
    Cell c;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::LongLong:
        c.kind = Cell::Integer;
        c.integer = *static_cast<const qlonglong*>(v.constData());
        break;
    case QMetaType::Double:
        c.kind = Cell::Real;
        c.real = *static_cast<const double*>(v.constData());
        break;
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (!s.isNull()) {
            c.kind = Cell::Text;
            c.at = qint64(d.texts.size());
            c.length = quint32(s.size());
            d.texts.append(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
            break;
        }
        // A null text goes aside, as a Text cell would give it back empty but not null.
        [[fallthrough]];
    }
    default:
        c.kind = Cell::Other;
        c.at = qint64(d.others.size());
        d.others.push_back(v);
        break;
    }
    return c;
}

// The old text or value set aside stays in the block, unreferenced.
void Held_Rows::setValue(int row, int field, const QVariant& value)
{
    Data& d = own();
    d.cells[cellIndex(row, field)] = make(d, value);
}

void Held_Rows::setRow(int row, const QVariantList& values)
{
    Data& d = own();
    const size_t first = cellIndex(row, 0);
    // A list shorter than the width leaves Null in the remaining columns.
    for (int f = 0; f < m_width; ++f)
        d.cells[first + size_t(f)] = make(d, values.value(f));
}

void Held_Rows::appendRow(const QVariantList& values)
{
    if (m_places.isEmpty() && m_width == 0)
        m_width = int(values.size());
    Data& d = own();
    const size_t first = d.cells.size();
    d.cells.resize(first + size_t(m_width));
    // The place counts removed rows too: with width 5 and 15 cells already there, it is 3 even if
    // only two rows remain.
    m_places.append(int(first / size_t(qMax(m_width, 1))));
    for (int f = 0; f < m_width; ++f)
        d.cells[first + size_t(f)] = make(d, values.value(f));
}

void Held_Rows::appendRead(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    Data& d = own();
    // Cells left by removed rows keep the old width, because places are multiples of it.
    if (m_places.isEmpty() && d.cells.empty())
        m_width = n;
    const size_t first = d.cells.size();
    d.cells.resize(first + size_t(m_width));
    m_places.append(int(first / size_t(qMax(m_width, 1))));
    Cell* cells = d.cells.data() + first;
    for (int f = 0; f < m_width && f < n; ++f) {
        // The connection is used from one thread only, so the value may be read as it stands.
        sqlite3_value* v = sqlite3_column_value(st, f);
        Cell& c = cells[f];
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            c.kind = Cell::Integer;
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.kind = Cell::Real;
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its size, since fetching may convert it to UTF-8 and
            // change the byte count.
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            appendText(d, c, text, sqlite3_value_bytes(v));
            break;
        }
        case SQLITE_BLOB: {
            const char* blob = static_cast<const char*>(sqlite3_value_blob(v));
            // QByteArray copies the bytes, which SQLite keeps only until the next step.
            c = make(d, QVariant(QByteArray(blob, sqlite3_value_bytes(v))));
            break;
        }
        default:
            break;
        }
    }
}

void Held_Rows::removeRow(int row) { m_places.removeAt(row); }

// With places 0, 1, 3 and order 2, 0, 1 the result has places 3, 0, 1.
Held_Rows Held_Rows::reordered(const std::vector<int>& order) const
{
    Held_Rows rows(*this);
    rows.m_places.clear();
    rows.m_places.reserve(qsizetype(order.size()));
    for (const int r : order)
        rows.m_places.append(m_places.at(r));
    return rows;
}
