// The stored designs of the degree and centre sheets: what they hold before any sheet adapts
// them, and that each prints its own captions.

#include "reports/engine/layoutfile.h"
#include "reports/engine/sheetrenderer.h"
#include "reports/pdfwords.h"
#include "reports/rdata_course.h"
#include "reports/sheet_course.h"
#include "support/temp_home.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace sheets;

// What one stored design is expected to hold. The five heights and control counts follow the order
// of SheetLayout::sections, the same order as the section names in the first test. `fields` is
// compared as a set but must list each column once, because its size is also checked against the
// number of text boxes. `countKeys` must follow the order in which the caption test looks the keys
// up.
struct StoredDesign {
    const char* name;
    int kind;
    int width;
    std::array<int, 5> heights;
    std::array<int, 5> controls;
    QStringList fields;      // the R_data columns the sheet binds
    QStringList headerKeys;  // caption keys of the report header
    QStringList countKeys;   // caption keys of the report footer
    int keyedPositions;      // every header key among the first N controls (0: anywhere)
};

void PrintTo(const StoredDesign& d, std::ostream* os) { *os << d.name; }

// The two key lists differ in spelling as well as order: "DEPT" and "SEME" here, "Dept" and "SEM"
// for the centres. The header test compares with regard to case, so one list cannot stand in for
// the other.
const QStringList kDegreeKeys{"COD", "TIT", "SESSION", "SEME", "DEPT", "UN"};
const QStringList kCentreKeys{"COD", "Dept", "TIT", "SESSION", "SEM", "UN"};
const QStringList kCommon{"sn", "student_no", "ca", "exam", "total"};
const QStringList kPoints{"GP", "GPA", "remarks"};

// Built from the lists above, which must stay before it: objects at namespace scope in one source
// file are initialised from top to bottom. The first design, for example, binds 5 common columns,
// 8 letters and 3 closing ones, 16 in all.
const StoredDesign kDesigns[] = {
    {"ExamUniExam", 6, 9930, {2715, 15, 300, 255, 1770}, {51, 1, 35, 1, 36},
     kCommon + QStringList{"A", "BB", "B", "CC", "C", "D", "E", "F"} + kPoints, kDegreeKeys,
     {"GA", "GBP", "GB", "GCP", "GC", "GD", "GE", "GF", "TOT"}, 15},
    {"ExamUniExam2", 7, 9930, {2700, 15, 300, 225, 1830}, {46, 1, 29, 1, 30},
     kCommon + QStringList{"A", "B", "C", "D", "F"} + kPoints, kDegreeKeys,
     {"GA", "GB", "GC", "GD", "GF", "TOT"}, 15},
    {"ExamUniExam3", 8, 9930, {2700, 15, 300, 225, 1830}, {48, 1, 32, 1, 32},
     kCommon + QStringList{"A", "B", "C", "D", "E", "F"} + kPoints, kDegreeKeys,
     {"GA", "GB", "GC", "GD", "GE", "GF", "TOT"}, 15},
    // The diploma design carries one line more than it was drawn with: its E column.
    {"ExamVantel", 4, 9975, {2715, 15, 298, 259, 1875}, {48, 1, 30, 1, 32},
     kCommon + QStringList{"A", "B", "C", "D", "E", "F"} + kPoints, kCentreKeys,
     {"GA", "GB", "GC", "GD", "GE", "GF", "TOT"}, 0},
    {"ExamVantel2", 5, 9990, {2820, 15, 300, 255, 2046}, {44, 1, 26, 1, 29},
     kCommon + QStringList{"A", "B", "C", "F"} + kPoints, kCentreKeys,
     {"GA", "GB", "GC", "GF", "TOT"}, 0},
    {"ExamVantelCer", 3, 10035, {2685, 2, 298, 223, 1905}, {48, 1, 30, 1, 32},
     kCommon + QStringList{"A", "B", "C", "D", "E", "F"} + kPoints, kCentreKeys,
     {"GA", "GB", "GC", "GD", "GE", "GF", "TOT"}, 0},
};

class StoredResultSheet : public ::testing::TestWithParam<StoredDesign> {
protected:
    // Loads the design under test anew on each call. A failed load is recorded with the loader's
    // reason and gives an empty layout, so that no null result is dereferenced. EXPECT is used
    // because GoogleTest's ASSERT macros need a function that returns void.
    SheetLayout design()
    {
        QString error;
        auto l = loadSheetLayout(QString::fromLatin1(GetParam().name), &error);
        EXPECT_TRUE(l) << error.toStdString();
        return l ? *l : SheetLayout{};
    }
};

