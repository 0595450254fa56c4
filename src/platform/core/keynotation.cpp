/*
 * Reads a key text from left to right in one pass and builds the strokes it stands for. Modifiers
 * are kept in two places, those waiting for the next key and those of the open groups, and held()
 * merges them for each stroke. Plain characters and one-character names in braces go through
 * charStroke(), longer names through the namedKeys() table. The first error discards the strokes
 * gathered so far, so a caller never gets half a sequence.
 */
#include "platform/core/keynotation.h"

#include <QHash>

namespace keynotation {

namespace {

// What a name in braces stands for; text stays empty for keys that type nothing.
struct Named {
    int key;
    QString text;
};

// The table is built at the first call and shared afterwards. Its names are in upper case, so a
// lookup must raise its key to upper case first.
const QHash<QString, Named>& namedKeys()
{
    static const QHash<QString, Named> table = [] {
        QHash<QString, Named> t;
        auto add = [&t](std::initializer_list<const char*> names, int key, const QString& text = {}) {
            for (const char* n : names)
                t.insert(QString::fromLatin1(n), Named{key, text});
        };
        add({"BACKSPACE", "BS", "BKSP"}, Qt::Key_Backspace);
        add({"BREAK"}, Qt::Key_Pause);
        add({"CAPSLOCK"}, Qt::Key_CapsLock);
        add({"DELETE", "DEL"}, Qt::Key_Delete);
        add({"DOWN"}, Qt::Key_Down);
        add({"END"}, Qt::Key_End);
        add({"ENTER"}, Qt::Key_Return, QStringLiteral("\r"));
        add({"ESC"}, Qt::Key_Escape);
        add({"HELP"}, Qt::Key_Help);
        add({"HOME"}, Qt::Key_Home);
        add({"INSERT", "INS"}, Qt::Key_Insert);
        add({"LEFT"}, Qt::Key_Left);
        add({"NUMLOCK"}, Qt::Key_NumLock);
        add({"PGDN"}, Qt::Key_PageDown);
        add({"PGUP"}, Qt::Key_PageUp);
        add({"PRTSC"}, Qt::Key_Print);
        add({"RIGHT"}, Qt::Key_Right);
        add({"SCROLLLOCK"}, Qt::Key_ScrollLock);
        add({"TAB"}, Qt::Key_Tab, QStringLiteral("\t"));
        add({"UP"}, Qt::Key_Up);
        // These four give the ordinary character keys, without Qt's keypad modifier.
        add({"ADD"}, Qt::Key_Plus, QStringLiteral("+"));
        add({"SUBTRACT"}, Qt::Key_Minus, QStringLiteral("-"));
        add({"MULTIPLY"}, Qt::Key_Asterisk, QStringLiteral("*"));
        add({"DIVIDE"}, Qt::Key_Slash, QStringLiteral("/"));
        // Qt numbers the function keys in a row, so F4 is Key_F1 + 3.
        for (int i = 1; i <= 16; ++i)
            t.insert(QStringLiteral("F%1").arg(i), Named{Qt::Key_F1 + i - 1, {}});
        return t;
    }();
    return table;
}

// The stroke that types one character.
Stroke charStroke(QChar c, Qt::KeyboardModifiers held)
{
    Stroke s;
    s.modifiers = held;
    if (c.isLetter() && c.unicode() < 128) {
        // "c" is two past "A" and gives Key_C. The key code is the same for both cases; only Shift
        // tells "C" from "c".
        s.key = Qt::Key_A + (c.toUpper().unicode() - u'A');
        if (c.isUpper())
            s.modifiers |= Qt::ShiftModifier;
    } else if (c == u'\n' || c == u'\r') {
        s.key = Qt::Key_Return;
    } else if (c == u'\t') {
        s.key = Qt::Key_Tab;
    } else {
        // Qt's key codes for Latin-1 characters are their code points (upper-case letters).
        s.key = c.toUpper().unicode();
    }
    // With Ctrl or Alt held a letter is a command, not typing.
    if (held & (Qt::ControlModifier | Qt::AltModifier))
        s.text.clear();
    else
        s.text = (held & Qt::ShiftModifier) ? c.toUpper() : QString(c);
    return s;
}

}  // namespace

QList<Stroke> parse(const QString& keys, bool* ok, QString* error)
{
    QList<Stroke> out;
    auto fail = [&](const QString& why) {
        if (ok)
            *ok = false;
        if (error)
            *error = why;
        return QList<Stroke>();
    };

    Qt::KeyboardModifiers pending = Qt::NoModifier;  // for the next key only
    QList<Qt::KeyboardModifiers> groups;              // held for a ( ) group
    // Worked out anew for each stroke, so closing a group only has to drop its entry.
    auto held = [&]() {
        Qt::KeyboardModifiers m = pending;
        for (Qt::KeyboardModifiers g : groups)
            m |= g;
        return m;
    };

    int i = 0;
    const int n = keys.size();
    while (i < n) {
        const QChar c = keys.at(i);
        if (c == u'+' || c == u'^' || c == u'%') {
            // Modifiers add up: "^+a" is Ctrl+Shift+A.
            pending |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            ++i;
            continue;
        }
        if (c == u'(') {
            // The waiting modifiers move from the next key to the whole group. In "+(a^(b))" the
            // groups are Shift, then Ctrl, so "b" gets both. A bare "(" pushes an empty entry,
            // which keeps the brackets balanced.
            groups << pending;
            pending = Qt::NoModifier;
            ++i;
            continue;
        }
        if (c == u')') {
            if (groups.isEmpty())
                return fail(QStringLiteral("Unmatched ) at %1").arg(i + 1));
            groups.removeLast();
            // A modifier written just before ")" does not carry over to the key after the group.
            pending = Qt::NoModifier;
            ++i;
            continue;
        }
        if (c == u'~') {
            // The same stroke as {ENTER}.
            out << Stroke{Qt::Key_Return, held(), held() & (Qt::ControlModifier | Qt::AltModifier) ? QString() : QStringLiteral("\r")};
            pending = Qt::NoModifier;
            ++i;
            continue;
        }
        if (c == u'{') {
            // The closing brace is the first "}" after at least one character, so "{}}" is "}".
            const int close = keys.indexOf(u'}', i + 2);
            if (close < 0)
                return fail(QStringLiteral("Unmatched { at %1").arg(i + 1));
            const QString inner = keys.mid(i + 1, close - i - 1);
            QString name = inner;
            int count = 1;
            // "{TAB 2}" splits at its last blank into "TAB" and 2. A blank in first place is the
            // key itself, so "{ }" is a space and "{  3}" is three.
            const int blank = inner.lastIndexOf(u' ');
            if (blank > 0) {
                bool numeric = false;
                count = inner.mid(blank + 1).toInt(&numeric);
                // A count too large for an int fails as not numeric. Zero is accepted and adds no
                // stroke.
                if (!numeric || count < 0)
                    return fail(QStringLiteral("Bad repeat count in {%1}").arg(inner));
                name = inner.left(blank);
            }
            Stroke s;
            // A single character is taken literally, which is how {+} and {~} lose their special
            // meaning.
            if (name.size() == 1) {
                s = charStroke(name.at(0), held());
            } else {
                const auto it = namedKeys().constFind(name.toUpper());
                if (it == namedKeys().cend())
                    return fail(QStringLiteral("Unknown key {%1}").arg(inner));
                s.key = it->key;
                s.modifiers = held();
                // Ctrl or Alt suppresses the text, as in charStroke(); Shift leaves it.
                if (!(s.modifiers & (Qt::ControlModifier | Qt::AltModifier)))
                    s.text = it->text;
            }
            // Each repeat carries the same modifiers: "+{DOWN 3}" is Shift+Down three times.
            for (int k = 0; k < count; ++k)
                out << s;
            pending = Qt::NoModifier;
            i = close + 1;
            continue;
        }
        if (c == u'}')
            return fail(QStringLiteral("Unmatched } at %1").arg(i + 1));
        out << charStroke(c, held());
        pending = Qt::NoModifier;
        ++i;
    }
    // Only open groups are an error here; a modifier with no key after it adds no stroke.
    if (!groups.isEmpty())
        return fail(QStringLiteral("Unmatched ("));
    if (ok)
        *ok = true;
    return out;
}

}  // namespace keynotation
