/*
 * Reads a sheet design from JSON into a SheetLayout, checking it on the way, and loads the
 * pictures that designs name. loadSheetLayout fetches a stored file and passes its bytes to
 * parseSheetLayout, which runs layout on the root object; layout calls control for the controls of
 * a section, and both use the small typed readers above them. A wrong value throws Bad, which
 * parseSheetLayout turns into nullopt and a reason, so a half-read design does not get out. Fonts
 * are handed down: the default font, then the report font, then the control's own.
 */
#include "reports/engine/layoutfile.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace sheets {

namespace {

// Parse failures carry their reason up to the caller through this.
struct Bad {
    QString why;
};

// Must keep the order of kSectionOrder, because layout uses one index for both.
const char* const kSectionKinds[] = {"reportHeader", "pageHeader", "detail", "pageFooter",
                                     "reportFooter"};

// A missing key gives the fallback, while a key with a wrong value is an error. The argument where
// names the place in the design for the message.
int twips(const QJsonObject& o, const char* key, const QString& where, int fallback = 0)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    const double d = v.toDouble(std::nan(""));
    // 12.0 passes and 12.5 is refused. The limit of ten million either way keeps the cast to int
    // in range.
    if (!v.isDouble() || d != std::floor(d) || std::abs(d) > 1e7)
        throw Bad{QStringLiteral("%1: \"%2\" must be a whole number of twips")
                      .arg(where, QLatin1String(key))};
    return static_cast<int>(d);
}

// A missing key reads as an empty text, so callers that need a value must test for empty. A JSON
// null is not a missing key and is refused.
QString text(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return {};
    if (!v.isString())
        throw Bad{QStringLiteral("%1: \"%2\" must be a text").arg(where, QLatin1String(key))};
    return v.toString();
}

bool flag(const QJsonObject& o, const char* key, const QString& where, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        throw Bad{QStringLiteral("%1: \"%2\" must be true or false")
                      .arg(where, QLatin1String(key))};
    return v.toBool();
}

// Starts from the base font and replaces only what the object names: over Arial 8.25, {"bold":
// true} gives Arial 8.25 bold. An explicit false switches off a style the base has.
SheetFont font(const QJsonValue& v, const SheetFont& base, const QString& where)
{
    if (v.isUndefined())
        return base;
    if (!v.isObject())
        throw Bad{where + QStringLiteral(": \"font\" must be an object")};
    const QJsonObject o = v.toObject();
    SheetFont f = base;
    if (o.contains(QLatin1String("name")))
        f.name = text(o, "name", where);
    if (o.contains(QLatin1String("size"))) {
        const QJsonValue s = o.value(QLatin1String("size"));
        // Sizes above 0 up to and including 500 are accepted.
        if (!s.isDouble() || !(s.toDouble() > 0) || s.toDouble() > 500)
            throw Bad{where + QStringLiteral(": the font size must be a positive number")};
        f.size = s.toDouble();
    }
    f.bold = flag(o, "bold", where, f.bold);
    f.italic = flag(o, "italic", where, f.italic);
    f.underline = flag(o, "underline", where, f.underline);
    return f;
}

// A missing key gives an empty text and fails the test below, so callers check that the key is
// there first.
QColor colour(const QJsonObject& o, const char* key, const QString& where)
{
    const QString t = text(o, key, where);
    const QColor c = QColor::fromString(t);
    // The test for # keeps out colour names such as "red", which QColor would accept.
    if (!t.startsWith(u'#') || !c.isValid())
        throw Bad{QStringLiteral("%1: \"%2\" must be a colour written #rrggbb")
                      .arg(where, QLatin1String(key))};
    return c;
}

