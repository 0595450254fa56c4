/*
 * Reads the program's settings from a home directory made for the test, first with no settings
 * file in it and then with files written between the calls.
 */
#include "platform/core/programsettings.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

using ProgramSettingsTest = HomeTest;

TEST_F(ProgramSettingsTest, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(programsettings::filePath(), home.file(QStringLiteral(".config/Zararo/Zararo.conf")));
    EXPECT_EQ(programsettings::resultsSite(), QString());
    EXPECT_EQ(programsettings::expectedAccount(), QString());
    EXPECT_EQ(programsettings::convertAccessCode(), QStringLiteral("K402"));
    EXPECT_EQ(programsettings::installFolder1(), QStringLiteral("/opt/Zararo"));
    EXPECT_EQ(programsettings::installFolder2(), QStringLiteral("/usr/local/lib/Zararo"));
}

TEST_F(ProgramSettingsTest, TheFileIsReadAfreshOnEveryCall)
{
    // This file has no AccessCode, so K402 still comes from the defaults: a missing key falls back
    // by itself.
    writeFile(programsettings::filePath(), "[Upload]\nSite=http://127.0.0.1:8080\nAccount=EXAMS\n");
    EXPECT_EQ(programsettings::resultsSite(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(programsettings::expectedAccount(), QStringLiteral("EXAMS"));
    EXPECT_EQ(programsettings::convertAccessCode(), QStringLiteral("K402"));
    // The new file replaces the first one whole, so a Site remembered from the earlier call would
    // show up here.
    writeFile(programsettings::filePath(), "[Convert]\nAccessCode=Q777\n");
    EXPECT_EQ(programsettings::resultsSite(), QString());
    EXPECT_EQ(programsettings::convertAccessCode(), QStringLiteral("Q777"));
}

}  // namespace
