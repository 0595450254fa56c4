#pragma once
// Send_Keys: key strokes, in the notation of keynotation.h, typed into the program's own
// focused widget (the focused widget of the active window). Keys never leave the program:
// with none of our windows active they are dropped.

#include <QString>

// wait: let each stroke be handled (pending events processed) before the next is sent.
// False when the text breaks the notation (nothing is sent then).
bool Send_Keys(const QString& keys, bool wait = false);
