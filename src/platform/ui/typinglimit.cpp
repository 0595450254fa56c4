#include "platform/ui/typinglimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Keys, pasting and input-method text that the rule refuses are stopped before they reach
// the box: the text never changes for them, so nothing announces a text that is then taken
// back.
class Typing_Filter : public QObject {
public:
    Typing_Filter(QLineEdit* box, Typing_Rule allowed) : QObject(box), m_box(box), m_allowed(std::move(allowed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only typing is looked at: the box also gets events while it is being destroyed,
        // when it is no longer a line edit to ask anything.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
            return false;
        if (!m_box || watched != m_box.data() || m_box->isReadOnly())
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
        return !added.isEmpty() && !m_allowed(m_box->text(), textWith(added));
    }

private:
    // The text with the selection, or nothing at the cursor, replaced by added.
    QString textWith(const QString& added) const
    {
        QString t = m_box->text();
        if (m_box->hasSelectedText())
            return t.replace(m_box->selectionStart(), m_box->selectedText().size(), added);
        return t.insert(m_box->cursorPosition(), added);
    }

    QPointer<QLineEdit> m_box;
    Typing_Rule m_allowed;
};

}  // namespace

void Limit_Typing_To(QLineEdit* box, Typing_Rule allowed)
{
    box->installEventFilter(new Typing_Filter(box, std::move(allowed)));
}

void Limit_Typing(QLineEdit* box, int limit)
{
    box->setProperty("typingLimit", limit);
    // An edit may shorten a text longer than the limit (one the program set), never lengthen
    // one past it.
    Limit_Typing_To(box, [limit](const QString& before, const QString& after) {
        return after.size() <= limit || after.size() <= before.size();
    });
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
