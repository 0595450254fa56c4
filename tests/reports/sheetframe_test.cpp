/*
 * Builds report sheets from their designs and checks the layout that comes out: captions, heights,
 * positions and visibility. The tests that build one write the shared course, count and option
 * variables first, then run DataReport_Initialize with a snapshot from Sheet_Options_Now and read
 * controls back by name or section. Those variables are global, so they must be set before the
 * build; a change made later shows up only after another DataReport_Initialize. No pages are
 * rendered here, so a failure points at the build steps rather than at printing.
 */
#include "reports/engine/sheetframe.h"
#include "reports/sheetsettings.h"
#include "sheet_course.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace sheets;

// Fixture for the layout tests. Its helpers turn a sheet name into a finished layout and look
// controls up in it without crashing on a wrong name.
class SheetFrameTest : public HomeTest {
protected:
    // Fills in the course and sets the reload counter to 0, but leaves the grade counts and the
    // option variables alone. A test that depends on a count or an option sets it itself.
    void SetUp() override { sheetcourse::setCourse(); }

    // Runs one complete showing of a named sheet with the variables as they stand at the call. The
    // name has to be one that sheetSettings knows, spelt in the same case. The layout is returned
    // by value because the frame that made it ends with the function.
    SheetLayout built(const char* sheet)
    {
        const SheetSettings* s = sheetSettings(QString::fromLatin1(sheet));
        EXPECT_NE(s, nullptr) << sheet;
        SheetFrame frame(*s);
        EXPECT_TRUE(frame.hasDesign()) << frame.designError().toStdString();
        frame.DataReport_Initialize(Sheet_Options_Now());
        return frame.layout();
    }

    // The reference points into the layout passed in, so that layout has to outlive its use. A
    // temporary from built() is fine as long as the value is read within the same expression.
    static const SheetControl& control(const SheetLayout& l, const char* name)
    {
        const SheetControl* c = l.findControl(QString::fromLatin1(name));
        if (!c)
            ADD_FAILURE() << "no control " << name;
        // A default control stands in for a missing one. The lookup has already recorded a
        // failure, and the test can go on to its remaining checks instead of following a null
        // pointer. It is static so that the returned reference stays valid.
        static const SheetControl none;
        return c ? *c : none;
    }

    // Returns a copy of the text, so it can be called directly on a temporary layout.
    static QString caption(const SheetLayout& l, const char* name)
    {
        return control(l, name).caption;
    }
};

TEST_F(SheetFrameTest, NceHeaderAndFooterCaptionsCarryTheCourseAndTheDistribution)
{
    // The worked example: 1 A, 3 B, 4 C out of 8; each share rounds on its own.
    sheetcourse::setCounts(1, 3, 4, 0, 0, 0);
    // With 8 candidates the exact shares are 12.5, 37.5 and 50 per cent. The expected texts are
    // 12, 38 and 50, so a half goes to the even neighbour; rounding halves up would give 13 for A.
    const SheetLayout l = built("ExamCollege");
    // The keys are pointers, so the map is ordered by address and not by name. That does no harm,
    // as the entries are checked independently. The N_Name entry shows the name rule: outer blanks
    // go, the double blank inside stays, and a letter after a dot becomes a capital.
    const std::map<const char*, const char*> want{
        {"Label32", "Department: Educational Foundations"},
        {"Label31", "Code: EDU211"},
        {"CTitle", "Title: Curriculum Studies"},
        {"Label30", "Session: 2024/2025"},
        {"Label34", "Semester: 1st"},
        {"Label21", "Level: NCE II"},
        {"Label35", "Unit: 3"},
        {"Label46", "No of Cand:  8"},
        {"Label20", "OFFICE OF THE REGISTRAR"},
        {"Label37", "A: 1(12%)"},
        {"Label38", "B: 3(38%)"},
        {"Label39", "C: 4(50%)"},
        {"Label40", "D: 0(0%)"},
        {"Label41", "E: 0(0%)"},
        {"Label42", "F: 0(0%)"},
        {"N_Name", ": Adamu  Bello.O"},
        {"Label36", "DISTRIBUTION"},
    };
    for (const auto& [name, text] : want)
        EXPECT_EQ(caption(l, name), QString::fromUtf8(text)) << name;
    // The title has 18 characters, well within the limit of 35, so it keeps the larger size.
    EXPECT_DOUBLE_EQ(control(l, "CTitle").font.size, 12);
}

