/*
 * Finds the first worksheet of a zipped workbook by following relationships from the package to
 * the workbook part and on to the sheet, then turns its cells into rows. Read_First_Sheet drives
 * the steps: Zip_Archive holds the open zip, an Xml_Part streams one part through the XML parser,
 * and Sheet_Reader builds the rows. Helpers signal failure by their return value and leave the
 * reason in a shared Read_Result. Shared strings have to be loaded before the sheet, since its
 * text cells may hold only an index into them.
 */
#include "platform/core/xlsxreader.h"

#include "platform/core/latezip.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace xlsx {

const Cell& Row::cell(int column) const
{
    // The fallback is static so that the returned reference stays valid after the call. A
    // reference to a held cell lasts only as long as the row's list is left unchanged.
    static const Cell empty;
    return column >= 0 && column < cells.size() ? cells.at(column) : empty;
}

void Parse_Cell_Reference(QStringView ref, int* column, int* row)
{
    int c = 0, r = 0, i = 0;
    for (; i < ref.size() && i < 3; ++i) {
        const char16_t ch = ref.at(i).toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            break;
        // The letters count in base 26 with digits 1 to 26, so "AB" is 1 * 26 + 2 = 28.
        c = c * 26 + (ch - u'A' + 1);
    }
    if (i < ref.size() && ref.at(i).isLetter())
        c = 0;  // four letters and more name no column
    const int digitsFrom = i;
    // At most eight digits are taken, which keeps r below 100,000,000 and inside an int.
    for (; i < ref.size() && i - digitsFrom < 8; ++i) {
        const char16_t ch = ref.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            break;
        r = r * 10 + (ch - u'0');
    }
    // Leftover characters void the row but not the column: "B2x" gives column 2 and row 0.
    if (i != ref.size())
        r = 0;
    if (column)
        *column = c;
    if (row)
        *row = r;
}

namespace {

// Bytes unpacked per call of fill(). The limit is tested after each chunk, so a part can pass it
// by at most this much before it is refused.
constexpr qint64 kChunk = 256 * 1024;

Read_Result failed(Failure f, const QString& detail) { return Read_Result{f, detail}; }

// Owns the zip handle. Discarding closes it without writing anything back, which suits an archive
// opened read-only.
class Zip_Archive {
public:
    ~Zip_Archive()
    {
        if (m_zip)
            latezip::zip_discard(m_zip);
    }
    // The returned handle stays owned by this object. On failure the result is null and *result
    // holds the reason.
    zip_t* open(const QString& path, Read_Result* result)
    {
        int code = 0;
        m_zip = latezip::zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (m_zip)
            return m_zip;
        zip_error_t error;
        latezip::zip_error_init_with_code(&error, code);
        // The message is copied into a QString before zip_error_fini releases the error it belongs
        // to.
        const QString why = QString::fromLocal8Bit(latezip::zip_error_strerror(&error));
        latezip::zip_error_fini(&error);
        switch (code) {
        case ZIP_ER_NOENT:
            *result = failed(Failure::Missing, why);
            break;
        case ZIP_ER_NOZIP: {
            // A zip cut short loses its directory, which sits at the end: it then reads as
            // no zip at all, though it begins as one.
            QFile f(path);
            const bool zipStart = f.open(QIODevice::ReadOnly) && f.read(4) == QByteArrayLiteral("PK\x03\x04");
            *result = zipStart ? failed(Failure::Damaged, QStringLiteral("the zip is truncated or damaged"))
                               : failed(Failure::NotWorkbook, why);
            break;
        }
        // Every other code, such as one for a file that cannot be opened, is reported as Damaged.
        default:
            *result = failed(Failure::Damaged, why);
            break;
        }
        return nullptr;
    }

private:
    zip_t* m_zip = nullptr;
};

// One XML part of the zip, unpacked chunk by chunk as the parser asks for it, so that a part
// is never held whole and never unpacked beyond the limit, whatever its header claims.
class Xml_Part {
public:
    Xml_Part(zip_t* zip, qint64 limit) : m_zip(zip), m_limit(limit) {}
    // Closes the entry inside the archive, so a part has to be destroyed before the Zip_Archive it
    // reads from.
    ~Xml_Part()
    {
        if (m_file)
            latezip::zip_fclose(m_file);
    }

