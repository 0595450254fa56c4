// The names, keys and numbers of each result sheet, over the one pipeline of sheetframe.cpp.

#include "platform/core/vbtext.h"
#include "reports/engine/sheetframe.h"
#include "workspace/rules/mainmodule.h"

#include <array>

namespace sheets {

namespace {

using S = SheetStep;

// The total is the sum of the six grade counters as they stand at the moment of the call, so a
// candidate counted under none of A to F is missing from it.
double candidates()
{
    return Grade_Count_A + Grade_Count_B + Grade_Count_C + Grade_Count_D + Grade_Count_E +
           Grade_Count_F;
}

// "Key: value": the key kept, one blank, then the value as stored.
CaptionKey appended(const QString& key, std::function<QString()> value)
{
    // The key and the function are captured by copy, and the value is fetched only when the
    // caption's text is asked for. That delay matters because sheetSettings builds its table once
    // and keeps it: a value read here directly would freeze the first course's data into later
    // sheets.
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
    if (withLevel)
        keys.push_back(appended(QStringLiteral("Level:"), [] { return Course_Level; }));
    // The unit goes through QString::number, which puts no blank before a positive number, so a
    // unit of 3 gives "unit: 3" with one blank, unlike the candidate count below.
    keys.push_back(appended(unitKey, [] { return QString::number(Course_Unit); }));
    // The count with its sign blank: two blanks stand between the key and the digits.
    keys.push_back(appended(QStringLiteral("No of Cand:"), [] { return vb::Str(candidates()); }));
    return keys;
}

// The name and kind must agree with sheetNameOfKind, since a window asked for by kind is looked up
// through that name: kind 1 gives "ca", which finds these settings.
SheetSettings caSheet()
{
    SheetSettings s;
    s.name = QStringLiteral("ca");
    s.kind = 1;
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
    s.steps = {S::GradesOnly,     S::ProgrammeOptions, S::HideWindow,     S::LockMainWindow,
               S::ReloadOnce,     S::HeaderCaptions,   S::GradeSummary,   S::ExaminerName,
               S::RowHeight,      S::RulesAndCentring, S::SignatureBlock, S::PageNumbers,
               S::CollapseFooter};
    s.scoreBoxes = {QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text5")};

    // TP / IT: no exam and CA columns; the registration number takes their room.
    ProgrammeOption tpIt;
    // The choice is a function, so NCE_TP_IT is read when the option is tested and not when the
    // settings are built.
    tpIt.chosen = [] { return NCE_TP_IT == 1; };
    const auto hide = [](SectionKind sec, const char* name) {
        return ControlEdit{sec, QString::fromLatin1(name), ControlEdit::Hide, 0, {}};
    };
    const auto move = [](SectionKind sec, const char* name, int left) {
        return ControlEdit{sec, QString::fromLatin1(name), ControlEdit::MoveTo, left, {}};
    };
    const SectionKind head = SectionKind::PageHeader, detail = SectionKind::Detail;
    // Label24 and Label51 in the page header and Text4 in the detail band move to the same left
    // position, 2000, so the heading stays above its column. Change the three together, and hide a
    // column's heading along with its text box.
    tpIt.edits = {hide(head, "Label25"),       hide(head, "Label26"),   hide(head, "Label47"),
                  hide(head, "Label48"),       hide(head, "Image4"),    hide(head, "Image14"),
                  move(head, "Label24", 2000), move(head, "Label51", 2000),
                  hide(detail, "Text2"),       hide(detail, "Text5"),   hide(detail, "Image15"),
                  hide(detail, "Image23"),     move(detail, "Text4", 2000)};
    s.options = {tpIt};

    s.headerKeys = courseKeys(true, QStringLiteral("Unit:"));
    s.headerSize = CaptionSizeRule{QStringLiteral("Title:"), [] { return Course_Title; }, 35, 11};

    // "A: 3(12%)": the key, the count with its sign blank, the share.
    const std::array<std::pair<const char*, double*>, 6> grades{{{"A:", &Grade_Count_A},
                                                                 {"B:", &Grade_Count_B},
                                                                 {"C:", &Grade_Count_C},
                                                                 {"D:", &Grade_Count_D},
                                                                 {"E:", &Grade_Count_E},
                                                                 {"F:", &Grade_Count_F}}};
    // The lambda copies the pointer to the counter and not its value, so the count and its share
    // are read when the footer is filled. The pointers lead to shared variables, so they outlive
    // this local array.
    for (const auto& [key, count] : grades) {
        const QString k = QString::fromLatin1(key);
        s.footerKeys.push_back(
            {k, [k, count] { return k + vb::Str(*count) + Grade_Share_Text(*count); }});
    }
    return s;
}

}  // namespace

const SheetSettings* sheetSettings(const QString& name)
{
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the returned pointer. Names are compared with their case: "CA" does not find "ca" and gives
    // nullptr.
    static const std::array<SheetSettings, 2> all{caSheet(), nceSheet()};
    for (const SheetSettings& s : all)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Kinds count from 1 and the array from 0, so kind 2 reads names[1], "ExamCollege". A kind outside
// 1 to 8, such as 0 or 9, gives an empty string. The bound 8 is written out and must follow the
// length of the array.
QString sheetNameOfKind(int kind)
{
    static const char* const names[] = {"ca",        "ExamCollege",  "ExamVantelCer",
                                        "ExamVantel", "ExamVantel2", "ExamUniExam",
                                        "ExamUniExam2", "ExamUniExam3"};
    return kind >= 1 && kind <= 8 ? QString::fromLatin1(names[kind - 1]) : QString();
}

// These captions stand in the same order as the names in sheetNameOfKind: kind 6 is "DEGREE [1]"
// here and "ExamUniExam" there. An entry added or moved in one list needs the same change in the
// other.
QString sheetCaptionOfKind(int kind)
{
    static const char* const captions[] = {"CA",      "NCE",        "CERTIFICATE", "DIPLOMA",
                                           "PGDE",    "DEGREE [1]", "DEGREE [2]",  "DEGREE [3]"};
    return kind >= 1 && kind <= 8 ? QString::fromLatin1(captions[kind - 1]) : QString();
}

}  // namespace sheets
