#pragma once
// Holds the user's input off every window of the program while a long command pauses to let
// the windows paint: clicks, keys, wheel turns and shortcuts meant for the windows that
// exist when the hold starts are dropped until it ends. The windows keep their look (they
// are not disabled, which would grey them out and repaint every control twice). Message
// boxes the command shows meanwhile are new windows and take input as usual.

#include <QWidget>

// Holds are scoped: one begun inside another ends before it.
class InputHold {
public:
    enum class Held {
        AllInput,   // whatever input reaches the windows
        UserInput,  // only what comes from the user; input the program itself sends passes
    };
    explicit InputHold(Held held = Held::AllInput);
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // True while some hold is in force.
    static bool active();
    // Makes every Wait_Ms and Do_Events of the program hold the user's input for as long as
    // it pauses (once is enough; every window of the program asks for it when it is made).
    // What the program sends itself meanwhile (keys, a click on a page) still arrives.
    static void holdDuringPauses();

private:
    qsizetype m_start = 0;
};