    // False when the part is missing (result untouched) or cannot be read (result set).
    bool open(const QString& name, Read_Result* result)
    {
        m_name = name;
        m_result = result;
        // The lookup ignores case, so a relationship that spells a part name with other capitals
        // still finds it.
        const zip_int64_t index = latezip::zip_name_locate(m_zip, QFile::encodeName(name).constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return false;
        zip_stat_t st;
        latezip::zip_stat_init(&st);
        // A declared size over the limit is refused before anything is unpacked. A size that is
        // absent or too small in the header is caught by the running count in fill().
        if (latezip::zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > zip_uint64_t(m_limit))
            return fail(Failure::TooLarge, QStringLiteral("%1 would unpack to %2 bytes").arg(name).arg(st.size));
        m_file = latezip::zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!m_file)
            return fail(Failure::Damaged,
                        QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(latezip::zip_strerror(m_zip))));
        return true;
    }

    // Moves to the next token; false at the end of the part or on a failure.
    bool next()
    {
        // The parser reports a premature end whenever its data runs out, the very first call
        // included. That error is recoverable: fill() adds a chunk and the loop asks for the same
        // token again. Any other parser error is final.
        for (;;) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            // Stopping here means that entities declared in a document type are never expanded in
            // the content after it.
            if (t == QXmlStreamReader::DTD)
                return fail(Failure::Damaged, QStringLiteral("%1 declares a document type").arg(m_name));
            if (!xml.hasError())
                return t != QXmlStreamReader::EndDocument;
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return fail(Failure::Damaged, QStringLiteral("%1: %2").arg(m_name, xml.errorString()));
            if (!fill())
                return false;
        }
    }

    // The text up to the end of the current element (which must have just started).
    bool readText(QString* out)
    {
        out->clear();
        // The element already open counts as 1. Nested elements raise the depth, so their text is
        // included and only the matching end tag finishes the reading.
        int depth = 1;
        while (next()) {
            if (xml.isCharacters())
                out->append(xml.text());
            else if (xml.isStartElement())
                ++depth;
            else if (xml.isEndElement() && --depth == 0)
                return true;
        }
        return false;
    }

    // Skips to the end of the current element.
    bool skipElement()
    {
        int depth = 1;
        while (next()) {
            if (xml.isStartElement())
                ++depth;
            else if (xml.isEndElement() && --depth == 0)
                return true;
        }
        return false;
    }

    // A string item (a shared string or an inline one): its text and the texts of its rich
    // runs, without the phonetic guides that only annotate them.
    bool readStringItem(QString* out)
    {
        out->clear();
        // readText and skipElement consume the end tags of their own elements, so depth counts
        // only the others, such as the runs. Two runs holding "Ab" and "c" raise it to 2 and back
        // to 1 twice and give "Abc".
        int depth = 1;
        QString piece;
        while (next()) {
            if (xml.isStartElement()) {
                if (xml.name() == u"t") {
                    if (!readText(&piece))
                        return false;
                    out->append(piece);
                } else if (xml.name() == u"rPh") {
                    if (!skipElement())
                        return false;
                } else {
                    ++depth;
                }
            } else if (xml.isEndElement() && --depth == 0) {
                return true;
            }
        }
        return false;
    }

    // next() returns false both at the end of the part and on a failure; a caller asks here after
    // its loop to tell the two apart.
    bool failedAlready() const { return m_failed; }

    // Open to callers for names, attributes and text. Tokens must be advanced through next(),
    // since calling readNext() directly would bypass the refilling and the document type check.
    QXmlStreamReader xml;

private:
    bool fill()
    {
        QByteArray chunk(kChunk, Qt::Uninitialized);
        const zip_int64_t n = latezip::zip_fread(m_file, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0)
            return fail(Failure::Damaged,
                        QStringLiteral("%1: %2").arg(m_name, QString::fromLocal8Bit(latezip::zip_file_strerror(m_file))));
        // fill() is called only while the parser still wants data, so an entry with nothing left
        // was cut short.
        if (n == 0)
            return fail(Failure::Damaged, QStringLiteral("%1 ends before its document does").arg(m_name));
        m_read += n;
        if (m_read > m_limit)
            return fail(Failure::TooLarge, QStringLiteral("%1 unpacks beyond %2 bytes").arg(m_name).arg(m_limit));
        // The buffer starts uninitialized; only the n bytes actually read may reach the parser.
        chunk.truncate(int(n));
        xml.addData(chunk);
        return true;
    }
    // Keeps the first failure, so later ones cannot hide the cause. It returns false so that
    // callers can pass it straight on.
    bool fail(Failure f, const QString& detail)
    {
        if (!m_failed && m_result)
            *m_result = failed(f, detail);
        m_failed = true;
        return false;
    }

    zip_t* m_zip;
    qint64 m_limit;
    zip_file_t* m_file = nullptr;
    qint64 m_read = 0;
    QString m_name;
    // Set by open() and written to by later failures, so the caller's result must outlive the
    // part.
    Read_Result* m_result = nullptr;
    bool m_failed = false;
};

