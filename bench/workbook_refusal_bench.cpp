// Workbooks built to make the import hang or swell, each read as Load reads the workbook in
// EXL_IN (the same limits, then the planning of its rows): the time each takes to be refused
// or read, and the most memory it held above what the program held before. Goal: each within
// 2 s and 150 MB.
//
// The workbooks are made here: parts whose zip entries claim 4,000 bytes while they unpack
// to 1 GiB, a 60 MB part told truly, one long shared string named on every row, sheets listed
// against as many relationships, long comments, sections and instructions, and an element
// with a million attributes.
//
// Arguments: words a case's name must contain to be run (all cases when none is given).

#include "filetools/rules/excelimport.h"
#include "platform/core/xlsxreader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Binary units size the parts, while the memory goal below is in decimal MB: 150 MB is about
// 146,484 KiB.
constexpr qint64 kMiB = 1024 * 1024;
constexpr double kGoalSeconds = 2.0;
constexpr double kGoalMB = 150.0;

// One part of a zip: a head, a byte repeated, a tail; made as the zip library asks for it,
// so a part of 1 GiB never sits in memory.
struct Part {
    QString name;
    QByteArray head;
    // Held as a count only, which is why a part with a 1 GiB fill costs a few bytes here. 64 bits
    // keep head, fill and tail from overflowing when they are added.
    qint64 fill = 0;
    char byte = ' ';
    QByteArray tail;
    qint64 claim = -1;  // the size its entry is made to claim, when it lies
    // How far produce has read. It is the part's only changing state and goes back to 0 at each
    // open.
    qint64 at = 0;

    qint64 size() const { return head.size() + fill + tail.size(); }
};

// Callback through which libzip pulls one part; state is the Part given to zip_source_function. A
// command it does not know returns -1, libzip's sign of failure.
zip_int64_t produce(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    Part& p = *static_cast<Part*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        p.at = 0;
        return 0;
    // One call may cross from head to fill to tail, since the loop goes on until the buffer is
    // full or the part ends. With head 10, fill 100, tail 5 and a 64-byte buffer, the calls return
    // 10 + 54 = 64, then 46 + 5 = 51, then 0, which libzip takes as the end.
    case ZIP_SOURCE_READ: {
        char* out = static_cast<char*>(data);
        qint64 n = 0;
        while (n < qint64(length) && p.at < p.size()) {
            if (p.at < p.head.size()) {
                const qint64 k = std::min(qint64(length) - n, qint64(p.head.size()) - p.at);
                std::memcpy(out + n, p.head.constData() + p.at, size_t(k));
                n += k, p.at += k;
            } else if (p.at < p.head.size() + p.fill) {
                const qint64 k = std::min(qint64(length) - n, p.head.size() + p.fill - p.at);
                std::memset(out + n, p.byte, size_t(k));
                n += k, p.at += k;
            } else {
                // Position within the tail: at 112 with head 10 and fill 100, copying starts at
                // tail byte 2.
                const qint64 from = p.at - p.head.size() - p.fill;
                const qint64 k = std::min(qint64(length) - n, qint64(p.tail.size()) - from);
                std::memcpy(out + n, p.tail.constData() + from, size_t(k));
                n += k, p.at += k;
            }
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    // The true size is reported even for a part with a claim. The entry is thus written
    // consistently, and makeClaim alters it only afterwards.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(p.size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // libzip expects two ints, its own error code and the system's; both are zero because
    // producing bytes from memory has no failure to report.
    case ZIP_SOURCE_ERROR:
        static_cast<int*>(data)[0] = static_cast<int*>(data)[1] = 0;
        return 2 * sizeof(int);
    // Each command handled above must be listed, with -1 ending the list. No seek is offered, so
    // libzip reads the part as a plain stream from start to end.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// The entry of `name` made to claim `claim` bytes unpacked, in its local and central header.
void makeClaim(QByteArray& zip, const QString& name, qint64 claim)
{
    // In a local header the name's length is at offset 26, the name at 30 and the unpacked size at
    // 22; in a central one they are at 28, 46 and 24. Only the size changes, in place, so the
    // positions found by the search stay valid. The field is 32 bits wide, so a claim must be
    // below 4 GiB.
    const QByteArray n = name.toUtf8();
    for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0; at = zip.indexOf("PK\x03\x04", at + 4))
        if (zip.mid(at + 30, qFromLittleEndian<quint16>(zip.constData() + at + 26)) == n)
            qToLittleEndian<quint32>(quint32(claim), zip.data() + at + 22);
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4))
        if (zip.mid(at + 46, qFromLittleEndian<quint16>(zip.constData() + at + 28)) == n)
            qToLittleEndian<quint32>(quint32(claim), zip.data() + at + 24);
}

