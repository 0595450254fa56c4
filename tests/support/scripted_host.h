#pragma once
// A message host that answers from a script and records every box it was shown.

#include "platform/core/messagehost.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct ShownBox {
    QString prompt;
    int flags = 0;
    QString title;
    bool input = false;
};

class ScriptedHost final : public MessageHost {
public:
    ScriptedHost();
    ~ScriptedHost() override;

    // Answers for the coming message boxes (vbYes, vbNo, vbOK), in order. When the script
    // runs out: OK for plain boxes, No for questions.
    void answer(int reply) { m_answers << reply; }
    // Texts for the coming input boxes, in order; "" (Cancel) when the script runs out.
    void type(const QString& text) { m_inputs << text; }

    int messageBox(const QString& prompt, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

    const QList<ShownBox>& shown() const { return m_shown; }
    QStringList prompts() const;
    const ShownBox& last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); }

private:
    QList<int> m_answers;
    QStringList m_inputs;
    QList<ShownBox> m_shown;
    MessageHost* m_previous = nullptr;
};

// Hands every box on to another host (a ScriptedHost, say), first running a look at the
// program's state as it stands while the box is up: a probe of what the user could do then.
class WatchingHost final : public MessageHost {
public:
    WatchingHost(MessageHost* answers, std::function<void()> look);
    ~WatchingHost() override;
    int messageBox(const QString& prompt, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

private:
    MessageHost* m_answers;
    std::function<void()> m_look;
    MessageHost* m_previous = nullptr;
};