// Where a relationship's target lies, as a part name of the zip; a relative target is taken
// from the folder of the part the relationship belongs to ("" for the package itself).
QString resolvePart(const QString& sourcePart, const QString& target)
{
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList parts;
    if (!t.startsWith(u'/')) {
        // An empty source splits into one empty string, so there is a last entry to remove here
        // too. From "xl/workbook.xml" the folder "xl" remains, and "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml".
        parts = sourcePart.split(u'/');
        parts.removeLast();  // the source's own name
    }
    for (const QString& p : t.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            // A ".." above the root is ignored, so the path stays inside the package.
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != u".") {
            parts << p;
        }
    }
    return parts.join(u'/');
}

// The relationships part of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& part)
{
    // Without a slash the index is -1: the folder is then empty and the whole part is the name, as
    // in "_rels/workbook.xml.rels".
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship {
    QString id;
    QString type;    // the last word of the type: "officeDocument", "worksheet", "sharedStrings"
    QString target;  // a part name
};

// The relationships of a part; a missing relationships part gives none.
bool readRelationships(zip_t* zip, const QString& part, const Limits& limits, QList<Relationship>* out,
                       Read_Result* result)
{
    Xml_Part rels(zip, limits.maxPartBytes);
    const QString name = part.isEmpty() ? QStringLiteral("_rels/.rels") : relsOf(part);
    // open() leaves the result untouched for a missing part, so ok() is true then and false for an
    // unreadable one. This needs a result that is still ok on entry.
    if (!rels.open(name, result))
        return result->ok();
    while (rels.next()) {
        if (!rels.xml.isStartElement() || rels.xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = rels.xml.attributes();
        // An external target lies outside the zip and names no part.
        if (a.value(QLatin1String("TargetMode")) == u"External")
            continue;
        // Keeping only the last word of the type lets relationships match whatever address
        // precedes it.
        const QString type = a.value(QLatin1String("Type")).toString();
        *out << Relationship{a.value(QLatin1String("Id")).toString(), type.mid(type.lastIndexOf(u'/') + 1),
                             resolvePart(part, a.value(QLatin1String("Target")).toString())};
    }
    return !rels.failedAlready();
}

// Returns the first match as a pointer into the list, or null; the list must not change while the
// pointer is in use.
const Relationship* findRel(const QList<Relationship>& rels, const QString& typeOrId, bool byId)
{
    for (const Relationship& r : rels)
        if ((byId ? r.id : r.type) == typeOrId)
            return &r;
    return nullptr;
}

bool readSharedStrings(zip_t* zip, const QString& part, const Limits& limits, QStringList* out, Read_Result* result)
{
    Xml_Part sst(zip, limits.maxPartBytes);
    if (!sst.open(part, result))
        return result->ok();
    QString item;
    // Each item is appended, even an empty one, because cells refer to strings by their position
    // in this list.
    while (sst.next()) {
        if (sst.xml.isStartElement() && sst.xml.name() == u"si") {
            if (!sst.readStringItem(&item))
                return false;
            *out << item;
        }
    }
    return !sst.failedAlready();
}

// An empty text becomes an empty cell, so it does not make its row count as used.
Cell textCell(const QString& text)
{
    Cell c;
    if (!text.isEmpty()) {
        c.kind = Cell::Kind::Text;
        c.text = text;
    }
    return c;
}

// Holds references and pointers only; the part, strings, limits, sheet and result must all outlive
// it.
class Sheet_Reader {
public:
    Sheet_Reader(Xml_Part& part, const QStringList& strings, const Limits& limits, Sheet* out, Read_Result* result)
        : m_part(part), m_strings(strings), m_limits(limits), m_out(out), m_result(result)
    {
    }

    bool read()
    {
        QXmlStreamReader& xml = m_part.xml;
        while (m_part.next()) {
            // Elements other than rows are entered rather than skipped, which is how the rows
            // nested inside them are reached.
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                if (!readRow())
                    return false;
            }
        }
        if (m_part.failedAlready())
            return false;
        // Rows carry their own numbers and may be stored out of order. The stable sort keeps rows
        // with equal numbers in file order.
        std::stable_sort(m_out->rows.begin(), m_out->rows.end(),
                         [](const Row& a, const Row& b) { return a.number < b.number; });
        return true;
    }

private:
    bool readRow()
    {
        QXmlStreamReader& xml = m_part.xml;
        int number = 0;
        // Prefixing "A" lets the reference parser read a bare row number: "12" becomes "A12" and
        // gives 12. A missing number leaves "A", which gives 0, and the row is then taken to
        // follow the previous one.
        Parse_Cell_Reference(QString(QStringLiteral("A") + xml.attributes().value(QLatin1String("r")).toString()), nullptr, &number);
        m_rowNo = number > 0 ? number : m_rowNo + 1;
        Row row;
        row.number = m_rowNo;
        bool used = false;
        int column = 0;
        while (m_part.next()) {
            if (xml.isEndElement() && xml.name() == u"row")
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() != u"c") {
                if (!m_part.skipElement())
                    return false;
                continue;
            }
            int col = 0;
            Parse_Cell_Reference(xml.attributes().value(QLatin1String("r")), &col, nullptr);
            // A cell without a reference sits right of the one before it: after C5 it is column 4.
            // Empty cells move the position as well, so this comes before they are dropped.
            column = col > 0 ? col : column + 1;
            std::optional<Cell> cell = readCell();
            if (!cell)
                return false;
            if (cell->isEmpty())
                continue;
            // Set before the column test, so a value beyond the kept columns still counts the row.
            // With three columns, a row with a value only in E raises usedRows but is not stored.
            used = true;
            if (column <= m_limits.columns) {
                // Resizing fills the gap with empty cells: a first value in C makes A and B empty.
                if (row.cells.size() < column)
                    row.cells.resize(column);
                row.cells[column - 1] = std::move(*cell);
            }
        }
        if (m_part.failedAlready())
            return false;
        if (!used)
            return true;
        // Exactly maxRows used rows are accepted; the next one ends the reading.
        if (++m_out->usedRows > m_limits.maxRows) {
            *m_result = failed(Failure::TooManyRows,
                               QStringLiteral("the sheet has more than %1 used rows").arg(m_limits.maxRows));
            return false;
        }
        if (!row.cells.isEmpty())
            m_out->rows << std::move(row);
        return true;
    }

    // The current element is a cell; reads it to its end.
    std::optional<Cell> readCell()
    {
        QXmlStreamReader& xml = m_part.xml;
        // The type is copied now because the attributes belong to the current token and are gone
        // after next().
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QString value, inlineText;
        bool hasValue = false, hasInline = false;
        while (m_part.next()) {
            if (xml.isEndElement() && xml.name() == u"c")
                break;
            if (!xml.isStartElement())
                continue;
            bool ok = true;
            if (xml.name() == u"v") {
                ok = m_part.readText(&value);
                hasValue = true;
            } else if (xml.name() == u"is") {
                ok = m_part.readStringItem(&inlineText);
                hasInline = true;
            } else {
                ok = m_part.skipElement();  // a formula, an extension
            }
            if (!ok)
                return std::nullopt;
        }
        // No value means failure, with the reason already in the result; an empty Cell means that
        // nothing is stored there.
        if (m_part.failedAlready())
            return std::nullopt;

        // This test precedes the one for a value because inline text normally arrives without a
        // "v" element.
        if (type == u"inlineStr")
            return textCell(hasInline ? inlineText : value);
        if (!hasValue)
            return Cell{};  // a formatted cell, or a formula never calculated
        if (type == u"s") {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            // The index comes from the file, so it is checked before the list is accessed.
            if (!ok || index < 0 || index >= m_strings.size()) {
                *m_result = failed(Failure::Damaged,
                                   QStringLiteral("a cell names shared string %1, which the workbook lacks").arg(value));
                return std::nullopt;
            }
            return textCell(m_strings.at(index));
        }
        if (type == u"b")
            return textCell(value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        // These types stay text even when the content looks like a number: "12" of type "str" is
        // not converted.
        if (type == u"str" || type == u"e" || type == u"d")
            return textCell(value);
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty())
            return Cell{};
        bool ok = false;
        const double n = trimmed.toDouble(&ok);
        if (!ok)
            return textCell(value);
        Cell c;
        c.kind = Cell::Kind::Number;
        c.number = n;
        return c;
    }

    Xml_Part& m_part;
    const QStringList& m_strings;
    const Limits& m_limits;
    Sheet* m_out;
    Read_Result* m_result;
    // Number of the last row read, from which an unnumbered row takes its own.
    int m_rowNo = 0;
};

}  // namespace