TEST_F(SheetFrameTest, NceWithNobodyGradedShowsEveryShareAsNought)
{
    // With all six counts at zero the total is zero as well, so a share cannot be worked out by
    // plain division. It has to come out as 0%.
    sheetcourse::setCounts(0, 0, 0, 0, 0, 0);
    const SheetLayout l = built("ExamCollege");
    EXPECT_EQ(caption(l, "Label46"), QStringLiteral("No of Cand:  0"));
    // Pairs a label with the grade letter its caption starts with. These captions have one blank
    // after the colon, while the candidate count above has two.
    const char* const keys[][2] = {{"Label37", "A"}, {"Label38", "B"}, {"Label39", "C"},
                                   {"Label40", "D"}, {"Label41", "E"}, {"Label42", "F"}};
    for (const auto& k : keys)
        EXPECT_EQ(caption(l, k[0]), QString::fromLatin1(k[1]) + QStringLiteral(": 0(0%)"));
    // Calls the share function directly while the counts are still zero. The brackets belong to
    // its result and are not added by the caption.
    EXPECT_EQ(Grade_Share_Text(5), QStringLiteral("(0%)"));
}

TEST_F(SheetFrameTest, CaHeaderCaptionsAndTheExaminerLine)
{
    // The counts add up to 120, which is the number of candidates expected in Label18.
    sheetcourse::setCounts(40, 30, 20, 10, 10, 10);
    Course_Unit = 2;
    // An empty department must leave the prefix and its trailing blank in place, not the text of
    // the design.
    Course_Dept.clear();
    Course_Semester = QStringLiteral("2nd");
    const SheetLayout l = built("ca");
    // Control names have meaning only within one sheet: Label32 is the examiner line here but the
    // department on ExamCollege. The lower-case "unit" also belongs to this sheet alone.
    const std::map<const char*, const char*> want{
        {"Label15", "Department: "},
        {"Label2", "Code: EDU211"},
        {"Label5", "Title: Curriculum Studies"},
        {"Label7", "Session: 2024/2025"},
        {"Label8", "Semester: 2nd"},
        {"Label6", "unit: 2"},
        {"Label18", "No of Cand:  120"},
        {"Label3", "Continuous Assessment   "},
        {"Label32", ": Adamu  Bello.O"},
        {"Label16", " ________________________"},
    };
    for (const auto& [name, text] : want)
        EXPECT_EQ(caption(l, name), QString::fromUtf8(text)) << name;
}

TEST_F(SheetFrameTest, ABlankLecturerKeepsTheUnderscores)
{
    // A name made only of blanks is empty once trimmed, so it counts as no name and the line for
    // writing by hand must survive.
    Lecturer_Name = QStringLiteral("   ");
    Report_Audience = 2;
    // The two designs have underscore runs of different length, so the expected texts cannot be
    // shared.
    EXPECT_EQ(caption(built("ca"), "Label32"), QStringLiteral(":__________________________________"));
    EXPECT_EQ(caption(built("ExamCollege"), "N_Name"),
              QStringLiteral(":_________________________________"));
}

TEST_F(SheetFrameTest, NceTitleDropsToElevenPointsPastThirtyFiveCharacters)
{
    // The two lengths sit on either side of the limit. It applies to the title alone: 35
    // characters still give 12 points although the caption, with "Title: " in front, is 42 long.
    const struct {
        int length;
        double size;
    } cases[] = {{35, 12}, {36, 11}};
    for (const auto& c : cases) {
        Course_Title = QString(c.length, u'T');
        const SheetLayout l = built("ExamCollege");
        EXPECT_DOUBLE_EQ(control(l, "CTitle").font.size, c.size) << c.length;
        // Changing the size must not reset the other font attributes.
        EXPECT_TRUE(control(l, "CTitle").font.bold);
    }
    // The CA sheet has no such rule.
    Course_Title = QString(60, u'T');
    // A title of 60 characters is far past the limit used on the other sheet, yet the designed
    // size stays.
    EXPECT_DOUBLE_EQ(control(built("ca"), "Label5").font.size, 11.25);
}

