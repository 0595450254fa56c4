/*
 * Pins down how a file's size is measured for upload and what happens when it is too large.
 * Upload_Size_Mb turns bytes into a rounded figure, Upload_Too_Large judges that figure, and
 * Check_Upload_Size compacts at most once and measures again before deciding. The compaction is
 * passed in as a callable, which lets the last test choose the resulting length.
 */
#include "workspace/rules/uploadsize.h"

#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(UploadSize, MeasuresInThousandsOfKilobytesToTwoPlacesWithHalvesToEven)
{
    struct Case {
        qint64 bytes;
        double mb;
        bool tooLarge;
    };
    // Bytes are divided by 1024 and then by 1000: 600000 gives 585.94 kilobytes, so 0.59. The
    // limit is applied to the rounded figure, which is why 517120 bytes, 0.505 before rounding,
    // still pass as 0.5.
    const Case cases[] = {
        {0, 0, false},
        {512000, 0.5, false},
        {517120, 0.5, false},   // 50.5 hundredths: the even neighbour is 50
        {527360, 0.52, true},   // 51.5 hundredths go up to 52
        {600000, 0.59, true},
        {634880, 0.62, true},
        {1048576, 1.02, true},  // a binary megabyte is not the unit
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Upload_Size_Mb(c.bytes), c.mb) << c.bytes;
        EXPECT_EQ(Upload_Too_Large(Upload_Size_Mb(c.bytes)), c.tooLarge) << c.bytes;
    }
}

TEST(UploadSize, RefusalTitleGivesTheSizeToOnePlace)
{
    EXPECT_EQ(Upload_Size_Title(0.62), QStringLiteral("Size: 0.6 Mb"));
    EXPECT_EQ(Upload_Size_Title(0.66), QStringLiteral("Size: 0.7 Mb"));
    EXPECT_EQ(Upload_Size_Title(12.34), QStringLiteral("Size: 12.3 Mb"));
}

namespace {

class UploadSizeCheck : public HomeTest {
protected:
    QString file() const { return home.file(QStringLiteral("Zararo/2024_2025/EDU1112024-2025.Rst")); }
};

}  // namespace

// A stand-in compaction rewrites the file to a given length (or fails), so that the decision
// is seen on exact sizes.
TEST_F(UploadSizeCheck, CompactsOnceWhenOverTheLimitAndRefusesWhatStaysOver)
{
    using Outcome = Upload_Size_Check::Outcome;
    struct Case {
        const char* what;
        qint64 bytes;
        qint64 afterCompaction;  // -1: the compaction fails
        Outcome outcome;
        bool compacted;
        double size;
    };
    // The size reported is the one after a compaction that worked: 4000000 bytes give 3.90625, so
    // 3.91. When it fails, the size measured before it stands, 0.59 for 600000 bytes.
    const Case cases[] = {
        {"at the limit", 512000, 0, Outcome::Ready, false, 0.5},
        {"over, compacts under", 600000, 300000, Outcome::Ready, true, 0.29},
        {"over, stays over", 600000, 634880, Outcome::Too_Large, true, 0.62},
        {"far over, one try only", 5000000, 4000000, Outcome::Too_Large, true, 3.91},
        {"compaction fails", 600000, -1, Outcome::Compaction_Failed, false, 0.59},
    };
    for (const Case& c : cases) {
        writeFile(file(), QByteArray(c.bytes, 'x'));
        int calls = 0;
        const Upload_Size_Check check = Check_Upload_Size(file(), [&](const QString& path, QString* error) {
            ++calls;
            if (c.afterCompaction < 0) {
                *error = QStringLiteral("disk full");
                return false;
            }
            writeFile(path, QByteArray(c.afterCompaction, 'c'));
            return true;
        });
        EXPECT_EQ(check.outcome, c.outcome) << c.what;
        EXPECT_EQ(check.compacted, c.compacted) << c.what;
        // 512000 serves as the dividing line for these cases only: a new case of up to 517120
        // bytes would round to 0.5 and call for no compaction.
        EXPECT_EQ(calls, c.bytes > 512000 ? 1 : 0) << c.what;
        EXPECT_DOUBLE_EQ(check.sizeMb, c.size) << c.what;
        if (c.afterCompaction < 0) {
            EXPECT_EQ(check.error, QStringLiteral("disk full"));
            EXPECT_EQ(QFileInfo(file()).size(), c.bytes) << "the file stays as it was";
        }
    }
}
