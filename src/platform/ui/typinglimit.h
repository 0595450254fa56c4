#pragma once
// A text box's length limit that applies to what the user types only. QLineEdit's own
// maximum length also cuts texts the program sets, and a value read from a file must be
// shown (and saved again) whole.

class QLineEdit;

void Limit_Typing(QLineEdit* box, int limit);
// The limit set by Limit_Typing, 0 when none.
int Typing_Limit(const QLineEdit* box);