TEST_F(SheetFrameTest, LineHeightSetsTheRowAndPlacesRulesAndBoxes)
{
    // On ExamCollege, options 1 to 4 put the row rule exactly at the row height. On ca it sits a
    // little higher from option 2 on, for example 289 in a row of 305. Option 0 leaves the
    // ExamCollege design at 300 with its rule at 280. Option 7 also keeps 300, but moves the rule
    // to 300 and Text4 from 0 to 30, so an unknown value is not the same as no value.
    const struct {
        const char* sheet;
        int lineHeight;
        int rowHeight;
        const char* box;  // a text box and its top
        int boxTop;
        const char* rowRule;  // the rule under each row and its top
        int ruleTop;
        const char* columnRule;  // a column rule and its height (top stays 0)
        int columnHeight;
    } cases[] = {
        {"ca", 1, 280, "Text6", 30, "Image4", 280, "Image55", 280},
        {"ca", 2, 305, "Text1", 32, "Image4", 289, "Image55", 305},
        {"ca", 3, 320, "Text3", 45, "Image4", 304, "Image55", 320},
        {"ca", 4, 340, "Text6", 50, "Image4", 323, "Image55", 340},
        {"ca", 0, 295, "Text6", 30, "Image4", 280, "Image55", 280},  // no file yet: as designed
        {"ExamCollege", 1, 280, "Text1", 0, "Image2", 280, "Image19", 280},
        {"ExamCollege", 2, 300, "Text2", 30, "Image2", 300, "Image19", 300},
        {"ExamCollege", 3, 320, "Text4", 40, "Image2", 320, "Image19", 320},
        {"ExamCollege", 3, 320, "Text1", 47, "Image2", 320, "Line5", 320},
        {"ExamCollege", 4, 340, "Text7", 55, "Image2", 340, "Image13", 340},
        {"ExamCollege", 0, 300, "Text4", 0, "Image2", 280, "Image19", 285},
        {"ExamCollege", -1, 300, "Text4", 0, "Image2", 280, "Line5", 285},
        // Outside the options: the design height stays, the rest of the step still runs.
        {"ExamCollege", 7, 300, "Text4", 30, "Image2", 300, "Image13", 300},
    };
    for (const auto& c : cases) {
        // Has to be set before the build, which takes its options when it starts.
        Line_Height = c.lineHeight;
        const SheetLayout l = built(c.sheet);
        const auto where = std::string(c.sheet) + " line height " + std::to_string(c.lineHeight);
        EXPECT_EQ(l.section(SectionKind::Detail).height, c.rowHeight) << where;
        EXPECT_EQ(control(l, c.box).top, c.boxTop) << where << " " << c.box;
        EXPECT_EQ(control(l, c.rowRule).top, c.ruleTop) << where;
        EXPECT_EQ(control(l, c.columnRule).height, c.columnHeight) << where;
        EXPECT_EQ(control(l, c.columnRule).top, 0) << where;
    }
}

TEST_F(SheetFrameTest, PageNumberLabelFollowsTheSwitchAndTheStyle)
{
    // Style 2 gives the page and the total; styles 1 and 0 give the page number alone. The blanks
    // differ between the sheets and are part of the expected text. With the switch off,
    // ExamCollege shows "%p" even for style 2, so the style does not reach the caption there.
    const struct {
        const char* sheet;
        int on, format;
        bool shown;
        int labelHeight;
        const char* caption;
        int footerHeight;
    } cases[] = {
        {"ExamCollege", 1, 2, true, 255, "Page  %p  of  %P", 225},
        {"ExamCollege", 1, 1, true, 255, "%p", 225},
        {"ExamCollege", 1, 0, true, 255, "%p", 225},
        {"ExamCollege", 0, 2, false, 0, "%p", 0},
        {"ca", 1, 2, true, 255, "Page  %p of %P", 255},
        {"ca", 1, 1, true, 255, "%p ", 255},
        {"ca", 0, 1, false, 0, "%p ", 0},
    };
    for (const auto& c : cases) {
        Page_No_On = c.on;
        Page_No_Format = c.format;
        const SheetLayout l = built(c.sheet);
        const auto where =
            std::string(c.sheet) + " " + std::to_string(c.on) + "/" + std::to_string(c.format);
        const SheetControl& paging = control(l, "Paging");
        EXPECT_EQ(paging.visible, c.shown) << where;
        EXPECT_EQ(paging.height, c.labelHeight) << where;
        EXPECT_EQ(paging.caption, QString::fromLatin1(c.caption)) << where;
        EXPECT_EQ(l.section(SectionKind::PageFooter).height, c.footerHeight) << where;
        // The printed height can exceed the set height. On ExamCollege the footer is set to 225,
        // but the label of 255 stretches it to 255. With the switch off both are 0, so the footer
        // takes no room on the page.
        EXPECT_EQ(l.section(SectionKind::PageFooter).printedHeight(), c.on ? 255 : 0) << where;
    }
}

