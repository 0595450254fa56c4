#pragma once
// Rules of the new-result window that need no window.

#include <QStringList>

// The sessions a new result may be created for, oldest first: "2013/2014" up to the session
// that begins in currentYear, and never ending before "2025/2026".
QStringList New_Result_Sessions(int currentYear);

// The session chosen when the window opens.
inline constexpr const char* New_Result_Default_Session = "2024/2025";
