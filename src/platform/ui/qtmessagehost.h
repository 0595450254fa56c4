#pragma once
// The message host of the running program: real message boxes and input boxes.

#include "platform/core/messagehost.h"

class QtMessageHost final : public MessageHost {
public:
    int messageBox(const QString& prompt, int flags, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

    // Installs one host for the whole run (main calls it once).
    static void install();
};