TEST_F(SheetFrameTest, NceOptionsHideScoresAndColumns)
{
    // The cells that disappear when only grades are wanted. Their headings and column rules stay.
    const std::vector<const char*> scores{"Text2", "Text3", "Text5"};
    // The exam and CA columns go as a whole here: headings, cells and rules. Text3, the total, is
    // not in this list and stays visible unless the content option hides it.
    const std::vector<const char*> tpItHidden{"Label25", "Label26", "Label47", "Label48", "Image4",
                                              "Image14", "Text2",   "Text5",   "Image15", "Image23"};
    // The last case joins both lists. Its lambda copies the second one and adds Text3, the one
    // score cell missing from it.
    const struct {
        int content, tpIt;
        std::vector<const char*> hidden;
        int regdLeft;
    } cases[] = {
        {2, 0, {}, 900},
        {1, 0, scores, 900},
        {2, 1, tpItHidden, 2000},
        {1, 1, [&] { auto v = tpItHidden; v.push_back("Text3"); return v; }(), 2000},
    };
    // Includes Label27, Label49, Image16 and Image11, which no case hides, so a step that hides
    // too much is caught as well.
    const char* const everyColumn[] = {"Label25", "Label26", "Label47", "Label48", "Label27",
                                       "Label49", "Image4",  "Image14", "Text2",   "Text3",
                                       "Text5",   "Image15", "Image23", "Image16", "Image11"};
    for (const auto& c : cases) {
        Report_Content = c.content;
        NCE_TP_IT = c.tpIt;
        const SheetLayout l = built("ExamCollege");
        const auto where = "content " + std::to_string(c.content) + " tp/it " + std::to_string(c.tpIt);
        for (const char* name : everyColumn) {
            // Compares the text through std::string, because == on two char pointers would compare
            // addresses.
            const bool hidden = std::find_if(c.hidden.begin(), c.hidden.end(), [&](const char* h) {
                                    return std::string(h) == name;
                                }) != c.hidden.end();
            EXPECT_EQ(control(l, name).visible, !hidden) << where << " " << name;
        }
        // The registration column moves into the space left by the hidden columns. The cells go
        // from 900 and the headings from 1290, and both end at 2000. The content option has no
        // influence on this.
        EXPECT_EQ(control(l, "Text4").left, c.regdLeft) << where;
        EXPECT_EQ(control(l, "Label24").left, c.tpIt ? 2000 : 1290) << where;
        EXPECT_EQ(control(l, "Label51").left, c.tpIt ? 2000 : 1290) << where;
    }
}

TEST_F(SheetFrameTest, CaSheetHasNoOptions)
{
    // All three options are set to values that change ExamCollege, so a step applied to the wrong
    // sheet would show.
    Report_Content = 1;
    Report_Audience = 2;
    NCE_TP_IT = 1;
    const SheetLayout l = built("ca");
    for (const SheetSection& s : l.sections)
        for (const SheetControl& c : s.controls)
            EXPECT_EQ(c.visible, c.name != QLatin1String("Paging")) << c.name.toStdString();
    EXPECT_EQ(l.section(SectionKind::ReportFooter).height, 535);
}

TEST_F(SheetFrameTest, AudienceShowsOrCollapsesTheSignatureBlock)
{
    const char* const signature[] = {"Label1", "Label2", "Label3", "Label4",
                                     "Label6", "Label9", "Label5", "Label7", "N_Name"};
    for (const int audience : {1, 2}) {
        // Audience 1 must leave the signature lines out and audience 2 must show them.
        Report_Audience = audience;
        const SheetLayout l = built("ExamCollege");
        const SheetSection& footer = l.section(SectionKind::ReportFooter);
        // The set height is 0 in both cases, so the space the footer takes comes from its controls
        // through printedHeight.
        EXPECT_EQ(footer.height, 0) << audience;
        for (const char* name : signature) {
            const SheetControl& c = control(l, name);
            EXPECT_EQ(c.visible, audience == 2) << audience << " " << name;
            // Hiding is not enough. A hidden control that kept its top and height could still
            // stretch the footer, so both have to be 0.
            if (audience == 1) {
                EXPECT_EQ(c.height, 0) << name;
                EXPECT_EQ(c.top, 0) << name;
            }
        }
        // The examiner line is filled whether it shows or not.
        EXPECT_EQ(caption(l, "N_Name"), QStringLiteral(": Adamu  Bello.O"));
        // Audience 1 keeps the distribution row only; 2 reaches down to the last signature.
        EXPECT_EQ(footer.printedHeight(), audience == 1 ? 750 : 2220) << audience;
    }
}