// The parts are not const because produce moves their read position. libzip keeps the address of
// each Part until zip_close, so the vector must not grow or move before then.
bool writeZip(const QString& path, std::vector<Part>& parts)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (Part& p : parts) {
        zip_source_t* src = zip_source_function(z, produce, &p);
        const zip_int64_t index = src ? zip_file_add(z, p.name.toUtf8().constData(), src, 0) : -1;
        // A source that was not added still belongs to the caller and is freed here; an added one
        // belongs to the archive. zip_discard then drops the archive without writing it.
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // Level 1 is deflate's fastest, and a run of one repeated byte still shrinks to a small
        // fraction of its length.
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // The parts are read and packed here, not when they were added, so a failure in producing or
    // writing them shows up at this call.
    if (zip_close(z) != 0)
        return false;
    bool lies = false;
    for (const Part& p : parts)
        lies = lies || p.claim >= 0;
    if (!lies)
        return true;
    // The claims can only be set once libzip has finished the file. Just the packed bytes are
    // loaded, and they go back at the same length, so nothing has to be cut off the end.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    for (const Part& p : parts)
        if (p.claim >= 0)
            makeClaim(bytes, p.name, p.claim);
    f.seek(0);
    return f.write(bytes) == bytes.size();
}

const QByteArray kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A part held wholly in its head, with no fill and no false claim. Callers may pass an empty name
// for a sheet, as workbook sets it.
Part small(const char* name, const QByteArray& text)
{
    Part p;
    p.name = QLatin1String(name);
    p.head = text;
    return p;
}

