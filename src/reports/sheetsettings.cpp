#include "reports/sheetsettings.h"

#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"

#include <algorithm>
#include <array>

namespace sheets {

CaptionKey countKey(const QString& key, std::function<double()> count)
{
    // The count is moved into the returned function, so the key does not depend on the caller's
    // object staying alive. An empty count is accepted and prints as zero, because calling an
    // empty std::function would throw.
    return {key, [count = std::move(count)] { return Two_Digits(count ? count() : 0); }};
}

QString Grade_Share_Text(double count)
{
    // All six grades form the base, F included. With 25 graded, a count of 3 gives 12. With 8
    // graded, a count of 1 gives 12.5 and goes to the even 12, while 3 gives 37.5 and goes to 38.
    // Shares are rounded one by one, so they need not add up to 100: three grades with one
    // candidate each read 33% three times.
    const double total = Grade_Count_A + Grade_Count_B + Grade_Count_C + Grade_Count_D +
                         Grade_Count_E + Grade_Count_F;
    // Nobody graded: the share has no value, and the sheet must still print, so it reads 0.
    const double share = total > 0 ? vb::Round_Even(count / total * 100.0) : 0.0;
    // The share is whole by now, so the cast drops nothing and the number prints as plain digits.
    return u'(' + QString::number(static_cast<long long>(share)) + QStringLiteral("%)");
}

SheetOptions Sheet_Options_Now()
{
    // The options are taken at the moment of the call, so a caller has to ask again after a
    // setting changes. The reload count is the exception, being handed over as a pointer.
    SheetOptions o;
    o.content = Report_Content;
    o.audience = Report_Audience;
    o.lineHeight = Line_Height;
    o.pageNoOn = Page_No_On;
    o.pageNoFormat = Page_No_Format;
    // A name made of blanks counts as no name and leaves the examiner empty.
    o.examiner = vb::Trim(Lecturer_Name).isEmpty() ? QString() : Proper_Case(Lecturer_Name);
    // The address, not the number: sheets built from different option objects go on sharing one
    // counter.
    o.reloadCount = &Report_Reload_Count;
    return o;
}

namespace {

using S = SheetStep;

// Every row the sheet prints: the graded ones and those graded "X", which count in no grade.
double candidates()
{
    return Grade_Count_A + Grade_Count_B + Grade_Count_C + Grade_Count_D + Grade_Count_E +
           Grade_Count_F + Report_Count_X;
}

// "Key: value": the key kept, one blank, then the value as stored.
CaptionKey appended(const QString& key, std::function<QString()> value)
{
    // Both captures are copies, since the key is a reference to a temporary that is gone when the
    // function runs. A key of "Unit:" with the value "3" gives "Unit: 3".
    return {key, [key, value] { return key + u' ' + value(); }};
}

// The course keys the CA and NCE sheets share; `unitKey` differs in its case.
std::vector<CaptionKey> courseKeys(bool withLevel, const QString& unitKey)
{
    std::vector<CaptionKey> keys{
        appended(QStringLiteral("Department:"), [] { return Course_Dept; }),
        appended(QStringLiteral("Code:"), [] { return Report_Code; }),
        appended(QStringLiteral("Title:"), [] { return Course_Title; }),
        appended(QStringLiteral("Session:"), [] { return Course_Session; }),
        appended(QStringLiteral("Semester:"), [] { return Course_Semester; }),
    };
    // The level goes in before the unit, and only the NCE sheet asks for it.
    if (withLevel)
        keys.push_back(appended(QStringLiteral("Level:"), [] { return Course_Level; }));
    // The bare number, because appended already puts one blank after the key; vb::Str would add a
    // second one for the sign.
    keys.push_back(appended(unitKey, [] { return QString::number(Course_Unit); }));
    // The count with its sign blank: two blanks stand between the key and the digits.
    keys.push_back(appended(QStringLiteral("No of Cand:"), [] { return vb::Str(candidates()); }));
    return keys;
}

SheetSettings caSheet()
{
    SheetSettings s;
    s.name = QStringLiteral("ca");
    s.kind = 1;
    // This list has no GradesOnly, ProgrammeOptions, GradeSummary or SignatureBlock step, and
    // accordingly the CA sheet sets no score boxes, options or footer keys.
    s.steps = {S::HideWindow,   S::LockMainWindow, S::ReloadOnce,       S::HeaderCaptions,
               S::ExaminerName, S::RowHeight,      S::RulesAndCentring, S::PageNumbers};
    s.headerKeys = courseKeys(false, QStringLiteral("unit:"));
    s.rowHeights = {280, 305, 320, 340};
    // Keeps the row rule inside the taller rows.
    s.rowRuleFactor = 0.95;
    s.pageOfPages = QStringLiteral("Page  %p of %P");
    return s;
}

SheetSettings nceSheet()
{
    SheetSettings s;
    s.name = QStringLiteral("ExamCollege");
    s.kind = 2;
    // HideWindow and ReloadOnce are shared with the CA sheet alone; the degree and centre sheets
    // do without them.
    s.steps = {S::GradesOnly,     S::ProgrammeOptions, S::HideWindow,     S::LockMainWindow,
               S::ReloadOnce,     S::HeaderCaptions,   S::GradeSummary,   S::ExaminerName,
               S::RowHeight,      S::RulesAndCentring, S::SignatureBlock, S::PageNumbers,
               S::CollapseFooter};
    // These differ from kScoreBoxes further down: in this layout Text4 is no score box but a
    // control that the TP / IT option moves, so the two lists cannot be merged.
    s.scoreBoxes = {QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text5")};

    // TP / IT: no exam and CA columns; the registration number takes their room.
    ProgrammeOption tpIt;
    // The test is a function because the settings are built once while NCE_TP_IT may change
    // between prints. Only the value 1 chooses the option.
    tpIt.chosen = [] { return NCE_TP_IT == 1; };
    const auto hide = [](SectionKind sec, const char* name) {
        return ControlEdit{sec, QString::fromLatin1(name), ControlEdit::Hide, 0, {}};
    };
    const auto move = [](SectionKind sec, const char* name, int left) {
        return ControlEdit{sec, QString::fromLatin1(name), ControlEdit::MoveTo, left, {}};
    };
    const SectionKind head = SectionKind::PageHeader, detail = SectionKind::Detail;
    // Label24 and Label51 in the page header and Text4 in the detail all go to the same left,
    // 2000, which keeps heading and column in line. Change the three together.
    tpIt.edits = {hide(head, "Label25"),       hide(head, "Label26"),   hide(head, "Label47"),
                  hide(head, "Label48"),       hide(head, "Image4"),    hide(head, "Image14"),
                  move(head, "Label24", 2000), move(head, "Label51", 2000),
                  hide(detail, "Text2"),       hide(detail, "Text5"),   hide(detail, "Image15"),
                  hide(detail, "Image23"),     move(detail, "Text4", 2000)};
    s.options = {tpIt};

    s.headerKeys = courseKeys(true, QStringLiteral("Unit:"));
    // The rule's function returns the bare title, without the "Title:" key that stands in front of
    // it in the printed caption.
    s.headerSize = CaptionSizeRule{QStringLiteral("Title:"), [] { return Course_Title; }, 35, 11};

    // "A: 3(12%)": the key, the count with its sign blank, the share.
    const std::array<std::pair<const char*, double*>, 6> grades{{{"A:", &Grade_Count_A},
                                                                 {"B:", &Grade_Count_B},
                                                                 {"C:", &Grade_Count_C},
                                                                 {"D:", &Grade_Count_D},
                                                                 {"E:", &Grade_Count_E},
                                                                 {"F:", &Grade_Count_F}}};
    // The array holds the addresses of the counters, and each stored function copies its address.
    // It therefore does not depend on this local array, and both the count and its share are
    // worked out again whenever the caption is asked for.
    for (const auto& [key, count] : grades) {
        const QString k = QString::fromLatin1(key);
        s.footerKeys.push_back(
            {k, [k, count] { return k + vb::Str(*count) + Grade_Share_Text(*count); }});
    }
    return s;
}

// The values after the action are the left, the caption and the width. Each of these four helpers
// fills the one its action needs and leaves the others at 0 or empty, so one edit makes one
// change, and a control that must change in several ways gets several edits.
ControlEdit hide(SectionKind section, const char* name)
{
    return {section, QString::fromLatin1(name), ControlEdit::Hide, 0, {}, 0};
}

ControlEdit moveTo(SectionKind section, const char* name, int left)
{
    return {section, QString::fromLatin1(name), ControlEdit::MoveTo, left, {}, 0};
}

ControlEdit recaption(SectionKind section, const char* name, const QString& caption)
{
    return {section, QString::fromLatin1(name), ControlEdit::Recaption, 0, caption, 0};
}

ControlEdit resize(SectionKind section, const char* name, int width)
{
    return {section, QString::fromLatin1(name), ControlEdit::Resize, 0, {}, width};
}

// The CA, exam and total boxes of the degree and centre sheets.
const QStringList kScoreBoxes{QStringLiteral("Text2"), QStringLiteral("Text4"),
                              QStringLiteral("Text5")};

// The total behind TOT on the degree, certificate and diploma sheets; the PGDE sheet brings its
// own sum. These counters are separate from Grade_Count_A to Grade_Count_F, which serve the CA and
// NCE sheets.
double allReportCounts()
{
    return Report_Count_A + Report_Count_BB + Report_Count_B + Report_Count_CC + Report_Count_C +
           Report_Count_D + Report_Count_E + Report_Count_F;
}

// The grade summary's total is kept as a 16-bit whole number.
double asInteger16(double n)
{
    // Rounding comes first, then the limit, which holds the value at the end of the range instead
    // of wrapping: 2.5 gives 2, and 40000 gives 32767.
    return std::clamp(vb::Round_Even(n), -32768.0, 32767.0);
}

// The count keys of the letters a sheet prints, and its total.
std::vector<CaptionKey> countKeys(const std::vector<std::pair<const char*, double*>>& letters,
                                  double (*total)())
{
    // TOT comes from the total function and not from adding up the letters passed in, so a caller
    // must choose a total that suits its sheet. As total is a plain function pointer, a lambda
    // given for it may not capture anything.
    std::vector<CaptionKey> keys;
    for (const auto& [key, count] : letters)
        keys.push_back(countKey(QString::fromLatin1(key), [count] { return *count; }));
    keys.push_back(countKey(QStringLiteral("TOT"), [total] { return asInteger16(total()); }));
    return keys;
}

// --- The degree sheets --------------------------------------------------------------------

// `scoreLeft`: where "TP" puts the "Score" heading (format 1 has narrower marks columns).
SheetSettings degreeSheet(int format, int scoreLeft)
{
    SheetSettings s;
    // Format 1 has no number in its name. Format 2 gives "ExamUniExam2" and kind 7, which must
    // match the seventh entry of the name table in sheetNameOfKind.
    s.name = format == 1 ? QStringLiteral("ExamUniExam")
                         : QStringLiteral("ExamUniExam") + QString::number(format);
    s.kind = 5 + format;
    s.steps = {S::GradesOnly,   S::ProgrammeOptions, S::LockMainWindow, S::HeaderCaptions,
               S::GradeSummary, S::ExaminerName};
    // Formats 2 and 3 draw their page header as a thicker rule.
    if (format != 1)
        s.steps.push_back(S::PageHeaderHeight);
    // Added after the optional step so that PageHeaderHeight, where present, stands between
    // ExaminerName and RowHeight.
    s.steps.insert(s.steps.end(), {S::RowHeight, S::RulesAndCentring, S::SignatureBlock,
                                   S::PageNumbers, S::CollapseFooter});
    s.scoreBoxes = kScoreBoxes;

    const SectionKind head = SectionKind::ReportHeader, detail = SectionKind::Detail;
    // TP: the two marks are the first and second assessment; the detail stays as it is.
    ProgrammeOption tp;
    tp.chosen = [] { return Degree_TP == 1; };
    tp.edits = {recaption(head, "Label2", QStringLiteral(" 1st")),
                recaption(head, "Label8", QStringLiteral("  2nd")),
                recaption(head, "Label14", QStringLiteral("Score")),
                moveTo(head, "Label14", scoreLeft)};
    // Project: one "Score" column over the whole marks area, printing the total.
    ProgrammeOption project;
    project.chosen = [] { return Degree_Project == 1; };
    // The total box Text5 and its heading Label14 are placed as a pair, at 3168 and 3300, and the
    // heading is also renamed and given a width of 1200. Both marks boxes go, together with their
    // headings.
    project.edits = {hide(detail, "Text2"),       hide(detail, "Text4"),
                     hide(detail, "Image31"),     hide(detail, "Image32"),
                     moveTo(detail, "Text1", 750), moveTo(detail, "Text5", 3168),
                     hide(head, "Label2"),        hide(head, "Label8"),
                     hide(head, "Image35"),       hide(head, "Image38"),
                     moveTo(head, "Label12", 1000), moveTo(head, "Label14", 3300),
                     recaption(head, "Label14", QStringLiteral("Score")),
                     resize(head, "Label14", 1200)};
    s.options = {tp, project};

    // Here the value takes the place of the key instead of following it as in appended. A unit of
    // 3 under "UN" becomes " 3.", with the sign's blank in front and the full stop behind.
    s.headerKeys = {
        {QStringLiteral("COD"), [] { return Report_Code + u':'; }},
        {QStringLiteral("TIT"), [] { return Course_Title; }},
        {QStringLiteral("SESSION"), [] { return Course_Session; }},
        {QStringLiteral("SEME"), [] { return Proper_Case(Semester_Name(Course_Semester)); }},
        {QStringLiteral("DEPT"),
         [] { return QStringLiteral("Department of ") + Course_Dept + u'.'; }},
        {QStringLiteral("UN"), [] { return vb::Str(Course_Unit) + u'.'; }},
    };
    s.headerPositions = 15;

    // A layout carries the labels of its own letters only; the total counts all eight.
    s.footerKeys = countKeys({{"GA", &Report_Count_A},
                              {"GBP", &Report_Count_BB},
                              {"GB", &Report_Count_B},
                              {"GCP", &Report_Count_CC},
                              {"GC", &Report_Count_C},
                              {"GD", &Report_Count_D},
                              {"GE", &Report_Count_E},
                              {"GF", &Report_Count_F}},
                             allReportCounts);
    return s;
}

// --- The centre's sheets ------------------------------------------------------------------

struct CentreValues {
    bool properDept = true;   // the department in proper case, or as stored
    bool unitSign = true;     // the unit with the blank of its sign (" 3"), or bare ("3")
};

// The flags are captured by value because the functions outlive this call. They are fixed when the
// sheet is built, while the department and unit are read when the caption is made.
std::vector<CaptionKey> centreHeaderKeys(CentreValues v)
{
    return {
        {QStringLiteral("COD"), [] { return Report_Code; }},
        {QStringLiteral("Dept"),
         [v] { return v.properDept ? Proper_Case(Course_Dept) : Course_Dept; }},
        {QStringLiteral("TIT"), [] { return Course_Title; }},
        {QStringLiteral("SESSION"), [] { return Course_Session; }},
        {QStringLiteral("SEM"), [] { return Semester_Name(Course_Semester); }},
        {QStringLiteral("UN"),
         [v] { return v.unitSign ? vb::Str(Course_Unit) : QString::number(Course_Unit); }},
    };
}

// projectIt only adds the ProgrammeOptions step. The caller must then fill options itself, as
// diplomaSheet and pgdeSheet do.
SheetSettings centreSheet(const char* name, int kind, bool projectIt)
{
    SheetSettings s;
    s.name = QString::fromLatin1(name);
    s.kind = kind;
    s.steps = {S::LockMainWindow, S::GradesOnly};
    if (projectIt)
        s.steps.push_back(S::ProgrammeOptions);
    s.steps.insert(s.steps.end(),
                   {S::HeaderCaptions, S::GradeSummary, S::ExaminerName, S::RowHeight,
                    S::RulesAndCentring, S::SignatureBlock, S::PageNumbers, S::CollapseFooter});
    s.scoreBoxes = kScoreBoxes;
    s.headerKeys = centreHeaderKeys({});
    s.headerPositions = 60;
    // Six letters get a key, while TOT also takes in Report_Count_BB and Report_Count_CC. With 2
    // in A, 1 in BB and nothing else, GA prints "02" and TOT prints "03".
    s.footerKeys = countKeys({{"GA", &Report_Count_A},
                              {"GB", &Report_Count_B},
                              {"GC", &Report_Count_C},
                              {"GD", &Report_Count_D},
                              {"GE", &Report_Count_E},
                              {"GF", &Report_Count_F}},
                             allReportCounts);
    return s;
}

SheetSettings certificateSheet() { return centreSheet("ExamVantelCer", 3, false); }

SheetSettings diplomaSheet()
{
    SheetSettings s = centreSheet("ExamVantel", 4, true);
    // Project/IT: the total stands alone under "Marks Obtained".
    ProgrammeOption projectIt;
    projectIt.chosen = [] { return Vantel_Project_IT == 1; };
    const SectionKind head = SectionKind::ReportHeader, detail = SectionKind::Detail;
    // The image and label names belong to this design. The PGDE sheet hides differently named
    // controls for the same purpose, so the two lists cannot be exchanged.
    projectIt.edits = {hide(detail, "Text2"),        hide(detail, "Text4"),
                       hide(detail, "Image31"),      hide(detail, "Image30"),
                       moveTo(detail, "Text5", 3000), hide(head, "Label2"),
                       hide(head, "Label8"),         hide(head, "Image25"),
                       hide(head, "Image29"),        moveTo(head, "Label14", 3200),
                       moveTo(head, "Label12", 1200)};
    s.options = {projectIt};
    return s;
}

SheetSettings pgdeSheet()
{
    // Steps, score boxes and header positions stay as centreSheet sets them; both key lists are
    // replaced below.
    SheetSettings s = centreSheet("ExamVantel2", 5, true);
    ProgrammeOption projectIt;
    projectIt.chosen = [] { return Vantel_Project_IT == 1; };
    const SectionKind head = SectionKind::ReportHeader, detail = SectionKind::Detail;
    // This design's "ID. No." heading is Label6; the Label12 it names is not in it, so the
    // heading keeps its place.
    projectIt.edits = {hide(detail, "Text2"),        hide(detail, "Text4"),
                       hide(detail, "Image27"),      hide(detail, "Image31"),
                       moveTo(detail, "Text5", 3000), hide(head, "Label5"),
                       hide(head, "Label8"),         hide(head, "Image32"),
                       hide(head, "Image33"),        moveTo(head, "Label14", 3200),
                       moveTo(head, "Label12", 1300)};
    s.options = {projectIt};
    // Replaces the default keys whole: the department prints as stored and the unit as "3" without
    // the sign's blank.
    s.headerKeys = centreHeaderKeys({.properDept = false, .unitSign = false});
    // The PGDE scale has four letters, and its total counts only those.
    s.footerKeys = countKeys({{"GA", &Report_Count_A},
                              {"GB", &Report_Count_B},
                              {"GC", &Report_Count_C},
                              {"GF", &Report_Count_F}},
                             [] {
                                 return Report_Count_A + Report_Count_B + Report_Count_C +
                                        Report_Count_F;
                             });
    return s;
}

}  // namespace

const SheetSettings* sheetSettings(const QString& name)
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and callers must not delete it.
    static const std::array<SheetSettings, 8> all{
        caSheet(),          nceSheet(),        certificateSheet(),      diplomaSheet(),
        pgdeSheet(),        degreeSheet(1, 3930), degreeSheet(2, 4100), degreeSheet(3, 4100)};
    // The comparison is exact and minds case: "ca" is found, "CA" is not. The first match wins, so
    // names must stay unique.
    for (const SheetSettings& s : all)
        if (s.name == name)
            return &s;
    return nullptr;
}

QString sheetNameOfKind(int kind)
{
    static const char* const names[] = {"ca",        "ExamCollege",  "ExamVantelCer",
                                        "ExamVantel", "ExamVantel2", "ExamUniExam",
                                        "ExamUniExam2", "ExamUniExam3"};
    // Kind 1 reads entry 0 and kind 8 reads entry 7. Anything outside, such as 0 or 9, gives an
    // empty name, for which sheetSettings returns nullptr. The bound and the table have to grow
    // together.
    return kind >= 1 && kind <= 8 ? QString::fromLatin1(names[kind - 1]) : QString();
}

QString sheetCaptionOfKind(int kind)
{
    // In the same order as the names above, but for display only: these texts do not work as names
    // for sheetSettings.
    static const char* const captions[] = {"CA",      "NCE",        "CERTIFICATE", "DIPLOMA",
                                           "PGDE",    "DEGREE [1]", "DEGREE [2]",  "DEGREE [3]"};
    return kind >= 1 && kind <= 8 ? QString::fromLatin1(captions[kind - 1]) : QString();
}

}  // namespace sheets