// The frame's grade summary on a degree-style footer: counts print through Two_Digits.
TEST_F(SheetFrameTest, CountKeysPrintThroughTwoDigits)
{
    SheetLayout design;
    // A design made by hand has to give its five sections their kinds before the footer is fetched
    // by kind.
    for (int i = 0; i < 5; ++i)
        design.sections[i].kind = kSectionOrder[i];
    auto label = [](const char* name, const char* caption) {
        SheetControl c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(caption);
        return c;
    };
    // An image placed before the labels. It has no caption, so the summary must pass over it and
    // leave an empty text in the result.
    SheetControl rule;
    rule.kind = ControlKind::Image;
    rule.name = QStringLiteral("Image1");
    design.section(SectionKind::ReportFooter).controls = {
        rule, label("Label52", " GA "), label("Label51", "GB"), label("Label50", "GF"),
        label("Label65", "TOT"), label("Label9", "ga"), label("Label32", ":____ ")};

    SheetSettings s;
    s.name = QStringLiteral("summary");
    s.steps = {SheetStep::GradeSummary, SheetStep::ExaminerName};
    // A key is compared with the trimmed caption and case matters: " GA " is replaced, while "ga"
    // on Label9 stays as it is.
    s.footerKeys = {countKey(QStringLiteral("GA"), [] { return Report_Count_A; }),
                    countKey(QStringLiteral("GB"), [] { return Report_Count_B; }),
                    countKey(QStringLiteral("GF"), [] { return Report_Count_F; }),
                    countKey(QStringLiteral("TOT"), [] {
                        return Report_Count_A + Report_Count_B + Report_Count_F;
                    })};
    // The counts are set after the keys were made. The keys hold functions that are called during
    // the build, so they see these values.
    Report_Count_A = 0;
    Report_Count_B = 7;
    Report_Count_F = 25;
    SheetFrame frame(s, design);
    frame.DataReport_Initialize(Sheet_Options_Now());
    const SheetSection& f = frame.layout().section(SectionKind::ReportFooter);
    QStringList got;
    for (const SheetControl& c : f.controls)
        got << c.caption;
    // 0 and 7 are padded with a nought to "00" and "07", while 25 and the total 0 + 7 + 25 = 32
    // get a leading blank instead.
    EXPECT_EQ(got, (QStringList{"", "00", "07", " 25", " 32", "ga", ": Adamu  Bello.O"}));
}

TEST_F(SheetFrameTest, FindControlMatchesTrimmedNameOrCaptionExactly)
{
    // Not const, because the sections are taken by non-const reference below.
    auto l = built("ExamCollege");
    SheetSection& head = l.section(SectionKind::ReportHeader);
    SheetSection& page = l.section(SectionKind::PageHeader);
    // Found by its name, whereas the next two lookups succeed through the caption.
    EXPECT_EQ(Find_Control(head, u"CTitle")->name, QStringLiteral("CTitle"));
    EXPECT_EQ(Find_Control(page, u"LETTER")->name, QStringLiteral("Label28"));  // " LETTER"
    EXPECT_EQ(Find_Control(page, u"REMARKS")->name, QStringLiteral("Label29"));
    EXPECT_EQ(Find_Control(page, u"remarks"), nullptr);
    EXPECT_EQ(Find_Control(page, u"ctitle"), nullptr);
    EXPECT_EQ(Find_Control(head, u"Label99"), nullptr);
}