SheetControl control(const QJsonValue& v, const SheetFont& reportFont, const QString& section)
{
    if (!v.isObject())
        throw Bad{section + QStringLiteral(": every control must be an object")};
    const QJsonObject o = v.toObject();
    SheetControl c;
    // The name is read first because the messages for the other values include it.
    c.name = text(o, "name", section);
    if (c.name.trimmed().isEmpty())
        throw Bad{section + QStringLiteral(": a control has no name")};
    const QString where = section + QStringLiteral(" / ") + c.name;

    static const QHash<QString, ControlKind> kinds{{QStringLiteral("label"), ControlKind::Label},
                                                   {QStringLiteral("textBox"), ControlKind::TextBox},
                                                   {QStringLiteral("image"), ControlKind::Image},
                                                   {QStringLiteral("line"), ControlKind::Line}};
    const QString kind = text(o, "kind", where);
    // The match is exact in case, so "textbox" is unknown; a missing kind reads as empty and is
    // refused here too.
    if (!kinds.contains(kind))
        throw Bad{QStringLiteral("%1: unknown kind \"%2\"").arg(where, kind)};
    c.kind = kinds.value(kind);

    c.left = twips(o, "left", where);
    c.top = twips(o, "top", where);
    c.width = twips(o, "width", where);
    c.height = twips(o, "height", where);
    // Zero is allowed for both, and left and top may be negative.
    if (c.width < 0 || c.height < 0)
        throw Bad{where + QStringLiteral(": width and height cannot be negative")};
    c.visible = flag(o, "visible", where, true);

    switch (c.kind) {
    case ControlKind::Label:
        c.caption = text(o, "caption", where);
        break;
    case ControlKind::TextBox:
        c.dataField = text(o, "field", where);
        if (c.dataField.trimmed().isEmpty())
            throw Bad{where + QStringLiteral(": a text box needs a \"field\"")};
        break;
    case ControlKind::Image:
        c.picture = text(o, "picture", where);
        break;
    case ControlKind::Line:
        break;
    }
    // A key that belongs to another kind is refused instead of being ignored: a label with a
    // "field" fails here. A line owns none of the three, so each of them is an error on it.
    for (const char* key : {"caption", "field", "picture"}) {
        const bool own = (c.kind == ControlKind::Label && qstrcmp(key, "caption") == 0) ||
                         (c.kind == ControlKind::TextBox && qstrcmp(key, "field") == 0) ||
                         (c.kind == ControlKind::Image && qstrcmp(key, "picture") == 0);
        if (!own && o.contains(QLatin1String(key)))
            throw Bad{QStringLiteral("%1: a %2 has no \"%3\"").arg(where, kind, QLatin1String(key))};
    }

    c.font = font(o.value(QLatin1String("font")), reportFont, where);
    const QString align = text(o, "align", where);
    if (align.isEmpty() || align == QLatin1String("left"))
        c.align = Align::Left;
    else if (align == QLatin1String("right"))
        c.align = Align::Right;
    else if (align == QLatin1String("center"))
        c.align = Align::Center;
    else
        throw Bad{QStringLiteral("%1: unknown alignment \"%2\"").arg(where, align)};
    // Without the key the control keeps the colour SheetControl starts with; calling colour anyway
    // would throw.
    if (o.contains(QLatin1String("foreColor")))
        c.foreColor = colour(o, "foreColor", where);
    if (o.contains(QLatin1String("backColor")))
        c.backColor = colour(o, "backColor", where);
    return c;
}

