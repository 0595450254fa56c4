#include "platform/core/sqliteorder.h"

#include "platform/core/tablecolumns.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace sqliteorder {

namespace {

// One value as the database orders it: empty first, then numbers by value, then texts by
// their UTF-8 bytes (with A-Z read as a-z under NOCASE), then anything else by its bytes.
// The bytes of all keys are kept in one buffer, so that sorting a large result allocates
// next to nothing.
struct Sort_Key {
    int kind = 0;
    bool whole = false;  // a number: the integer, else the double
    qint64 integer = 0;
    double real = 0;
    size_t offset = 0;
    size_t length = 0;
};

void appendUtf8(std::string& out, QStringView text, bool nocase)
{
    // Plain ASCII, as nearly every stored text is, is written a character a byte in one go.
    const size_t from = out.size();
    out.resize(from + size_t(text.size()));
    char* ascii = out.data() + from;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            break;
        if (nocase && c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        ascii[i] = char(c);
    }
    out.resize(from + size_t(i));
    for (; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (c < 0x80) {
            if (nocase && c >= U'A' && c <= U'Z')
                c += U'a' - U'A';
            out.push_back(char(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;  // as the text was written to the file
        if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// False for a kind of value the rows are never read as.
bool makeSortKey(const QVariant& v, bool nocase, std::string& bytes, Sort_Key& k)
{
    k = Sort_Key();
    if (v.isNull() || !v.isValid())
        return true;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        k.kind = 1;
        k.real = v.toDouble();
        return true;
    case QMetaType::QString:
        k.kind = 2;
        k.offset = bytes.size();
        appendUtf8(bytes, *static_cast<const QString*>(v.constData()), nocase);
        k.length = bytes.size() - k.offset;
        return true;
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        k.kind = 3;
        k.offset = bytes.size();
        bytes.append(b.constData(), size_t(b.size()));
        k.length = size_t(b.size());
        return true;
    }
    default:
        if (!tablecolumns::isNumberValue(v))
            return false;
        k.kind = 1;
        k.whole = true;
        k.integer = v.toLongLong();
        return true;
    }
}

// A whole number against a double by their exact values, as the file compares them: no
// one type holds both exactly (a double holds 53 bits of a 64-bit integer).
int compareWholeToReal(qint64 i, double r)
{
    if (std::isnan(r))
        return 0;
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    // Within the integers' range the double's whole part is an integer exactly; equal to it,
    // the integer is a double exactly too, and the fraction decides.
    const qint64 whole = qint64(r);
    if (i != whole)
        return i < whole ? -1 : 1;
    const double d = double(i);
    return d < r ? -1 : (d > r ? 1 : 0);
}

int compareNumbers(const Sort_Key& a, const Sort_Key& b)
{
    if (a.whole && b.whole)
        return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
    if (!a.whole && !b.whole)
        return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
    return a.whole ? compareWholeToReal(a.integer, b.real) : -compareWholeToReal(b.integer, a.real);
}

int compareKeys(const Sort_Key& a, const Sort_Key& b, const char* bytes)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 0)
        return 0;
    if (a.kind == 1)
        return compareNumbers(a, b);
    const size_t n = std::min(a.length, b.length);
    const int c = n > 0 ? std::memcmp(bytes + a.offset, bytes + b.offset, n) : 0;
    if (c != 0)
        return c;
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}


}  // namespace

bool tableOrder(sqlite3* db, const QString& source, QString* table, QList<Sort_Term>* terms)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+order\\s+by\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(source);
    if (!m.hasMatch() || !db)
        return false;
    static const QRegularExpression termForm(
        QStringLiteral("^\\s*(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))\\s*(asc|desc)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    *table = m.captured(1);
    terms->clear();
    const QByteArray tableName = table->toUtf8();
    for (const QString& text : m.captured(2).split(u',')) {
        const QRegularExpressionMatch t = termForm.match(text);
        if (!t.hasMatch())
            return false;
        Sort_Term term;
        term.name = t.captured(1) + t.captured(2) + t.captured(3);
        term.descending = t.captured(4).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
        // A name that is no column of the table (an alias, say) fails here too.
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db, "main", tableName.constData(), term.name.toUtf8().constData(),
                                          nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !collation)
            return false;
        if (qstricmp(collation, "NOCASE") == 0)
            term.nocase = true;
        else if (qstricmp(collation, "BINARY") != 0)
            return false;
        *terms << term;
    }
    return true;
}

namespace {

// The order of n rows whose keys makeKey(row, term, bytes, key) gives.
template <class MakeKey>
bool sortKeyed(int n, const QList<Sort_Term>& terms, const std::vector<qint64>& ties, std::vector<int>* order,
               MakeKey makeKey)
{
    const int width = int(terms.size());
    if (width == 0)
        return false;
    std::vector<Sort_Key> keys(size_t(n) * size_t(width));
    std::string bytes;
    bytes.reserve(size_t(n) * size_t(width) * 12);
    for (int r = 0; r < n; ++r)
        for (int t = 0; t < width; ++t)
            if (!makeKey(r, terms.at(t), bytes, keys[size_t(r) * width + t]))
                return false;
    // Sixteen bytes of the first term are kept beside each row, as two big-endian words, so
    // that most comparisons settle there without looking further: the sixteen after the bytes
    // that all texts (or all byte values) of the term begin with, as student numbers of one
    // course do. Eight would leave whole sessions of a department tied ("NCE/2019").
    const char* const data = bytes.data();
    size_t common[2] = {0, 0};
    const Sort_Key* first[2] = {nullptr, nullptr};
    for (int r = 0; r < n; ++r) {
        const Sort_Key& k = keys[size_t(r) * width];
        if (k.kind < 2)
            continue;
        const int kind = k.kind - 2;
        if (!first[kind]) {
            first[kind] = &k;
            common[kind] = k.length;
            continue;
        }
        size_t same = 0;
        const size_t most = std::min(common[kind], k.length);
        while (same < most && data[k.offset + same] == data[first[kind]->offset + same])
            ++same;
        common[kind] = same;
    }
    struct Entry {
        quint64 prefix;
        quint64 prefix2;
        int kind;
        int row;
    };
    // A first term sorted downwards keeps its kind and bytes turned over, so that the words
    // compare upwards either way.
    const bool firstDescending = terms.first().descending;
    std::vector<Entry> entries(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const Sort_Key& k = keys[size_t(r) * width];
        quint64 word[2] = {0, 0};
        if (k.kind >= 2) {
            const size_t from = common[k.kind - 2];
            for (size_t i = from; i < from + 16; ++i)
                word[(i - from) / 8] = (word[(i - from) / 8] << 8) | (i < k.length ? quint8(data[k.offset + i]) : 0u);
        }
        if (firstDescending)
            entries[size_t(r)] = Entry{~word[0], ~word[1], -k.kind, r};
        else
            entries[size_t(r)] = Entry{word[0], word[1], k.kind, r};
    }
    const auto before = [&](const Entry& x, const Entry& y) {
        if (x.kind != y.kind)
            return x.kind < y.kind;
        if (x.prefix != y.prefix)
            return x.prefix < y.prefix;
        if (x.prefix2 != y.prefix2)
            return x.prefix2 < y.prefix2;
        const int a = x.row, b = y.row;
        for (int t = 0; t < width; ++t) {
            const int c = compareKeys(keys[size_t(a) * width + t], keys[size_t(b) * width + t], data);
            if (c != 0)
                return terms.at(t).descending ? c > 0 : c < 0;
        }
        return ties[size_t(a)] < ties[size_t(b)];
    };
    // Rows seldom change places between two readings: a row added at the end, scores changed.
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::sort(entries.begin(), entries.end(), before);
    order->resize(size_t(n));
    for (int r = 0; r < n; ++r)
        (*order)[size_t(r)] = entries[size_t(r)].row;
    return true;
}

}  // namespace

bool sortRows(const Held_Rows& rows, const QList<Sort_Term>& terms, const std::vector<qint64>& ties,
              std::vector<int>* order)
{
    // Numbers and texts are read where they are held; anything else as the value it is.
    return sortKeyed(rows.size(), terms, ties, order,
                     [&](int r, const Sort_Term& term, std::string& bytes, Sort_Key& key) {
                         const Held_Rows::Cell& c = rows.cell(r, term.field);
                         key = Sort_Key();
                         switch (c.kind) {
                         case Held_Rows::Cell::Null:
                             return true;
                         case Held_Rows::Cell::Integer:
                             key.kind = 1;
                             key.whole = true;
                             key.integer = c.integer;
                             return true;
                         case Held_Rows::Cell::Real:
                             key.kind = 1;
                             key.real = c.real;
                             return true;
                         case Held_Rows::Cell::Text:
                             key.kind = 2;
                             key.offset = bytes.size();
                             appendUtf8(bytes, rows.text(c), term.nocase);
                             key.length = bytes.size() - key.offset;
                             return true;
                         case Held_Rows::Cell::Other:
                             break;
                         }
                         return makeSortKey(rows.value(r, term.field), term.nocase, bytes, key);
                     });
}


}  // namespace sqliteorder