TEST_P(StoredResultSheet, PageSetupSectionsLogoAndFonts)
{
    const StoredDesign& d = GetParam();
    const SheetLayout l = design();
    EXPECT_EQ(l.name, QLatin1String(d.name));
    EXPECT_EQ(l.width, d.width);
    EXPECT_EQ(l.margins.left, 1400);
    EXPECT_EQ(l.margins.right, 400);
    EXPECT_EQ(l.margins.top, 250);
    EXPECT_EQ(l.margins.bottom, 450);
    // The page has to fit the paper across: the widest design needs 1400 + 10035 + 400 = 11835
    // twips.
    EXPECT_LE(l.margins.left + l.width + l.margins.right, kPaperWidthTwips);
    // The names do not run in number order; position i pairs each with heights[i] and controls[i].
    const char* names[] = {"Section4", "Section2", "Section1", "Section3", "Section5"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.sections[i].name, QLatin1String(names[i]));
        EXPECT_EQ(l.sections[i].height, d.heights[i]) << names[i];
        EXPECT_EQ(int(l.sections[i].controls.size()), d.controls[i]) << names[i];
    }

    const SheetSection& pageFooter = l.section(SectionKind::PageFooter);
    ASSERT_FALSE(pageFooter.controls.empty());
    EXPECT_EQ(pageFooter.controls[0].name, QStringLiteral("Paging"));
    EXPECT_EQ(pageFooter.controls[0].caption, QStringLiteral("%p"));
    // Stored hidden and with the bare page code, so a design prints no page number until a sheet
    // switches the label on.
    EXPECT_FALSE(pageFooter.controls[0].visible);

    // The logo is the header's first control, the one picture all the sheets share.
    const SheetControl& logo = l.section(SectionKind::ReportHeader).controls.at(0);
    EXPECT_EQ(logo.name, QStringLiteral("Image24"));
    EXPECT_EQ(QRect(logo.left, logo.top, logo.width, logo.height), QRect(0, 0, 1200, 1410));
    EXPECT_EQ(logo.picture, QStringLiteral("logo.png"));
    // The control holds only the picture's name; the image itself is fetched by that name, and its
    // size in pixels is independent of the box in twips.
    const QImage picture = layoutPicture(logo.picture);
    EXPECT_EQ(picture.size(), QSize(243, 297));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);

    for (const SheetSection& sec : l.sections)
        for (const SheetControl& c : sec.controls) {
            if (c.kind == ControlKind::Label || c.kind == ControlKind::TextBox) {
                EXPECT_TRUE(c.font.bold) << c.name.toStdString();
                EXPECT_EQ(c.font.name, QStringLiteral("Arial")) << c.name.toStdString();
            }
            // Rules are bars one way and thin the other; lines have no width or no height.
            if (c.kind == ControlKind::Image && c.picture.isEmpty())
                EXPECT_TRUE(c.width == 15 || c.height <= 15) << c.name.toStdString();
            if (c.kind == ControlKind::Line)
                EXPECT_TRUE(c.width == 0 || c.height == 0) << c.name.toStdString();
        }
}

TEST_P(StoredResultSheet, BindsItsOwnColumnsOfRData)
{
    const StoredDesign& d = GetParam();
    const SheetLayout l = design();
    const QStringList table = rdatacourse::columns();
    QSet<QString> bound;
    for (const SheetSection& sec : l.sections)
        for (const SheetControl& c : sec.controls)
            if (c.kind == ControlKind::TextBox) {
                // Text boxes may stand only in the detail section; the other sections hold no
                // bound fields.
                EXPECT_EQ(sec.kind, SectionKind::Detail) << c.name.toStdString();
                // Stricter than the renderer, which finds columns without regard to case: here the
                // field must be spelled exactly as in the table.
                EXPECT_TRUE(table.contains(c.dataField)) << c.dataField.toStdString();
                bound.insert(c.dataField);
            }
    // Comparing whole sets catches a missing column as well as an extra one, but not two boxes on
    // the same column; the count below does that.
    EXPECT_EQ(bound, QSet<QString>(d.fields.begin(), d.fields.end()));
    // Each column has one box, so a letter can only print in its own column.
    int boxes = 0;
    for (const SheetControl& c : l.section(SectionKind::Detail).controls)
        boxes += c.kind == ControlKind::TextBox;
    EXPECT_EQ(boxes, d.fields.size());
}

