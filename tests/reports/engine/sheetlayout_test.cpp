/*
 * Checks the sheet layout model and the stored designs that fill it. The first tests build
 * sections in memory to pin down printed height and control lookup. The next feed small JSON
 * designs, assembled by designWith and fiveSections, to the parser and look at either the layout
 * or the error text. The last load the designs ca and ExamCollege by name and compare page setup,
 * control order, captions and data fields with fixed values, so an edit to a stored design has to
 * be matched here.
 */
#include "reports/engine/layoutfile.h"
#include "reports/engine/sheetlayout.h"
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheets;
using sheetfixture::bar;
using sheetfixture::label;

// The printed height is the larger of the set height and the lowest bottom edge (top + height)
// among visible controls, and 0 when the section itself is hidden.
TEST(SectionHeight, IsTheSetHeightOrTheLowestVisibleBottom)
{
    struct Case {
        const char* what;
        int height;
        bool sectionVisible;
        int controlTop, controlHeight;
        bool controlVisible;
        int expected;
    };
    // In the second case the control ends at 280 + 15 = 295, beyond the set 280, so the section
    // grows to 295. Hiding that control brings it back to 280. With height 0, a control at 100
    // that is 255 high gives 355.
    const Case cases[] = {
        {"set height above the controls", 300, true, 0, 240, true, 300},
        {"a control reaching below", 280, true, 280, 15, true, 295},
        {"a hidden control does not count", 280, true, 280, 15, false, 280},
        {"height 0 with a visible control", 0, true, 100, 255, true, 355},
        {"height 0 and nothing visible", 0, true, 0, 0, false, 0},
        {"a hidden section takes no room", 500, false, 0, 900, true, 0},
    };
    for (const Case& c : cases) {
        SheetSection s;
        s.height = c.height;
        s.visible = c.sectionVisible;
        // One control per section is enough, since only its bottom edge and its visibility matter
        // to the result.
        s.controls = {bar(QStringLiteral("Rule"), 0, c.controlTop, 9000, c.controlHeight)};
        s.controls[0].visible = c.controlVisible;
        EXPECT_EQ(s.printedHeight(), c.expected) << c.what;
    }
}

// Spaces around a stored name or caption are ignored in the comparison, but letter case counts.
TEST(ControlLookup, ComparesTrimmedNamesAndCaptionsExactly)
{
    SheetSection s;
    s.controls = {label(QStringLiteral(" Label31 "), 0, 0, 100, 100, QStringLiteral("  Code:  ")),
                  bar(QStringLiteral("Code:"), 0, 0, 15, 100),
                  label(QStringLiteral("Label32"), 0, 0, 100, 100, QStringLiteral("Code:"))};

    // Comparing addresses shows that the lookup returns the control inside the section, not a
    // copy, so a change made through the pointer reaches the layout.
    EXPECT_EQ(s.findByName(u"Label31"), &s.controls[0]);
    EXPECT_EQ(s.findByName(u"label31"), nullptr) << "names compare case-sensitively";
    // The first label in layout order wins; the image named like the key has no caption.
    EXPECT_EQ(s.findByCaption(u"Code:"), &s.controls[0]);
    EXPECT_EQ(s.findByCaption(u"code:"), nullptr);
    EXPECT_EQ(s.findByCaption(u"Title:"), nullptr);
    // The same key gives a different control here: by name it finds the image, by caption the
    // first label.
    EXPECT_EQ(s.findByName(u"Code:"), &s.controls[1]);
}

// findControl searches the whole layout and gives null when no name matches. sectionAt counts from
// 1, so 1 is the report header, 4 the page footer and 5 the report footer.
TEST(ControlLookup, FindsAControlInAnySectionAndSectionsByPosition)
{
    SheetLayout l = sheetfixture::smallSheet();
    SheetControl* paging = l.findControl(u"Paging");
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(paging, &l.sectionAt(4).controls[0]);
    EXPECT_EQ(&l.sectionAt(1), &l.section(SectionKind::ReportHeader));
    EXPECT_EQ(&l.sectionAt(5), &l.section(SectionKind::ReportFooter));
    EXPECT_EQ(l.findControl(u"Nothing"), nullptr);
}

