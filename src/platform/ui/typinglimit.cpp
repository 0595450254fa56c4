#include "platform/ui/typinglimit.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>
#include <memory>

void Limit_Typing(QLineEdit* box, int limit)
{
    box->setProperty("typingLimit", limit);
    auto last = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [last](const QString& t) { *last = t; });
    // textEdited comes from the user only; an edit that makes the text grow past the limit
    // is taken back, so typing and pasting stop at the limit while shorter edits pass.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, last, limit](const QString& t) {
        const QString before = *last;
        if (t.size() > limit && t.size() > before.size()) {
            const int cursor = std::max(0, box->cursorPosition() - int(t.size() - before.size()));
            box->setText(before);
            box->setCursorPosition(cursor);
        }
    });
}

int Typing_Limit(const QLineEdit* box) { return box->property("typingLimit").toInt(); }
