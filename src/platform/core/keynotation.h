#pragma once
// The key-stroke notation the program sends keys in:
//   plain characters         type themselves ("A" is Shift+A)
//   +  ^  %                  Shift, Ctrl, Alt held for the next key, or for a group in ( )
//                            ("%(f)" is Alt+F, "+(ab)" types "AB")
//   ~                        Enter
//   {NAME} / {NAME n}        a named key, n times: {BS} {TAB 2} {DOWN 55} {ENTER} {F4} ...
//   {+} {^} {%} {~} {(} {)} {{} {}} {[} {]}   the character itself; {x 5} five x
// Parsing turns the text into key strokes; a text that breaks the notation gives an error
// and no strokes, as the key sender it stands in for refused such texts.

#include <QList>
#include <QString>

#include <Qt>

namespace keynotation {

struct Stroke {
    int key = 0;                                  // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;                                 // what the key types, "" for control keys
    bool operator==(const Stroke&) const = default;
};

QList<Stroke> parse(const QString& keys, bool* ok = nullptr, QString* error = nullptr);

}  // namespace keynotation
