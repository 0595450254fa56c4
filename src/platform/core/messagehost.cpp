/*
 * Passes each box request to the host installed at the moment of the call, or to a silent one that
 * shows nothing while none is set. A counter runs alongside for as long as the host has not
 * answered.
 */
#include "platform/core/messagehost.h"

namespace {

class SilentHost final : public MessageHost {
public:
    int messageBox(const QString&, int flags, const QString&) override
    {
        // Only the low three bits pick the buttons: 4 + 48 = 52, and 52 & 7 = 4, so an icon does
        // not hide a Yes/No question.
        return (flags & 7) == vbYesNo ? vbNo : vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
};

SilentHost g_silent;
MessageHost* g_host = nullptr;
int g_showing = 0;

struct ShowingGuard {
    ShowingGuard() { ++g_showing; }
    ~ShowingGuard() { --g_showing; }
};

}  // namespace

MessageHost& messageHost() { return g_host ? *g_host : g_silent; }

MessageHost* setMessageHost(MessageHost* host)
{
    MessageHost* old = g_host;
    g_host = host;
    return old;
}

bool messageBoxShowing() { return g_showing > 0; }

int Message_Box(const QString& prompt, int flags, const QString& title)
{
    ShowingGuard guard;
    return messageHost().messageBox(prompt, flags, title);
}

QString Input_Box(const QString& prompt, const QString& title, const QString& defaultText)
{
    ShowingGuard guard;
    return messageHost().inputBox(prompt, title, defaultText);
}
