/*
 * Checks how a few option choices are kept in small files in the settings folder, down to the
 * byte. Three of the files hold the choice as blank-padded text, the zoom file holds it as a text
 * with a type and a length before it, and in both layouts ten zero bytes come first. Some tests
 * write through the option functions and compare the raw bytes; others plant bytes by hand and
 * check what the readers make of them. The fixture makes the settings folder beforehand, and the
 * last test does without it to see reading and writing fail.
 */
#include "reporting/rules/optionfiles.h"

#include "platform/core/folders.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Expected content of a record file: ten zero bytes, then the text filled up with blanks to ten,
// so " 2" gives 20 bytes. leftJustified does not cut a longer text, so keep it within ten
// characters.
QByteArray Record_File(const QByteArray& text)
{
    return QByteArray(10, '\0') + text.leftJustified(10, ' ');
}

QByteArray Variant_File(const QByteArray& text)
{
    QByteArray b(10, '\0');
    b.append('\x08').append('\0');
    // The length takes two bytes, low byte first. Only the low one is filled here, so this helper
    // suits texts of up to 255 bytes.
    b.append(static_cast<char>(text.size())).append('\0');
    return b + text;
}

class OptionFiles : public HomeTest {
protected:
    void SetUp() override { QDir().mkpath(folders::settingsDir()); }
    static QString path(const QString& name) { return folders::settingsFile(name); }
};

TEST_F(OptionFiles, RecordFileBytesAreExact)
{
    ASSERT_TRUE(Write_Report_Audience(1));
    EXPECT_EQ(readFile(path(Repo_Tp_File)), QByteArray(10, '\0') + QByteArray(" 1        "));
    ASSERT_TRUE(Write_Degree_Format(2));
    EXPECT_EQ(readFile(path(DegRepo_Fmt_File)), QByteArray(10, '\0') + QByteArray(" 2        "));
    ASSERT_TRUE(Write_Line_Height(3));
    const QByteArray lh = readFile(path(LineHeight_File));
    EXPECT_EQ(lh.size(), 20);
    EXPECT_EQ(lh.mid(10), QByteArray(" 3        "));

    EXPECT_EQ(Read_Report_Audience(), 1);
    EXPECT_EQ(Read_Degree_Format(), 2);
    EXPECT_EQ(Read_Line_Height(), 3);
}

TEST_F(OptionFiles, VariantFileBytesAreExact)
{
    ASSERT_TRUE(Write_Zoom_Option(1));
    // The literal holds zero bytes, so its length of 6 must be given; without it QByteArray would
    // stop at the first zero and keep just one byte.
    EXPECT_EQ(readFile(path(Zoom_Sz_File)), QByteArray(10, '\0') + QByteArray("\x08\x00\x02\x00\x20\x31", 6));
    ASSERT_TRUE(Write_Zoom_Option(2));
    const QByteArray z = readFile(path(Zoom_Sz_File));
    EXPECT_EQ(z.size(), 16);
    EXPECT_EQ(z.mid(10), QByteArray("\x08\x00\x02\x00\x20\x32", 6));
    EXPECT_EQ(Read_Zoom_Option(), 2);
}

TEST_F(OptionFiles, WriteReplacesALongerOldFile)
{
    // 64 bytes are more than either layout needs (20 and 16), so a write that did not cut the old
    // file would leave some Q at the end.
    writeFile(path(Repo_Tp_File), QByteArray(64, 'Q'));
    writeFile(path(Zoom_Sz_File), QByteArray(64, 'Q'));
    ASSERT_TRUE(Write_Report_Audience(2));
    ASSERT_TRUE(Write_Zoom_Option(1));
    EXPECT_EQ(readFile(path(Repo_Tp_File)), Record_File(" 2"));
    EXPECT_EQ(readFile(path(Zoom_Sz_File)), Variant_File(" 1"));
}

TEST_F(OptionFiles, MissingFileIsCreatedEmptyAndReadsAsTheFirstShownOption)
{
    EXPECT_EQ(Read_Report_Audience(), 2);
    EXPECT_EQ(Read_Degree_Format(), 1);
    EXPECT_EQ(Read_Line_Height(), 0);  // no choice yet: the sheets keep their own row height
    EXPECT_EQ(Line_Height_Option(Read_Line_Height()), 1);
    EXPECT_EQ(Read_Zoom_Option(), 1);
    // This check has to follow the reads above, because it is reading that creates the files.
    for (const QString& name : {Repo_Tp_File, DegRepo_Fmt_File, LineHeight_File, Zoom_Sz_File}) {
        EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString();
        EXPECT_EQ(QFile(path(name)).size(), 0) << name.toStdString();
    }
}

