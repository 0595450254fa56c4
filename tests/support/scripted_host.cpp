/*
 * Replaces the program's message host for the life of an object, so that boxes are answered
 * without a user. Both hosts install themselves in the constructor and put the previous host back
 * in the destructor, so nested hosts must be destroyed in reverse order. A WatchingHost does not
 * own the host it passes boxes to, which must outlive its use.
 */
#include "support/scripted_host.h"

ScriptedHost::ScriptedHost() { m_previous = setMessageHost(this); }
ScriptedHost::~ScriptedHost() { setMessageHost(m_previous); }

int ScriptedHost::messageBox(const QString& prompt, int flags, const QString& title)
{
    m_shown << ShownBox{prompt, flags, title, false};
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // The low three bits hold the kind of buttons. vbYesNo (4) with an icon flag of 32 makes 36,
    // and 36 & 7 is 4 again.
    return (flags & 7) == vbYesNo ? vbNo : vbOK;
}

QString ScriptedHost::inputBox(const QString& prompt, const QString& title, const QString&)
{
    m_shown << ShownBox{prompt, 0, title, true};
    return m_inputs.isEmpty() ? QString() : m_inputs.takeFirst();
}

QStringList ScriptedHost::prompts() const
{
    QStringList out;
    for (const ShownBox& b : m_shown)
        out << b.prompt;
    return out;
}

WatchingHost::WatchingHost(MessageHost* answers, std::function<void()> look)
    : m_answers(answers), m_look(std::move(look))
{
    m_previous = setMessageHost(this);
}

WatchingHost::~WatchingHost() { setMessageHost(m_previous); }

int WatchingHost::messageBox(const QString& prompt, int flags, const QString& title)
{
    // The look runs before the box is passed on, so a ScriptedHost behind this one has not yet
    // recorded it.
    m_look();
    return m_answers->messageBox(prompt, flags, title);
}

QString WatchingHost::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return m_answers->inputBox(prompt, title, defaultText);
}
