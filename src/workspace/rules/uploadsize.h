#pragma once
// The size limit of a result file handed to the college's results web site, with one
// compaction before giving up. The upload command checks it before its window is opened.

#include <QString>

#include <functional>

// The size the limit is stated in: bytes / 1,024,000, to two places, halves to the even
// neighbour.
double Upload_Size_Mb(qint64 bytes);
// The largest size that may be uploaded.
constexpr double Upload_Size_Limit = 0.5;
bool Upload_Too_Large(double sizeMb);
// The title of the refusal: "Size: " and the size to one place, then " Mb".
QString Upload_Size_Title(double sizeMb);

struct Upload_Size_Check {
    enum class Outcome { Ready, Too_Large, Compaction_Failed };
    Outcome outcome = Outcome::Ready;
    double sizeMb = 0;     // the last measure taken
    bool compacted = false;
    QString error;         // why the compaction failed
};
// Measures the result file; when it is over the limit it is compacted once (the file is
// replaced only by a complete compacted copy) and measured again. compact defaults to the
// program's compaction of a result file.
using Compact_Function = std::function<bool(const QString& path, QString* error)>;
Upload_Size_Check Check_Upload_Size(const QString& path, const Compact_Function& compact = {});
