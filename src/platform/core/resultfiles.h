#pragma once
// The one way a result file is copied, moved or replaced.
//
// A result file killed in the middle of a write has a "-journal" beside it that SQLite plays
// back at the next read. Copied or moved on its own, such a file is half old and half new, and
// a journal left behind corrupts whatever file later arrives under that name. So every copy,
// move and replacement here first settles the file: it is opened through the data layer and
// read from (which rolls a hot journal back), then closed. The copy is staged beside its
// target (fileops::StagedFile), checked against its source and renamed into place, so a kill
// at any moment leaves the target either as it was or whole.
//
// A file that cannot be settled (not a database, unreadable, a journal that cannot be played
// back, a write still under way in another program) is left where it is, journal and all, and
// the call fails with the reason.

#include "platform/core/fileops.h"

#include <QString>

namespace resultfiles {

// The journal SQLite keeps beside a database file.
QString journalOf(const QString& path);

// Rolls back a hot journal of the file and checks that no other connection is writing it;
// a journal left by a write that died before it reached the file is deleted.
bool settle(const QString& path, QString* error = nullptr);

// Writes the bytes of source (settled by the caller), checked, into staged (opened here), for
// a caller that changes the copy before it commits it.
bool stage(const QString& source, fileops::StagedFile& staged, QString* error = nullptr);
// Puts a staged result in place of its target once the target is settled (a journal of the
// file it replaces must not outlive it). The staged file goes when this fails.
bool commit(fileops::StagedFile& staged, QString* error = nullptr);

struct CopyOptions {
    bool overwrite = true;  // replace a file that stands at the target
    bool keepTime = false;  // give the copy the source's modification time
};

// Copies the result at source to target (a file path). The source stays as it is.
bool copy(const QString& source, const QString& target, CopyOptions options = {}, QString* error = nullptr);
// Copies (keeping the modification time), then removes the source.
bool move(const QString& source, const QString& target, bool overwrite, QString* error = nullptr);
// Puts a freshly made database (a compacted or rebuilt copy of target) in target's place;
// replacement itself stays where it is when it lies in another folder, and is renamed away
// when it lies beside target.
bool replace(const QString& replacement, const QString& target, QString* error = nullptr);
// Deletes a result file and its journal, once the file is settled.
bool remove(const QString& path, QString* error = nullptr);

}  // namespace resultfiles