TEST_F(OptionFiles, ValuesWithoutAnOptionReadAsTheOptionShown)
{
    // Each text goes into all three record files, and each reader has its own range and fallback.
    // The audience is 1 for " 1" and otherwise 2; the format keeps 1 to 3 and otherwise gives 1;
    // the line height keeps 0 to 4 and turns other numbers into 1, while "abc" gives 0. "2.5" is
    // not rounded: it counts as a number without an option.
    struct {
        const char* stored;
        int audience, format, lineHeight;
    } const cases[] = {
        {" 1", 1, 1, 1},  {" 2", 2, 2, 2},       {" 3", 2, 3, 3},  {" 4", 2, 1, 4},  {" 0", 2, 1, 0},
        {" 7", 2, 1, 1},  {"-1", 2, 1, 1},       {"abc", 2, 1, 0}, {"2.5", 2, 1, 1}, {"9e99999", 2, 1, 1},
        {"   3", 2, 3, 3},
    };
    for (const auto& c : cases) {
        writeFile(path(Repo_Tp_File), Record_File(c.stored));
        writeFile(path(DegRepo_Fmt_File), Record_File(c.stored));
        writeFile(path(LineHeight_File), Record_File(c.stored));
        EXPECT_EQ(Read_Report_Audience(), c.audience) << c.stored;
        EXPECT_EQ(Read_Degree_Format(), c.format) << c.stored;
        EXPECT_EQ(Read_Line_Height(), c.lineHeight) << c.stored;
    }
}

TEST_F(OptionFiles, ZoomFileValuesAndDamagedTags)
{
    // raw is the number found in the file, zoom the option made of it: " 3" reads as 3 but gives
    // zoom 1. The last case is a record file, whose text stands where the type is expected, so it
    // reads as 0.
    struct {
        QByteArray bytes;
        double raw;
        int zoom;
    } const cases[] = {
        {Variant_File(" 1"), 1, 1},
        {Variant_File(" 2"), 2, 2},
        {Variant_File(" 3"), 3, 1},
        {Variant_File("  2"), 2, 2},
        {QByteArray(16, '\0'), 0, 1},
        // A value of another type holds no text.
        {QByteArray(10, '\0') + QByteArray("\x02\x00\x02\x00", 4), 0, 1},
        // A length past the end of the file reads what is there.
        {QByteArray(10, '\0') + QByteArray("\x08\x00\xff\xff\x20\x32", 6), 2, 2},
        // Cut short inside the tag.
        {QByteArray(10, '\0') + QByteArray("\x08", 1), 0, 1},
        {Record_File(" 2"), 0, 1},
    };
    for (const auto& c : cases) {
        writeFile(path(Zoom_Sz_File), c.bytes);
        EXPECT_EQ(Read_Option_Variant_File(path(Zoom_Sz_File)), c.raw) << c.bytes.toHex().toStdString();
        EXPECT_EQ(Read_Zoom_Option(), c.zoom) << c.bytes.toHex().toStdString();
    }
}

TEST_F(OptionFiles, ShortRecordFileReadsWhatIsThere)
{
    // The file ends right after the two characters, which shows that the padding is not needed for
    // reading.
    writeFile(path(Repo_Tp_File), QByteArray(10, '\0') + QByteArray(" 1"));
    EXPECT_EQ(Read_Option_Record_File(path(Repo_Tp_File)), 1);
    writeFile(path(Repo_Tp_File), QByteArray(" 1"));  // nothing in record 2
    EXPECT_EQ(Read_Option_Record_File(path(Repo_Tp_File)), 0);
}

TEST(OptionFilesNoFolder, MissingSettingsFolderReadsZeroAndRefusesToWrite)
{
    // A bare TempHome, not the fixture, since the fixture's SetUp would make the settings folder.
    TempHome home;
    EXPECT_EQ(Read_Option_Record_File(folders::settingsFile(Repo_Tp_File)), 0);
    EXPECT_EQ(Read_Option_Variant_File(folders::settingsFile(Zoom_Sz_File)), 0);
    QString error;
    EXPECT_FALSE(Write_Report_Audience(1, &error));
    EXPECT_FALSE(error.isEmpty());
    // Neither the reads nor the refused write may make the folder as a side effect.
    EXPECT_FALSE(QDir(folders::settingsDir()).exists());
}

}  // namespace