Read_Result Read_First_Sheet(const QString& path, Sheet* out, const Limits& limits)
{
    *out = Sheet{};
    if (!QFileInfo(path).isFile())
        return failed(Failure::Missing, QStringLiteral("%1 is not a file").arg(path));

    Read_Result result;
    // Declared before every Xml_Part below, so it is destroyed after them on each return path.
    Zip_Archive archive;
    zip_t* zip = archive.open(path, &result);
    if (!zip)
        return result;

    QList<Relationship> rootRels;
    if (!readRelationships(zip, QString(), limits, &rootRels, &result))
        return result;
    const Relationship* office = findRel(rootRels, QStringLiteral("officeDocument"), false);
    // Without an office document relationship the customary part name is tried.
    const QString workbookPart = office ? office->target : QStringLiteral("xl/workbook.xml");

    // The sheets in the order the workbook lists them (the order of their tabs).
    struct Listed {
        QString name, relId;
    };
    QList<Listed> listed;
    {
        // The inner block closes the workbook part before the next parts are opened.
        Xml_Part workbook(zip, limits.maxPartBytes);
        // A result that is still ok means the part is absent, so the zip is no workbook; otherwise
        // open() has already given the reason.
        if (!workbook.open(workbookPart, &result))
            return result.ok() ? failed(Failure::NotWorkbook, QStringLiteral("the zip holds no workbook part"))
                               : result;
        while (workbook.next()) {
            if (!workbook.xml.isStartElement() || workbook.xml.name() != u"sheet")
                continue;
            Listed l;
            for (const QXmlStreamAttribute& a : workbook.xml.attributes()) {
                if (a.name() == u"name")
                    l.name = a.value().toString();
                else if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    l.relId = a.value().toString();
            }
            listed << l;
        }
        if (workbook.failedAlready())
            return result;
    }

    QList<Relationship> workbookRels;
    if (!readRelationships(zip, workbookPart, limits, &workbookRels, &result))
        return result;

    const Relationship* sheetRel = nullptr;
    for (const Listed& l : std::as_const(listed)) {
        const Relationship* r = findRel(workbookRels, l.relId, true);
        // Listed sheets of another type, or with no matching relationship, are passed over, so the
        // first worksheet need not be the first tab.
        if (r && r->type == u"worksheet") {
            sheetRel = r;
            out->name = l.name;
            break;
        }
    }
    if (!sheetRel)
        return failed(Failure::NoSheet, QStringLiteral("the workbook lists no worksheet"));

    QStringList strings;
    // A workbook without shared strings leaves the list empty, and so does a missing part; a cell
    // that then names a shared string is refused as damaged.
    if (const Relationship* sst = findRel(workbookRels, QStringLiteral("sharedStrings"), false))
        if (!readSharedStrings(zip, sst->target, limits, &strings, &result))
            return result;

    Xml_Part sheet(zip, limits.maxPartBytes);
    if (!sheet.open(sheetRel->target, &result))
        return result.ok() ? failed(Failure::Damaged, QStringLiteral("%1 is missing").arg(sheetRel->target)) : result;
    Sheet_Reader reader(sheet, strings, limits, out, &result);
    if (!reader.read()) {
        // Rows read before the failure are dropped so that no partial sheet is returned; only the
        // name is kept.
        const QString name = out->name;
        *out = Sheet{};
        out->name = name;
        return result;
    }
    return result;
}

}  // namespace xlsx
