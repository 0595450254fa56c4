#pragma once
// Message_Box and Input_Box. Every question and report of the program goes through one
// replaceable host: the windows install a host that shows real boxes, tests install one
// that answers from a script and records what was asked.

#include <QString>

// Button and icon flags, and the answers.
constexpr int vbOKOnly = 0;
constexpr int vbYesNo = 4;
constexpr int vbCritical = 16;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbOK = 1;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

class MessageHost {
public:
    virtual ~MessageHost() = default;
    // Shows prompt with the buttons and icon of flags; returns the answer (vbOK, vbYes, vbNo).
    virtual int messageBox(const QString& prompt, int flags, const QString& title) = 0;
    // Asks for a text; Cancel gives the empty text.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// The current host; never null (a host that answers OK/No/"" stands in until one is set).
MessageHost& messageHost();
// Installs a host (not owned); nullptr restores the stand-in. Returns the previous one.
MessageHost* setMessageHost(MessageHost* host);
// True while a box is on screen; windows that keep themselves in front hold back then.
bool messageBoxShowing();

int Message_Box(const QString& prompt, int flags = vbOKOnly, const QString& title = QString());
QString Input_Box(const QString& prompt, const QString& title = QString(),
                  const QString& defaultText = QString());