TEST_F(SheetFrameTest, ReloadBuildsEachShowingTwiceAndLeavesTheCounterAtNought)
{
    std::vector<bool> mainEnabled;
    int focus = 0;
    // The callbacks hold references to local variables, so the link has to be cleared before this
    // test returns.
    setMainWindowLink({[&](bool on) { mainEnabled.push_back(on); }, [&] { ++focus; }});

    // ExamCollege comes up again at the end to show that the earlier reloads leave nothing behind
    // that changes a later one.
    for (const char* sheet : {"ExamCollege", "ca", "ExamCollege"}) {
        int hides = 0;
        SheetFrame frame(*sheetSettings(QString::fromLatin1(sheet)));
        // Has to be set before DataReport_Initialize, since both hides happen inside that call.
        frame.setHideWindow([&] { ++hides; });
        frame.DataReport_Initialize(Sheet_Options_Now());
        // One call builds twice: the counter starts at 0, the first build leads to a second, and
        // the counter is back at 0 afterwards.
        EXPECT_EQ(frame.builds(), 2) << sheet;
        EXPECT_EQ(hides, 2) << sheet;
        EXPECT_EQ(Report_Reload_Count, 0) << sheet;
        // back() on an empty vector is undefined, so the test stops here if the link was never
        // called.
        ASSERT_FALSE(mainEnabled.empty());
        EXPECT_FALSE(mainEnabled.back()) << sheet;
        // The rebuilt sheet is complete.
        EXPECT_EQ(frame.layout().findControl(u"Label2") ? true : false, true);
        // Closing the sheet enables the main window again and gives it the focus, once per
        // showing. That makes 3 after the loop.
        frame.DataReport_Terminate();
        EXPECT_TRUE(mainEnabled.back()) << sheet;
    }
    EXPECT_EQ(focus, 3);

    // A counter left raised is lowered without a rebuild.
    Report_Reload_Count = 1;
    // With the counter already at 1 the frame takes this for the second pass, so it builds once
    // and resets the counter.
    SheetFrame frame(*sheetSettings(QStringLiteral("ca")));
    frame.DataReport_Initialize(Sheet_Options_Now());
    EXPECT_EQ(frame.builds(), 1);
    EXPECT_EQ(Report_Reload_Count, 0);
    setMainWindowLink({});
}

TEST_F(SheetFrameTest, EveryShowingStartsFromTheDesign)
{
    const SheetSettings& s = *sheetSettings(QStringLiteral("ExamCollege"));
    // One frame is used for both showings. With a new frame the second one would start from the
    // design in any case and the test would prove nothing.
    SheetFrame frame(s);
    NCE_TP_IT = 1;
    Report_Audience = 2;
    frame.DataReport_Initialize(Sheet_Options_Now());
    EXPECT_FALSE(frame.layout().findControl(u"Label25")->visible);
    NCE_TP_IT = 0;
    Report_Audience = 1;
    Course_Title = QStringLiteral("Other Title");
    // The options are now reversed. Had the build continued from the last layout, Label25 would
    // still be hidden, because hiding steps do not bring controls back.
    frame.DataReport_Initialize(Sheet_Options_Now());
    EXPECT_TRUE(frame.layout().findControl(u"Label25")->visible);
    EXPECT_FALSE(frame.layout().findControl(u"Label1")->visible);
    EXPECT_EQ(frame.layout().findControl(u"CTitle")->caption, QStringLiteral("Title: Other Title"));
}

// Needs no fixture, as these lookups depend on neither the course nor the options.
TEST(SheetKinds, NamesAndCaptionsOfTheEightKinds)
{
    EXPECT_EQ(sheetNameOfKind(1), QStringLiteral("ca"));
    EXPECT_EQ(sheetNameOfKind(2), QStringLiteral("ExamCollege"));
    EXPECT_EQ(sheetNameOfKind(8), QStringLiteral("ExamUniExam3"));
    // Kinds are numbered from 1 to 8. A number past the end gives an empty name instead of an
    // error.
    EXPECT_EQ(sheetNameOfKind(9), QString());
    EXPECT_EQ(sheetCaptionOfKind(2), QStringLiteral("NCE"));
    EXPECT_EQ(sheetCaptionOfKind(6), QStringLiteral("DEGREE [1]"));
    EXPECT_NE(sheetSettings(QStringLiteral("ca")), nullptr);
    EXPECT_NE(sheetSettings(QStringLiteral("ExamVantel")), nullptr);
    // Sheet names are matched with case, and an unknown name gives a null pointer.
    EXPECT_EQ(sheetSettings(QStringLiteral("examvantel")), nullptr);
}

}  // namespace
