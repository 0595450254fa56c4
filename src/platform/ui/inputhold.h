#pragma once
// Holds the user's input off every window of the program while a long command pauses to let
// the windows paint: the windows shown when the hold starts are disabled and get their own
// state back when it ends. Message boxes the command shows meanwhile are new windows and
// take input as usual.

#include <QList>
#include <QPointer>
#include <QWidget>

class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // True while some hold is in force.
    static bool active();

private:
    QList<QPointer<QWidget>> m_held;
};