TEST_P(StoredResultSheet, CarriesItsCaptionKeysAndAHiddenSignatureBlock)
{
    const StoredDesign& d = GetParam();
    const SheetLayout l = design();
    const SheetSection& header = l.section(SectionKind::ReportHeader);
    for (const QString& key : d.headerKeys) {
        // Counted from 1, so that 0 can mean "not found". The loop does not stop at a match, so if
        // a key occurs twice its last place is the one held against the limit.
        int position = 0;
        for (int i = 0; i < int(header.controls.size()); ++i)
            if (header.controls[i].hasCaption() && header.controls[i].caption.trimmed() == key)
                position = i + 1;
        EXPECT_GT(position, 0) << key.toStdString();
        // The degree sheets look only at their first fifteen header controls.
        if (d.keyedPositions > 0)
            EXPECT_LE(position, d.keyedPositions) << key.toStdString();
    }

    const SheetSection& footer = l.section(SectionKind::ReportFooter);
    QStringList keys;
    // Every possible key is tried in this order and those the design lacks are skipped:
    // ExamUniExam2 has no GBP, GCP or GE and yields GA, GB, GC, GD, GF, TOT.
    for (const char* k : {"GA", "GBP", "GB", "GCP", "GC", "GD", "GE", "GF", "TOT"})
        if (const SheetControl* c = footer.findByCaption(QString::fromLatin1(k))) {
            keys << c->caption;
            // The count captions must be shown as stored, unlike the signature block, whose labels
            // are the only hidden controls allowed in this footer.
            EXPECT_TRUE(c->visible) << k;
        }
    EXPECT_EQ(keys, d.countKeys);

    // The signature block: the examiner line and three roles, each with its "Sign / Date:".
    int hidden = 0, signDate = 0, examiner = 0;
    for (const SheetControl& c : footer.controls) {
        if (c.visible)
            continue;
        ++hidden;
        EXPECT_EQ(c.kind, ControlKind::Label) << c.name.toStdString();
        signDate += c.caption == QLatin1String("Sign / Date:");
        examiner += c.caption.startsWith(QLatin1String(":___"));
    }
    // All hidden controls of the footer are counted, so hiding or showing any other one there
    // breaks this number too.
    EXPECT_EQ(hidden, 12);
    EXPECT_EQ(signDate, 3);
    EXPECT_EQ(examiner, 1);
    EXPECT_EQ(footer.findByName(u"Label32")->caption.left(4), QStringLiteral(":___"));
}

// Printed as designed, before any sheet fills it: every shown caption is in the PDF.
TEST_P(StoredResultSheet, PrintsItsCaptionsIntoAPdf)
{
    const StoredDesign& d = GetParam();
    TempHome home;
    sheetcourse::setCourse();
    const SheetLayout l = design();
    // Few enough rows to keep the whole design on one page. Report header and report footer then
    // both land on page 0, the only page whose words are read back.
    const SheetRenderer r(l, rdatacourse::rows(d.kind, {75, 62, 55, 47, 41, 12}));
    ASSERT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(r.unboundFields().isEmpty()) << r.unboundFields().join(u' ').toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.pdf"));
    QString error;
    // An ASSERT, since reading back makes sense only when the file was written. The temporary
    // folder removes it at the end of the test.
    ASSERT_TRUE(r.writePdf(path, &error)) << error.toStdString();
    const auto words = pdfwords::read(path, &error);
    ASSERT_FALSE(words.empty()) << error.toStdString();
    const QString text = pdfwords::pageText(words, 0);
    for (const SheetSection& sec : l.sections)
        for (const SheetControl& c : sec.controls) {
            // Hidden captions are skipped, among them the page number label and the signature
            // block.
            if (!c.hasCaption() || !c.visible)
                continue;
            // The words read back are joined by single blanks, so runs of blanks in the caption
            // are reduced the same way before the search. This `words` hides the list of the same
            // name outside the loop.
            const QString words = c.caption.simplified();
            EXPECT_TRUE(text.contains(words)) << c.name.toStdString() << ": "
                                              << words.toStdString();
        }
    // And the rows: the first student with his total.
    EXPECT_TRUE(text.contains(rdatacourse::studentNo(1))) << text.toStdString();
}

// The design's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Sheets, StoredResultSheet, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