// --- stored designs ---------------------------------------------------------------------

QByteArray designWith(const QByteArray& sections)
{
    // Wraps a list of sections in an otherwise valid design. The four margins have different
    // values, so a reader that swapped two of them would be noticed.
    return "{\"name\":\"t\",\"width\":9000,"
           "\"margins\":{\"left\":1,\"right\":2,\"top\":3,\"bottom\":4},"
           "\"sections\":[" +
           sections + "]}";
}

// Gives the five sections in the order the parser demands, with the given controls in the detail
// section. Page header and footers carry only their kind, which also shows that height and
// controls may be left out.
QByteArray fiveSections(const QByteArray& detailControls)
{
    return "{\"kind\":\"reportHeader\",\"height\":100},{\"kind\":\"pageHeader\"},"
           "{\"kind\":\"detail\",\"height\":300,\"controls\":[" +
           detailControls +
           "]},"
           "{\"kind\":\"pageFooter\"},{\"kind\":\"reportFooter\"}";
}

// The text box sets font size and weight but no font name, and the label sets no font at all, so
// each missing part has to come from the defaults.
TEST(LayoutFile, ReadsADesignWithFontFallbacks)
{
    QString error;
    auto l = parseSheetLayout(
        designWith(fiveSections(
            "{\"kind\":\"textBox\",\"name\":\"Text1\",\"left\":45,\"top\":0,\"width\":555,"
            "\"height\":225,\"field\":\"sn\",\"font\":{\"size\":11.25,\"bold\":true},"
            "\"align\":\"center\"},"
            "{\"kind\":\"label\",\"name\":\"L\",\"caption\":\"x\",\"visible\":false,"
            "\"backColor\":\"#ffffff\"}")),
        &error);
    // The assertion stops the test on a failed parse, so the layout is not dereferenced below when
    // there is none.
    ASSERT_TRUE(l) << error.toStdString();
    EXPECT_EQ(l->margins.left, 1);
    EXPECT_EQ(l->margins.right, 2);
    EXPECT_EQ(l->margins.top, 3);
    EXPECT_EQ(l->margins.bottom, 4);
    const SheetSection& d = l->section(SectionKind::Detail);
    ASSERT_EQ(d.controls.size(), 2u);
    const SheetControl& t = d.controls[0];
    EXPECT_EQ(t.kind, ControlKind::TextBox);
    EXPECT_EQ(t.dataField, QStringLiteral("sn"));
    EXPECT_EQ(t.font.name, QStringLiteral("Arial")) << "the report font fills what is not given";
    EXPECT_DOUBLE_EQ(t.font.size, 11.25);
    EXPECT_TRUE(t.font.bold);
    EXPECT_EQ(t.align, Align::Center);
    // A colour that is not given stays unset, which is different from the explicit white of the
    // second control.
    EXPECT_FALSE(t.backColor.has_value());
    EXPECT_FALSE(d.controls[1].visible);
    // The label has no font entry, so it takes the default size of 8.25.
    EXPECT_DOUBLE_EQ(d.controls[1].font.size, 8.25);
    EXPECT_EQ(d.controls[1].backColor, QColor(Qt::white));
}