SheetLayout layout(const QJsonObject& root)
{
    SheetLayout l;
    l.name = text(root, "name", QStringLiteral("layout"));
    const QString where = l.name.isEmpty() ? QStringLiteral("layout") : l.name;
    l.width = twips(root, "width", where);

    const QJsonValue m = root.value(QLatin1String("margins"));
    if (!m.isObject())
        throw Bad{where + QStringLiteral(": \"margins\" must hold left, right, top and bottom")};
    const QJsonObject mo = m.toObject();
    // twips would quietly read a missing side as 0, so presence is checked beforehand.
    for (const char* side : {"left", "right", "top", "bottom"})
        if (!mo.contains(QLatin1String(side)))
            throw Bad{QStringLiteral("%1: the %2 margin is missing").arg(where, QLatin1String(side))};
    // The values are assigned by position, so this order must match the order of the margin
    // fields.
    l.margins = {twips(mo, "left", where), twips(mo, "right", where), twips(mo, "top", where),
                 twips(mo, "bottom", where)};

    // Has to be read before the sections, since the controls inherit from it.
    l.font = font(root.value(QLatin1String("font")), SheetFont{}, where);

    const QJsonArray sections = root.value(QLatin1String("sections")).toArray();
    // A missing "sections", or one that is not a list, becomes an empty array and fails here as
    // well.
    if (sections.size() != 5)
        throw Bad{where + QStringLiteral(": a sheet has exactly five sections")};
    // One set serves the whole sheet, so a name used in the page header cannot come back in the
    // detail section.
    QSet<QString> names;
    for (int i = 0; i < 5; ++i) {
        // An entry that is not an object turns into an empty one and fails the kind check below.
        const QJsonObject so = sections[i].toObject();
        SheetSection& s = l.sections[i];
        s.kind = kSectionOrder[i];
        if (text(so, "kind", where) != QLatin1String(kSectionKinds[i]))
            throw Bad{QStringLiteral("%1: section %2 must be the %3")
                          .arg(where)
                          .arg(i + 1)
                          .arg(QLatin1String(kSectionKinds[i]))};
        s.name = text(so, "name", where);
        const QString swhere = where + QStringLiteral(" / ") + s.name;
        s.height = twips(so, "height", swhere);
        if (s.height < 0)
            throw Bad{swhere + QStringLiteral(": the height cannot be negative")};
        s.visible = flag(so, "visible", swhere, true);
        const QJsonValue cs = so.value(QLatin1String("controls"));
        if (!cs.isUndefined() && !cs.isArray())
            throw Bad{swhere + QStringLiteral(": \"controls\" must be a list")};
        // Without "controls" this is an empty array and the section simply has none.
        for (const QJsonValue& cv : cs.toArray()) {
            SheetControl c = control(cv, l.font, swhere);
            // Names are how the sheets find their controls, so two alike would be ambiguous.
            if (names.contains(c.name.trimmed()))
                throw Bad{QStringLiteral("%1: the name %2 is used twice").arg(where, c.name)};
            // Names are compared trimmed but with case: "Label1" and "Label1 " clash, "label1"
            // does not.
            names.insert(c.name.trimmed());
            s.controls.push_back(std::move(c));
        }
    }
    return l;
}

}  // namespace

QString layoutStorePath(const QString& fileName)
{
    return QStringLiteral(":/reports/layouts/") + fileName;
}

// Writes to *error only on failure, so an old text there is left alone when the design is good.
std::optional<SheetLayout> parseSheetLayout(const QByteArray& json, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a sheet design: %1 at offset %2")
                         .arg(pe.errorString())
                         .arg(pe.offset);
        return std::nullopt;
    }
    try {
        return layout(doc.object());
    } catch (const Bad& bad) {
        if (error)
            *error = bad.why;
        return std::nullopt;
    }
}

std::optional<SheetLayout> loadSheetLayout(const QString& name, QString* error)
{
    QFile f(layoutStorePath(name + QStringLiteral(".json")));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no stored sheet design named %1").arg(name);
        return std::nullopt;
    }
    auto l = parseSheetLayout(f.readAll(), error);
    // Puts the design's name before the reason, since the parser does not know which file it was
    // given.
    if (!l && error)
        *error = name + QStringLiteral(": ") + *error;
    return l;
}

QImage layoutPicture(const QString& picture)
{
    static QHash<QString, QImage> cache;
    auto it = cache.find(picture);
    // A picture that fails to load is kept as a null image too, so it is not tried again during
    // the run. The cache has no lock, so calls must not overlap between threads.
    if (it == cache.end())
        it = cache.insert(picture, QImage(layoutStorePath(picture)));
    return it.value();
}

}  // namespace sheets
