#pragma once
// Files the program keeps open beyond one operation, and the single-instance lock.

#include <QString>

enum class Instance_Lock {
    Taken,           // held by this process from now on
    Held_Elsewhere,  // another process holds it
    Failed,          // the lock file cannot be made, opened or locked; error tells why
};
// Takes an exclusive operating-system lock on the lock file (created when missing) and
// keeps it for the life of the process. A second call in the same process while the lock is
// held gives Taken.
Instance_Lock Try_Instance_Lock(const QString& lockPath, QString* error = nullptr);
// True when Try_Instance_Lock gives Taken.
bool Take_Instance_Lock(const QString& lockPath, QString* error = nullptr);
bool Instance_Lock_Held();
// Closes every file the program holds open. The single-instance lock is not a file the
// user's commands may release: it stays held until the process ends.
void Close_All_Files();
