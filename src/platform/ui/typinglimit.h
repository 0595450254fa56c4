#pragma once
// A text box's length limit that applies to what the user types only. QLineEdit's own
// maximum length also cuts texts the program sets, and a value read from a file must be
// shown (and saved again) whole.

#include <QString>

#include <functional>

class QLineEdit;

void Limit_Typing(QLineEdit* box, int limit);

// Whether a key, paste or input-method text the user gives may change the box's text from
// before to after.
using Typing_Rule = std::function<bool(const QString& before, const QString& after)>;
// Keys, pastes and input-method texts the rule refuses never reach the box. Texts the
// program sets are not asked about.
void Limit_Typing_To(QLineEdit* box, Typing_Rule allowed);
// The limit set by Limit_Typing, 0 when none.
int Typing_Limit(const QLineEdit* box);