// A workbook of one sheet (the sheet part as given), with shared strings when sst is given.
std::vector<Part> workbook(Part sheet, const QByteArray& workbookXml = {}, const QByteArray& relsXml = {},
                           std::optional<Part> sst = std::nullopt)
{
    std::vector<Part> parts;
    parts.push_back(small("_rels/.rels",
                          "<?xml version=\"1.0\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                          "Id=\"rId1\" Type=\"" + kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"));
    parts.push_back(small("xl/workbook.xml",
                          workbookXml.isEmpty()
                              ? "<?xml version=\"1.0\"?><workbook " + kNs + " xmlns:r=\"" + kRel +
                                    "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"
                              : workbookXml));
    // rId1 is the link the default workbook part uses to reach its sheet, so a caller giving its
    // own workbook part must give relationships with matching ids.
    parts.push_back(small("xl/_rels/workbook.xml.rels",
                          relsXml.isEmpty()
                              ? "<?xml version=\"1.0\"?><Relationships "
                                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                "<Relationship Id=\"rId2\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                "</Relationships>"
                              : relsXml));
    // Whatever name the caller gave is replaced, so that the part sits where the worksheet
    // relationship points.
    sheet.name = QStringLiteral("xl/worksheets/sheet1.xml");
    parts.push_back(sheet);
    if (sst) {
        sst->name = QStringLiteral("xl/sharedStrings.xml");
        parts.push_back(*sst);
    }
    return parts;
}

// Built from kNs, which must stay defined above it: globals of one file are initialised in the
// order they are written.
const QByteArray kSheetStart = "<?xml version=\"1.0\"?><worksheet " + kNs + "><sheetData>";
const QByteArray kSheetEnd = "</sheetData></worksheet>";
const QByteArray kOneRow = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A1</t></is></c><c r=\"B1\"><v>10</v></c></row>";

// A sheet whose one text cell (or whose space before its rows) is `fill` bytes long.
Part bulk(const QByteArray& head, qint64 fill, const QByteArray& tail, qint64 claim = -1)
{
    Part p;
    // The head must open whatever the fill is inside, and the tail must close it: "<!--" with
    // "-->" and a row gives a long comment inside sheetData, followed by one ordinary row.
    p.head = kSheetStart + head;
    p.fill = fill;
    p.byte = 'a';
    p.tail = tail + kSheetEnd;
    p.claim = claim;
    return p;
}

// 100,000 rows naming shared string 0 (of `length` characters) in column `column` (A, B or C).
std::vector<Part> oneLongSharedString(qint64 length, char column)
{
    QByteArray rows;
    // The file stores the string once and each row only its index. A reader copying it for each
    // row would hold 32,767 x 100,000, or about 3.3 billion characters.
    for (int r = 1; r <= 100000; ++r) {
        const QByteArray n = QByteArray::number(r);
        const QByteArray shared = "<c r=\"" + QByteArray(1, column) + n + "\" t=\"s\"><v>0</v></c>";
        QByteArray row = "<row r=\"" + n + "\">";
        // The chosen column gets the shared string and the other two ordinary values: for column
        // B, row 7 has N7 in A7, string 0 in B7 and 20 in C7.
        row += column == 'A' ? shared : "<c r=\"A" + n + "\" t=\"inlineStr\"><is><t>N" + n + "</t></is></c>";
        row += column == 'B' ? shared : "<c r=\"B" + n + "\"><v>10</v></c>";
        row += column == 'C' ? shared : "<c r=\"C" + n + "\"><v>20</v></c>";
        rows += row + "</row>";
    }
    Part sst;
    sst.head = "<?xml version=\"1.0\"?><sst " + kNs + "><si><t>";
    sst.fill = length;
    sst.byte = '7';
    sst.tail = "</t></si></sst>";
    return workbook(small("", kSheetStart + rows + kSheetEnd), {}, {}, sst);
}

std::vector<Part> manySheets(int count)
{
    // Sheet i has its relationship at place count + 1 - i. Searching the list from its start for
    // each sheet would take 150,000 x 150,001 / 2, about 11.25 billion steps, where a lookup by id
    // takes one per sheet.
    QByteArray book = "<?xml version=\"1.0\"?><workbook " + kNs + " xmlns:r=\"" + kRel + "\"><sheets>";
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // Every listed sheet but the last is a chart sheet; the relationships run the other way.
    for (int i = 1; i <= count; ++i)
        book += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) + "\" r:id=\"rId" +
                QByteArray::number(i) + "\"/>";
    for (int i = count; i >= 1; --i)
        rels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"" + kRel +
                (i == count ? QByteArray("/worksheet\" Target=\"worksheets/sheet1.xml\"/>")
                            : "/chartsheet\" Target=\"charts/c" + QByteArray::number(i) + ".xml\"/>");
    book += "</sheets></workbook>";
    rels += "</Relationships>";
    return workbook(small("", kSheetStart + kOneRow + kSheetEnd), book, rels);
}

std::vector<Part> manyAttributes(int count)
{
    // The names all differ, a0 to a999999, because XML forbids repeating an attribute within an
    // element. At up to 12 bytes each they make a tag of about 12 MB.
    QByteArray element = "<row r=\"1\"";
    for (int i = 0; i < count; ++i)
        element += " a" + QByteArray::number(i) + "=\"1\"";
    element += "/>";
    return workbook(small("", kSheetStart + element + kSheetEnd));
}

// The parts come from a function, so a case left out costs nothing and no two cases hold their
// parts at once.
struct Case {
    const char* name;
    std::function<std::vector<Part>()> parts;
};

// The field is given with its colon: from "VmRSS:   5120 kB" the name is cut, the rest trimmed,
// and the first word gives 5120. The result is -1 when the file or the field cannot be found.
qint64 statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak resident size starts again from the present one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QString outcome(const xlsx::Read_Result& read, const Import_Plan& plan)
{
    // The read is checked first because a refused one comes with an empty plan, which would
    // otherwise be told as 0 rows to load.
    if (!read.ok())
        return QStringLiteral("refused: ") + read.detail;
    if (!plan.refused.isEmpty())
        return QStringLiteral("rows refused: ") + Refused_Rows_Text(plan.refused).left(60);
    return QStringLiteral("read, %1 rows to load").arg(plan.rows.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const qint64 GiB = 1024 * kMiB;
    const std::vector<Case> cases = {
        {"lie: 1 GiB in a comment, 4,000 bytes claimed",
         [&] { return workbook(bulk("<!--", GiB, "-->" + kOneRow, 4000)); }},
        {"lie: 1 GiB in a text cell, 4,000 bytes claimed",
         [&] { return workbook(bulk("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>", GiB, "</t></is></c></row>", 4000)); }},
        {"60 MB part told truly, one text cell",
         [&] { return workbook(bulk("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>", 60 * kMiB, "</t></is></c></row>")); }},
        {"shared string of 32,767 characters as the number on 100,000 rows", [] { return oneLongSharedString(32767, 'A'); }},
        {"shared string of 32,767 characters as the CA on 100,000 rows", [] { return oneLongSharedString(32767, 'B'); }},
        {"shared string of 1,000,000 characters as the number on 100,000 rows", [] { return oneLongSharedString(1000000, 'A'); }},
        {"shared string of 10,000,000 characters as the exam on 100,000 rows", [] { return oneLongSharedString(10000000, 'C'); }},
        {"150,000 listed sheets against 150,000 relationships", [] { return manySheets(150000); }},
        {"60 MB comment", [&] { return workbook(bulk("<!--", 60 * kMiB, "-->" + kOneRow)); }},
        {"60 MB CDATA section", [&] { return workbook(bulk("<![CDATA[", 60 * kMiB, "]]>" + kOneRow)); }},
        {"60 MB processing instruction", [&] { return workbook(bulk("<?pi ", 60 * kMiB, "?>" + kOneRow)); }},
        {"one element with a million attributes", [] { return manyAttributes(1000000); }},
    };

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    const xlsx::Limits limits;  // as Load reads
    bool allMet = true;
    int run = 0;
    for (const Case& c : cases) {
        // Without arguments each case runs; otherwise one matching word is enough, in either
        // letter case. "60 MB" picks four cases, and "lie" with "cdata" picks three.
        bool chosen = argc < 2;
        for (int i = 1; i < argc; ++i)
            chosen = chosen || QString::fromUtf8(c.name).contains(QString::fromUtf8(argv[i]), Qt::CaseInsensitive);
        if (!chosen)
            continue;
        ++run;
        {
            // The inner block ends the life of the parts before the baseline is taken, so they are
            // not held while the reader is measured. A workbook that cannot be made counts as a
            // miss.
            std::vector<Part> parts = c.parts();
            if (!writeZip(path, parts)) {
                std::printf("%-70s could not be made\n", c.name);
                allMet = false;
                continue;
            }
        }
        // The order matters: the peak is reset first, or it would still hold that of an earlier
        // case, then the baseline is read, and the clock starts last.
        resetPeak();
        const qint64 before = statusKiB("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        xlsx::Sheet sheet;
        const xlsx::Read_Result read = xlsx::Read_First_Sheet(path, &sheet, limits);
        // Planning is inside the timed stretch, and happens only for a sheet that was read.
        const Import_Plan plan = read.ok() ? Plan_Import(sheet) : Import_Plan{};
        const double seconds = timer.nsecsElapsed() / 1e9;
        // /proc gives KiB, turned here into decimal MB: a rise of 100,000 KiB counts as 102.4 MB.
        // The time is already taken, so reading /proc does not add to it.
        const double aboveMB = (statusKiB("VmHWM:") - before) * 1024.0 / 1e6;
        const bool met = seconds < kGoalSeconds && aboveMB < kGoalMB;
        allMet = allMet && met;
        std::printf("%-70s %7.3f s %8.1f MB above  %s\n    %s\n", c.name, seconds, aboveMB, met ? "- met" : "- MISSED",
                    outcome(read, plan).left(110).toUtf8().constData());
        // Flushed after each case, so the results so far can be seen even if the next one hangs.
        std::fflush(stdout);
    }
    std::printf("\n%d workbook(s): goal under %.0f s and under %.0f MB above the program's own each: %s\n", run,
                kGoalSeconds, kGoalMB, allMet ? "met" : "MISSED");
    return 0;
}
