#include "platform/core/tablecolumns.h"

#include "platform/core/database.h"
#include "platform/core/vbtext.h"

#include <QRegularExpression>

#include <cmath>

namespace tablecolumns {

namespace {

// Code points, as the database counts the length of a text.
int textLength(const QString& s)
{
    int n = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// A column default as the table states it: a number, a quoted text or NULL. Anything else
// is an expression the database works out itself when the row is written.
QVariant parseDefault(const QVariant& stated, bool numeric, bool integer)
{
    if (stated.isNull())
        return QVariant();
    QString s = stated.toString().trimmed();
    while (s.startsWith(u'(') && s.endsWith(u')'))
        s = s.mid(1, s.size() - 2).trimmed();
    QString text;
    bool quoted = false;
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\'')) {
        text = s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        quoted = true;
    } else if (s.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) {
        return QVariant();
    } else {
        text = s;
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (numeric) {
        if (!ok)
            return QVariant();
        return integer ? QVariant(qlonglong(d)) : QVariant(d);
    }
    if (!quoted && !ok)
        return QVariant();
    return text;
}

// Whether a value the recordset writes into a column of this declared type reads back as
// the very value it holds (numbers as numbers of the same kind, texts as texts): the
// database's own rules for what a declared type means.
bool roundTripsExactly(const QString& declared, bool numeric, bool integer)
{
    const QString t = declared.toUpper();
    enum { Integer, Text, Blob, Real, Numeric } affinity;
    if (t.contains(QStringLiteral("INT")))
        affinity = Integer;
    else if (t.contains(QStringLiteral("CHAR")) || t.contains(QStringLiteral("CLOB")) || t.contains(QStringLiteral("TEXT")))
        affinity = Text;
    else if (t.contains(QStringLiteral("BLOB")) || t.trimmed().isEmpty())
        affinity = Blob;
    else if (t.contains(QStringLiteral("REAL")) || t.contains(QStringLiteral("FLOA")) || t.contains(QStringLiteral("DOUB")))
        affinity = Real;
    else
        affinity = Numeric;
    if (numeric)
        return integer ? affinity == Integer : affinity == Real;
    return affinity == Text || affinity == Blob;
}

bool isNumericType(const QString& declared)
{
    const QString t = declared.toUpper();
    return t.contains(QStringLiteral("INT")) || t.contains(QStringLiteral("REAL")) ||
           t.contains(QStringLiteral("FLOA")) || t.contains(QStringLiteral("DOUB")) ||
           t.contains(QStringLiteral("NUM")) || t.contains(QStringLiteral("DEC"));
}

}  // namespace

// A database message made readable: the length checks carry their meaning in their name.
QString readableError(const QString& dbError)
{
    static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (.*?)(?: \\[.*)?$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = check.match(dbError);
    if (m.hasMatch())
        return m.captured(1).trimmed();
    static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: (?:[^.\\s]*\\.)?(\\S+)"));
    const QRegularExpressionMatch n = notNull.match(dbError);
    if (n.hasMatch())
        return QStringLiteral("%1 cannot be empty").arg(n.captured(1));
    return dbError;
}

// The single table a query reads, or "" for anything else (a join, a union, a sub-query).
QString sourceTableOf(const QString& sql)
{
    static const QRegularExpression several(QStringLiteral("\\b(join|union)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (several.match(sql).hasMatch())
        return QString();
    static const QRegularExpression from(
        QStringLiteral("\\bfrom\\s+(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))\\s*(,)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch() || !m.captured(4).isEmpty())
        return QString();
    for (int i = 1; i <= 3; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    return QString();
}

Fit fitValue(const FieldInfo& f, const QVariant& in)
{
    Fit fit;
    // A number or a text, what is nearly always given, is never null: only a value of any
    // other type needs asking.
    const bool number = isNumberValue(in);
    if (!number && in.typeId() != QMetaType::QString && (in.isNull() || !in.isValid())) {
        if (f.notNull)
            fit.fault = Fault::Empty;
    } else if (f.numeric) {
        double d = 0;
        if (in.typeId() == QMetaType::Double) {
            d = *static_cast<const double*>(in.constData());
        } else if (number) {
            d = in.toDouble();
        } else {
            const QString s = in.toString();
            if (!vb::IsNumeric(s)) {
                fit.fault = Fault::NotNumber;
                return fit;
            }
            d = vb::Val(s);  // also reads the "1d2" form of an exponent
        }
        if (!std::isfinite(d))
            fit.fault = Fault::NotNumber;
        else if (!f.integer)
            fit.value = d;
        else if (d != std::floor(d) || std::fabs(d) > 9.0e15)
            fit.fault = Fault::NotWhole;
        else
            fit.value = qlonglong(d);
    } else {
        QString s = in.toString();
        if (f.definedSize > 0 && textLength(s) > f.definedSize)
            fit.fault = Fault::TooLong;
        else
            fit.value = std::move(s);
    }
    return fit;
}

QString faultText(const FieldInfo& f, Fault fault, const QVariant& in)
{
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Empty:
        return QStringLiteral("%1 cannot be empty").arg(f.name);
    case Fault::NotNumber:
        return QStringLiteral("%1 takes a number, not \"%2\"").arg(f.name, in.toString());
    case Fault::NotWhole:
        return QStringLiteral("%1 takes a whole number, not %2").arg(f.name, in.toString());
    case Fault::TooLong:
        return QStringLiteral("%1 is longer than %2 characters").arg(f.name).arg(f.definedSize);
    }
    return QString();
}

Description describe(Database& db, const QString& source, const QStringList& columns, const QVariantList& firstRow)
{
    Description data;
    data.table = sourceTableOf(source);
    QHash<QString, FieldInfo> described;
    QHash<QString, QString> declaredTypes;
    if (!data.table.isEmpty()) {
        Database::Rows info;
        if (db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                       {data.table}, &info) &&
            !info.rows.isEmpty()) {
            const QString createText =
                db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                            {data.table})
                    .toString();
            // The longest text each column takes, where the table checks it: the first
            // check named for a column holds.
            static const QRegularExpression lengthCheck(
                QStringLiteral("length\\s*\\(\\s*(?:\"([^\"]+)\"|\\[([^\\]]+)\\]|`([^`]+)`|([A-Za-z_][A-Za-z0-9_]*))"
                               "\\s*\\)\\s*<=\\s*(\\d+)"),
                QRegularExpression::CaseInsensitiveOption);
            QHash<QString, int> lengthChecks;
            for (auto it = lengthCheck.globalMatch(createText); it.hasNext();) {
                const QRegularExpressionMatch lm = it.next();
                const QString name = (lm.captured(1) + lm.captured(2) + lm.captured(3) + lm.captured(4)).toLower();
                if (!lengthChecks.contains(name))
                    lengthChecks.insert(name, lm.captured(5).toInt());
            }
            for (const QVariantList& r : std::as_const(info.rows)) {
                FieldInfo f;
                f.name = r.at(0).toString();
                const QString type = r.at(1).toString();
                f.numeric = isNumericType(type);
                f.integer = type.toUpper().contains(QStringLiteral("INT"));
                f.notNull = r.at(2).toLongLong() != 0;
                f.autoNumber = r.at(4).toLongLong() == 1 && type.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
                f.writable = !f.autoNumber;
                f.defaultValue = parseDefault(r.at(3), f.numeric, f.integer);
                static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
                const QRegularExpressionMatch sm = sized.match(type);
                if (!f.numeric && sm.hasMatch())
                    f.definedSize = sm.captured(1).toInt();
                const auto checked = lengthChecks.constFind(f.name.toLower());
                if (checked != lengthChecks.constEnd())
                    f.definedSize = *checked;
                described.insert(f.name.toLower(), f);
                declaredTypes.insert(f.name.toLower(), type);
            }
        } else {
            data.table.clear();
        }
    }
    for (int c = 0; c < columns.size(); ++c) {
        const QString name = columns.at(c);
        auto it = described.constFind(name.toLower());
        FieldInfo f;
        if (it != described.constEnd()) {
            f = *it;
        } else {
            // An expression of the query: shown as it comes, never written.
            f.name = name;
            f.numeric = c < firstRow.size() && isNumberValue(firstRow.at(c));
        }
        // Rows are found in the file by rid only where the database numbers it, so that it
        // names exactly one row.
        if (f.name.compare(QStringLiteral("rid"), Qt::CaseInsensitive) == 0 && it != described.constEnd() &&
            f.autoNumber)
            data.keyField = c;
        data.fields << f;
    }
    if (data.table.isEmpty())
        data.keyField = -1;
    // Rows held may stand in for the file later only when every value written reads back
    // as written.
    bool exact = data.keyField >= 0;
    for (const FieldInfo& f : std::as_const(data.fields))
        if (exact && f.writable)
            exact = roundTripsExactly(declaredTypes.value(f.name.toLower()), f.numeric, f.integer);
    data.exact = exact;
    return data;
}

}  // namespace tablecolumns
