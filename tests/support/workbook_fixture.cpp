/*
 * Makes and reads zip packages with libzip, above all small workbooks. workbookParts only builds
 * names and bytes in memory; writeZip turns such a list into a file, and zipPart fetches one part
 * back out of a file. Each of the two file functions opens and finishes its own archive, so no
 * archive stays open between calls.
 */
#include "support/workbook_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

bool writeZip(const QString& path, const Zip_Parts& parts)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    // The buffers must live until the archive is closed.
    QList<QByteArray> kept;
    for (const auto& [name, bytes] : parts) {
        kept << bytes;
        // The source keeps a pointer to the bytes and does not copy them. The last argument 0
        // tells libzip not to free them, as they belong to kept. Growing the list does not move
        // the bytes, since each QByteArray holds them in a block of its own.
        zip_source_t* src = zip_source_buffer(z, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        // ZIP_FL_OVERWRITE lets a later part with the same name take the place of an earlier one.
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
            // A successful add hands the source to the archive; after a failed one it is still
            // ours to free. Discarding the archive then drops it without writing.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    // The parts are compressed and written only here, so a full disk or an unwritable folder shows
    // up as a failure of this call.
    return zip_close(z) == 0;
}

Zip_Parts workbookParts(const QByteArray& sheetData, const QByteArray& sst)
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Zip_Parts parts;
    // A reader follows the relationships from here: this part leads to xl/workbook.xml, whose
    // sheet names rId1, and xl/_rels/workbook.xml.rels resolves that to worksheets/sheet1.xml,
    // relative to xl. The rId1 here is a separate one, as ids count only within their own
    // relationships part.
    parts << qMakePair(QStringLiteral("_rels/.rels"),
                       QByteArray("<?xml version=\"1.0\"?><Relationships "
                                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"" +
                                  rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"));
    parts << qMakePair(QStringLiteral("xl/workbook.xml"),
                       QByteArray("<?xml version=\"1.0\"?><workbook " + ns + " xmlns:r=\"" + rel +
                                  "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"));
    QByteArray wbRels = "<?xml version=\"1.0\"?><Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" +
                        rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The relationship and the part added further down depend on the same test, so the workbook
    // never points to shared strings it does not have.
    if (!sst.isEmpty())
        wbRels += "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    wbRels += "</Relationships>";
    parts << qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"), wbRels);
    parts << qMakePair(QStringLiteral("xl/worksheets/sheet1.xml"),
                       QByteArray("<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + sheetData +
                                  "</sheetData></worksheet>"));
    if (!sst.isEmpty())
        parts << qMakePair(QStringLiteral("xl/sharedStrings.xml"),
                           QByteArray("<?xml version=\"1.0\"?><sst " + ns + ">" + sst + "</sst>"));
    return parts;
}

QString fixtureBook(const char* name)
{
    // TEST_SOURCE_DIR must be a string literal set by the build, because it is joined to the rest
    // at compile time.
    return QStringLiteral(TEST_SOURCE_DIR "/filetools/fixtures/") + QLatin1String(name);
}

QByteArray zipPart(const QString& path, const QString& part)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    // The size found here is the unpacked one, so the buffer can take the whole part in a single
    // read.
    if (zip_stat(z, part.toUtf8().constData(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, part.toUtf8().constData(), 0)) {
            out.resize(qsizetype(st.size));
            const zip_int64_t n = zip_fread(f, out.data(), st.size);
            // Cuts the buffer to what was really read; a read error (-1) gives an empty result.
            out.resize(n < 0 ? 0 : qsizetype(n));
            zip_fclose(f);
        }
    }
    // The archive was only read, so there is nothing to write back.
    zip_discard(z);
    return out;
}
