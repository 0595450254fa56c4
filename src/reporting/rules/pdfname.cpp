/*
 * Builds the path of a result sheet's PDF file: the destination picks the folder, and the course
 * code and session make the name that is appended to it.
 */
#include "reporting/rules/pdfname.h"

#include "platform/core/folders.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

namespace {

QString Without_Separators(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != u'/' && c.category() != QChar::Other_Control)
            out.append(c);
    return out;
}

}  // namespace

QString Pdf_File_Name(const QString& courseCode, const QString& session)
{
    const QString code = QString(courseCode).remove(u' ');
    // A short session still gives a name: "24/25" yields "/2" and "25", and the filter below
    // leaves "225".
    const QString years = vb::Mid(session, 3, 2) + vb::Right(session, 2);
    // The leading separator is added after the filter, which would otherwise drop it.
    return u'/' + Without_Separators(code + u'_' + years + QStringLiteral(".pdf"));
}

QString Pdf_File_Name() { return Pdf_File_Name(Course_Code, Course_Session); }

QString Pdf_Destination_Folder(int destination)
{
    switch (destination) {
    case Pdf_To_Documents:
        return folders::documents();
    case Pdf_To_Desktop:
        return folders::desktop();
    default:
        return {};
    }
}

QString Pdf_Path_Of(int destination, const QString& courseCode, const QString& session)
{
    QString folder = Pdf_Destination_Folder(destination);
    if (folder.isEmpty())
        return {};
    // The name brings its own separator, so those ending the folder go first.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder + Pdf_File_Name(courseCode, session);
}
