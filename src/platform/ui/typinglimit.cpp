#include "platform/ui/typinglimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace {

// Keys, pasting and input-method text that would make the text grow past the limit are
// refused before they reach the box: the text never changes for them, so nothing announces
// a text that is then taken back.
class Typing_Limit_Filter : public QObject {
public:
    Typing_Limit_Filter(QLineEdit* box, int limit) : QObject(box), m_box(box), m_limit(limit) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || m_box->isReadOnly())
            return false;
        QString added;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                added = QGuiApplication::clipboard()->text();
            else if (!key->text().isEmpty() && key->text().at(0).isPrint())
                added = key->text();
        } else if (event->type() == QEvent::InputMethod) {
            added = static_cast<QInputMethodEvent*>(event)->commitString();
        }
        return !added.isEmpty() && grows(added);
    }

private:
    // The length the text would have with the selection replaced by added.
    bool grows(const QString& added) const
    {
        const qsizetype now = m_box->text().size();
        const qsizetype after = now - m_box->selectedText().size() + added.size();
        return after > m_limit && after > now;
    }

    QLineEdit* m_box;
    int m_limit;
};

}  // namespace

void Limit_Typing(QLineEdit* box, int limit)
{
    box->setProperty("typingLimit", limit);
    box->installEventFilter(new Typing_Limit_Filter(box, limit));
    // Any other edit of the user's (a paste from the context menu, a drop) that makes the text
    // grow past the limit is taken back. Only a change the box still shows is remembered:
    // the change that announced the refused edit comes after it was taken back.
    auto last = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textChanged, box, [box, last](const QString& t) {
        if (t == box->text())
            *last = t;
    });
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
