/*
 * Rewrites create-table statements for SQLite. translate() matches the statement as a whole,
 * splitColumns() cuts its body into definitions, translateColumn() rewrites each by its type word,
 * and the results are joined again. A definition whose type is not recognised goes through as
 * written, apart from outer blanks.
 */
#include "platform/core/jetsql.h"

#include <QRegularExpression>
#include <QStringList>

namespace jetsql {

// Inner quotes are doubled, so a"b becomes "a""b". Quoting also lets a reserved word serve as a
// name.
QString quoteName(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

namespace {

// Splits the column list at top-level commas (not inside parentheses or quotes).
QStringList splitColumns(const QString& body)
{
    QStringList parts;
    QString cur;
    int depth = 0;
    bool inQuote = false;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == u'\'') {
            // A doubled quote inside a literal flips this twice, so the scan is still inside the
            // literal afterwards.
            inQuote = !inQuote;
        } else if (!inQuote && c == u'(') {
            ++depth;
        } else if (!inQuote && c == u')') {
            --depth;
        } else if (!inQuote && depth == 0 && c == u',') {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The blank rest after a trailing comma is dropped.
    if (!cur.trimmed().isEmpty())
        parts << cur;
    return parts;
}

QString translateColumn(const QString& def)
{
    static const QRegularExpression head(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = head.match(def);
    if (!m.hasMatch())
        return def.trimmed();
    const QString name = m.captured(1);
    QString rest = m.captured(2).trimmed();

    // The type ends where a name could not go on: "varchar(18)" is followed by a blank or
    // nothing, which a word boundary after ")" would not match.
    static const QRegularExpression typeRe(
        QStringLiteral("^(number|double|float|single|varchar\\s*\\(\\s*(\\d+)\\s*\\)|char\\s*\\(\\s*(\\d+)\\s*\\)|"
                       "text|memo|integer|long|int|identity|counter|autoincrement)(?![A-Za-z0-9_])(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch t = typeRe.match(rest);
    // Table constraints end up here: "primary key (a, b)" reads as a column "primary" of type
    // "key", which is no known type, so the text is kept.
    if (!t.hasMatch())
        return def.trimmed();
    const QString type = t.captured(1).toLower();
    // Group 2 is the length of varchar, group 3 that of char. Other types leave both empty and get
    // no length check.
    const QString lengthText = !t.captured(2).isEmpty() ? t.captured(2) : t.captured(3);
    const QString tail = t.captured(4).trimmed();

    const QString qname = quoteName(name);
    // The tail is left out, since this clause already makes the column the primary key.
    if (type == u"identity" || type == u"counter" || type == u"autoincrement")
        return qname + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    if (type == u"number" || type == u"double" || type == u"float" || type == u"single")
        return (qname + QStringLiteral(" REAL ") + tail).trimmed();
    if (type == u"integer" || type == u"long" || type == u"int")
        return (qname + QStringLiteral(" INTEGER ") + tail).trimmed();
    QString out = (qname + QStringLiteral(" TEXT COLLATE NOCASE ") + tail).trimmed();
    if (!lengthText.isEmpty()) {
        // SQLite names the failed constraint in its error, so the name is worded as the message.
        // "student_no varchar(18)" gets a check named "student_no is longer than 18 characters" on
        // length("student_no") <= 18. A null value passes, as a check fails only when it is false.
        const QString constraint = QStringLiteral("%1 is longer than %2 characters").arg(name, lengthText);
        out += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                   .arg(quoteName(constraint), qname, lengthText);
    }
    return out;
}

}  // namespace

QString translate(const QString& sql)
{
    // The greedy body runs to the last ")", so the brackets of varchar(18) stay inside it.
    static const QRegularExpression create(
        QStringLiteral("^\\s*create\\s+table\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = create.match(sql);
    if (!m.hasMatch())
        return sql;
    QStringList cols;
    for (const QString& c : splitColumns(m.captured(2)))
        cols << translateColumn(c);
    // Both values go in with one arg() call, so a "%1" inside a column's default text is not taken
    // for a placeholder.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(m.captured(1)), cols.join(QStringLiteral(", ")));
}

}  // namespace jetsql
