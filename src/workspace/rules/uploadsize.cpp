#include "workspace/rules/uploadsize.h"

#include "platform/core/events.h"
#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

#include <QFileInfo>

double Upload_Size_Mb(qint64 bytes)
{
    // Hundredths of the size are bytes / 10,240; a size exactly between two hundredths is a
    // whole number of 5,120 bytes and divides exactly, so the halves go to the even neighbour.
    return vb::Round_Even(double(bytes) / 10240.0) / 100.0;
}

bool Upload_Too_Large(double sizeMb) { return sizeMb > Upload_Size_Limit; }

QString Upload_Size_Title(double sizeMb)
{ return QStringLiteral("Size: ") + vb::Format(sizeMb, QStringLiteral("#0.#")) + QStringLiteral(" Mb"); }

namespace {
double measure(const QString& path) { return Upload_Size_Mb(QFileInfo(path).size()); }
}  // namespace

Upload_Size_Check Check_Upload_Size(const QString& path, const Compact_Function& compact)
{
    Upload_Size_Check check;
    check.sizeMb = measure(path);
    if (!Upload_Too_Large(check.sizeMb))
        return check;
    QString why;
    const bool ok = compact ? compact(path, &why) : Compact_Result(path, &why);
    if (!ok) {
        check.outcome = Upload_Size_Check::Outcome::Compaction_Failed;
        check.error = why;
        return check;
    }
    check.compacted = true;
    Wait_Ms(30);
    check.sizeMb = measure(path);
    if (Upload_Too_Large(check.sizeMb))
        check.outcome = Upload_Size_Check::Outcome::Too_Large;
    return check;
}