// Each design is refused with an error that contains the listed fragment. Matching a fragment
// leaves the rest of the wording free to change.
TEST(LayoutFile, RefusesMalformedDesignsWithAReason)
{
    struct Case {
        const char* what;
        QByteArray json;
        const char* reason;
    };
    // Some cases fix finer rules: the design without a bottom margin also has no sections, yet the
    // margin is what gets reported; A and A with a leading space count as the same name; and the
    // alignment is spelled center, so centre is refused.
    const Case cases[] = {
        {"not JSON", "{", "not a sheet design"},
        {"four sections",
         designWith("{\"kind\":\"reportHeader\"},{\"kind\":\"pageHeader\"},{\"kind\":\"detail\"},"
                    "{\"kind\":\"pageFooter\"}"),
         "exactly five"},
        {"sections out of order",
         designWith("{\"kind\":\"pageHeader\"},{\"kind\":\"reportHeader\"},{\"kind\":\"detail\"},"
                    "{\"kind\":\"pageFooter\"},{\"kind\":\"reportFooter\"}"),
         "section 1 must be the reportHeader"},
        {"a margin missing",
         "{\"margins\":{\"left\":1,\"right\":2,\"top\":3},\"sections\":[]}", "bottom margin"},
        {"twips with a fraction",
         designWith(fiveSections("{\"kind\":\"line\",\"name\":\"L\",\"left\":1.5}")),
         "whole number of twips"},
        {"unknown kind", designWith(fiveSections("{\"kind\":\"shape\",\"name\":\"S\"}")),
         "unknown kind"},
        {"text box without field",
         designWith(fiveSections("{\"kind\":\"textBox\",\"name\":\"T\"}")), "needs a \"field\""},
        {"caption on a text box",
         designWith(fiveSections("{\"kind\":\"textBox\",\"name\":\"T\",\"field\":\"sn\","
                                 "\"caption\":\"x\"}")),
         "has no \"caption\""},
        {"a name used twice",
         designWith(fiveSections("{\"kind\":\"line\",\"name\":\"A\"},{\"kind\":\"line\","
                                 "\"name\":\" A\"}")),
         "used twice"},
        {"negative size",
         designWith(fiveSections("{\"kind\":\"line\",\"name\":\"A\",\"width\":-1}")),
         "cannot be negative"},
        {"bad colour",
         designWith(fiveSections("{\"kind\":\"line\",\"name\":\"A\",\"foreColor\":\"red\"}")),
         "colour"},
        {"bad alignment",
         designWith(fiveSections("{\"kind\":\"label\",\"name\":\"A\",\"align\":\"centre\"}")),
         "unknown alignment"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        QString error;
        EXPECT_FALSE(parseSheetLayout(c.json, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }
}

// The error has to name the design that was asked for, so the reader can tell which one is
// missing.
TEST(LayoutFile, AMissingStoredDesignIsReported)
{
    QString error;
    EXPECT_FALSE(loadSheetLayout(QStringLiteral("NoSuchSheet"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("NoSuchSheet")));
}

// Expected values for one stored design. Both arrays follow the section order from top to bottom:
// report header, page header, detail, page footer, report footer.
struct StoredSheet {
    const char* name;
    int width;
    SheetMargins margins;
    int heights[5];
    int controls[5];
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoredSheet. Failure messages then show the design name instead of raw bytes.
void PrintTo(const StoredSheet& s, std::ostream* os) { *os << s.name; }

class StoredSheetDesign : public ::testing::TestWithParam<StoredSheet> {};

// Runs once for each design listed in the instantiation below.
TEST_P(StoredSheetDesign, LoadsWithItsPageSetupSectionsAndLogo)
{
    const StoredSheet& s = GetParam();
    QString error;
    auto l = loadSheetLayout(QString::fromLatin1(s.name), &error);
    ASSERT_TRUE(l) << error.toStdString();
    EXPECT_EQ(l->name, QString::fromLatin1(s.name));
    EXPECT_EQ(l->width, s.width);
    EXPECT_EQ(l->margins.left, s.margins.left);
    EXPECT_EQ(l->margins.right, s.margins.right);
    EXPECT_EQ(l->margins.top, s.margins.top);
    EXPECT_EQ(l->margins.bottom, s.margins.bottom);
    // The names do not follow the order on the page: Section4 is the report header and Section1
    // the detail section. The loop therefore compares by position.
    const char* names[] = {"Section4", "Section2", "Section1", "Section3", "Section5"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l->sections[i].name, QLatin1String(names[i]));
        EXPECT_EQ(l->sections[i].height, s.heights[i]) << names[i];
        EXPECT_EQ(int(l->sections[i].controls.size()), s.controls[i]) << names[i];
    }
    // The design fits the paper between its margins.
    EXPECT_LE(l->margins.left + l->width + l->margins.right, kPaperWidthTwips);

    const SheetControl* paging = l->section(SectionKind::PageFooter).findByName(u"Paging");
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(&l->section(SectionKind::PageFooter).controls[0], paging) << "Paging comes first";
    // The stored page number is hidden, so a caller that wants it printed has to make it visible.
    EXPECT_FALSE(paging->visible);

    const SheetControl* logo = l->findControl(u"Image1");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width, 1200);
    EXPECT_EQ(logo->height, 1410);
    // The control's 1200 by 1410 is its size on the sheet in twips; 243 by 297 is the size of the
    // picture itself in pixels. Indexed8 means the picture is still palette-based after loading.
    const QImage picture = layoutPicture(logo->picture);
    EXPECT_EQ(picture.size(), QSize(243, 297));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);

    // Every label and text box is bold Arial.
    for (const SheetSection& sec : l->sections)
        for (const SheetControl& c : sec.controls)
            if (c.kind == ControlKind::Label || c.kind == ControlKind::TextBox) {
                EXPECT_TRUE(c.font.bold) << c.name.toStdString();
                EXPECT_EQ(c.font.name, QStringLiteral("Arial")) << c.name.toStdString();
            }
}

// The lambda names each test after its design. GoogleTest accepts only letters, digits and
// underscores there, so a new design name must keep to these.
INSTANTIATE_TEST_SUITE_P(
    Sheets, StoredSheetDesign,
    ::testing::Values(StoredSheet{"ca", 9225, {2040, 340, 300, 450}, {1905, 300, 295, 255, 535},
                                  {10, 15, 14, 1, 4}},
                      StoredSheet{"ExamCollege", 9855, {1200, 300, 250, 450},
                                  {2070, 465, 300, 225, 2220}, {12, 27, 21, 1, 17}}),
    [](const auto& info) { return std::string(info.param.name); });

// These captions and names are the keys by which a caller finds a control to fill, so renaming one
// in the design breaks that lookup.
TEST(StoredLayout, NceSheetKeepsItsKeysFieldsAndOrder)
{
    auto l = loadSheetLayout(QStringLiteral("ExamCollege"));
    ASSERT_TRUE(l);
    const SheetSection& header = l->section(SectionKind::ReportHeader);
    // The logo stands between Label21 and Label19.
    ASSERT_EQ(header.controls.size(), 12u);
    EXPECT_EQ(header.controls[9].name, QStringLiteral("Label21"));
    EXPECT_EQ(header.controls[10].name, QStringLiteral("Image1"));
    EXPECT_EQ(header.controls[11].name, QStringLiteral("Label19"));
    for (const char* key : {"Department:", "Code:", "Title:", "Session:", "Semester:", "Level:",
                            "Unit:", "No of Cand:"})
        EXPECT_NE(header.findByCaption(QString::fromLatin1(key)), nullptr) << key;
    // The caption key leads to the control named CTitle, so it can be reached either way.
    EXPECT_EQ(header.findByCaption(u"Title:")->name, QStringLiteral("CTitle"));
    EXPECT_TRUE(l->findControl(u"Label22")->font.italic);

    const SheetSection& detail = l->section(SectionKind::Detail);
    const char* fields[][2] = {{"Text1", "sn"},   {"Text2", "exam"},     {"Text3", "total"},
                               {"Text4", "student_no"}, {"Text5", "ca"}, {"Text6", "grade"},
                               {"Text7", "remarks"}, {"Text8", "GP"},    {"Text9", "GPA"}};
    // The first nine detail controls are the text boxes, checked by index, so putting another
    // control among them fails here even if every binding is kept.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(detail.controls[i].name, QLatin1String(fields[i][0]));
        EXPECT_EQ(detail.controls[i].dataField, QLatin1String(fields[i][1]));
    }
    const SheetControl* line5 = detail.findByName(u"Line5");
    ASSERT_NE(line5, nullptr);
    EXPECT_EQ(line5->kind, ControlKind::Line);
    // A line of width 0 is valid and has to survive loading; only negative sizes are refused.
    EXPECT_EQ(line5->width, 0);

    const SheetSection& footer = l->section(SectionKind::ReportFooter);
    for (const char* key : {"A:", "B:", "C:", "D:", "E:", "F:", "DISTRIBUTION"})
        EXPECT_TRUE(footer.findByCaption(QString::fromLatin1(key))->visible) << key;
    const SheetControl* examiner = footer.findByName(u"N_Name");
    ASSERT_NE(examiner, nullptr);
    EXPECT_TRUE(examiner->caption.startsWith(QLatin1String(":___")));
    // The examiner's name is stored hidden, unlike the grade keys above, which are visible.
    EXPECT_FALSE(examiner->visible);
}

// The ca design differs from ExamCollege in its keys and order, so code that serves both cannot
// assume one set of captions.
TEST(StoredLayout, CaSheetKeepsItsKeysFieldsAndOrder)
{
    auto l = loadSheetLayout(QStringLiteral("ca"));
    ASSERT_TRUE(l);
    const SheetSection& header = l->section(SectionKind::ReportHeader);
    EXPECT_EQ(header.controls.back().name, QStringLiteral("Image1")) << "the logo comes last";
    for (const char* key :
         {"Department:", "Code:", "Title:", "Session:", "Semester:", "unit:", "No of Cand:"})
        EXPECT_NE(header.findByCaption(QString::fromLatin1(key)), nullptr) << key;
    EXPECT_EQ(header.findByCaption(u"Unit:"), nullptr) << "the CA sheet's key has a small u";
    const SheetControl* title = l->findControl(u"Label3");
    EXPECT_TRUE(title->font.underline);
    // The trailing spaces are part of the stored caption: lookup ignores them, but loading keeps
    // them.
    EXPECT_EQ(title->caption, QStringLiteral("Continuous Assessment   "));

    const SheetSection& detail = l->section(SectionKind::Detail);
    // Text3 stands before Text2 in the design, so this list follows the layout order and not the
    // numbers in the names.
    const char* fields[][2] = {{"Text1", "student_no"}, {"Text3", "sn"}, {"Text2", "ca1"},
                               {"Text4", "ca2"},        {"Text5", "ca3"}, {"Text6", "ca"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(detail.controls[i].name, QLatin1String(fields[i][0]));
        EXPECT_EQ(detail.controls[i].dataField, QLatin1String(fields[i][1]));
    }
    EXPECT_EQ(detail.findByName(u"Text6")->top, 30);
    EXPECT_EQ(l->findControl(u"Paging")->caption, QStringLiteral("%p "));
    const SheetSection& footer = l->section(SectionKind::ReportFooter);
    for (const SheetControl& c : footer.controls)
        EXPECT_TRUE(c.visible) << "the CA footer always prints";
}

// The first layout is changed and still alive when the second is loaded. If both shared one
// object, the second would show the changed title and the height 340 instead of 300.
TEST(StoredLayout, EachLoadIsAnIndependentCopy)
{
    auto first = loadSheetLayout(QStringLiteral("ExamCollege"));
    ASSERT_TRUE(first);
    first->findControl(u"CTitle")->caption = QStringLiteral("Title: Changed");
    first->section(SectionKind::Detail).height = 340;
    auto second = loadSheetLayout(QStringLiteral("ExamCollege"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->findControl(u"CTitle")->caption, QStringLiteral("Title:"));
    EXPECT_EQ(second->section(SectionKind::Detail).height, 300);
}

}  // namespace
