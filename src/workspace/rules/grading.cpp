/*
 * Turns the stored scores and student number of one row into whole scores, totals, a grade, a
 * remark and a point, and reads the numbers typed for column additions. The whole-row
 * Recalculate_Row cleans and checks the number, then hands the scores to the other form, which
 * grades their total through Result_Grade_Scale and the band table. Grade and report counts live
 * in shared variables: the functions here clear, expose and sum them, while raising them is left
 * to the caller. The mark and percentage functions all build on Entry_Number, so they agree on
 * what a box holds.
 */
#include "workspace/rules/grading.h"

#include "platform/core/vbtext.h"
#include "workspace/rules/mainmodule.h"
#include "workspace/rules/studentno.h"

#include <cmath>
#include <limits>

namespace {

struct Band_Row {
    Result_Band band;
    QString grade;
    QString remarks;
    double GP;
};

// Lowest first, indexed by Result_Band. Made once: every row graded shares these texts.
const Band_Row& Row_Of(Result_Band band)
{
    // The lookup goes by position, not by the band field, so the rows must stay in the order of
    // the enum, F at 0 up to A at 5. Reordering either one alone would give wrong grades.
    static const Band_Row Bands[] = {
        {Result_Band::F, QStringLiteral("F"), QStringLiteral("Fail"), 0},
        {Result_Band::E, QStringLiteral("E"), QStringLiteral("Pass"), 1},
        {Result_Band::D, QStringLiteral("D"), QStringLiteral("Pass"), 2},
        {Result_Band::C, QStringLiteral("C"), QStringLiteral("Pass"), 3},
        {Result_Band::B, QStringLiteral("B"), QStringLiteral("Pass"), 4},
        {Result_Band::A, QStringLiteral("A"), QStringLiteral("Pass"), 5},
    };
    return Bands[static_cast<int>(band)];
}

Result_Band Band_Of(double total)
{
    // The tests run from the top down and each limit belongs to its band: 45 is D, 44 is E.
    // Nothing is rounded here, so 69.5 passed in directly is B.
    if (total >= 70)
        return Result_Band::A;
    if (total >= 60)
        return Result_Band::B;
    if (total >= 50)
        return Result_Band::C;
    if (total >= 45)
        return Result_Band::D;
    if (total >= 40)
        return Result_Band::E;
    // Below 40, and a total that is no number at all, which the illegal test then marks.
    return Result_Band::F;
}

}  // namespace

QString Result_Band_Grade(Result_Band band) { return Row_Of(band).grade; }
QString Result_Band_Remark(Result_Band band) { return Row_Of(band).remarks; }
double Result_Band_GP(Result_Band band) { return Row_Of(band).GP; }

Result_Grade Result_Grade_Scale(double total)
{
    Result_Grade g;
    g.band = Band_Of(total);
    g.grade = Result_Band_Grade(g.band);
    g.remarks = Result_Band_Remark(g.band);
    g.GP = Result_Band_GP(g.band);
    // Written as a negated range so that a NaN total, for which both comparisons are false, counts
    // as illegal. Testing for below 0 or above 100 would let it through as a plain F.
    g.illegal = !(total >= 0 && total <= 100);
    // The band field keeps what matched: 105 has band A but grade "X", so a caller must look at
    // illegal before counting by band.
    if (g.illegal) {
        // A total no score sheet can give earns no point.
        g.grade = QStringLiteral("X");
        g.remarks = QStringLiteral("Ilegal");
        g.GP = 0;
    }
    return g;
}

double Round_Score(double score) { return vb::Round_Even(score); }

Recalculated_Row Recalculate_Row(const Result_Scores& stored, bool numberPasses)
{
    Recalculated_Row r;
    // Each score is rounded before the adding, not the total afterwards. Scores 12.5, 12.5, 0 and
    // 40.5 become 12, 12, 0 and 40, so ca is 24 and total 64 (B), where the raw sum is 65.5.
    r.ca1 = Round_Score(stored.ca1);
    r.ca2 = Round_Score(stored.ca2);
    r.ca3 = Round_Score(stored.ca3);
    r.exam = Round_Score(stored.exam);
    r.ca1_changed = r.ca1 != stored.ca1;
    r.ca2_changed = r.ca2 != stored.ca2;
    r.ca3_changed = r.ca3 != stored.ca3;
    r.exam_changed = r.exam != stored.exam;
    r.ca = r.ca1 + r.ca2 + r.ca3;
    r.total = r.ca + r.exam;
    r.grading = Result_Grade_Scale(r.total);
    r.grade = r.grading.grade;
    r.remarks = r.grading.remarks;
    r.GP = r.grading.GP;
    // A failing number replaces the stored grade alone, and r.grading still shows what the total
    // earned. A total of 64 then gives grade "X" with remark "Pass" and point 4.
    r.number_failed = !numberPasses;
    if (r.number_failed)
        r.grade = QStringLiteral("X");
    return r;
}

Recalculated_Row Recalculate_Row(const QString& storedNo, const Result_Scores& stored,
                                 const QString& courseLevel)
{
    const QString cleaned = Clean_Student_No(storedNo);
    // The check sees the cleaned number, so a stored number that needed cleaning is not failed for
    // what the clean-up removes.
    Recalculated_Row r = Recalculate_Row(stored, Student_No_Checks(cleaned, courseLevel));
    r.student_no = cleaned;
    r.student_no_changed = cleaned != storedNo;
    return r;
}

bool Is_End_Row_No(const QString& studentNo)
{
    // As vb::Trim(studentNo) == End_Row_No, without making the trimmed copy for every row.
    QStringView n(studentNo);
    // Strips blanks alone, unlike QStringView::trimmed, which would also drop tabs and line ends.
    // A number of nothing but blanks becomes empty and does not match.
    while (n.startsWith(u' '))
        n = n.sliced(1);
    while (n.endsWith(u' '))
        n.chop(1);
    return n == End_Row_No;
}

bool Is_Duplicate_No(const QString& studentNo, const QString& previousNo)
{
    // Just the row visited before is compared, so repeats are found when equal numbers stand next
    // to each other: A1, A1 is a duplicate, A1, B1, A1 is not.
    if (previousNo.isEmpty() || studentNo != previousNo)
        return false;
    return studentNo != QStringLiteral("XX/") && studentNo != QStringLiteral("UGG/") &&
           studentNo != Empty_Row_No && studentNo != End_Row_No;
}

QString Duplicate_Entry(const QString& studentNo) { return studentNo + QStringLiteral("   "); }

double& Grade_Count(Result_Band band)
{
    // Returns a reference, so the caller can raise the shared count in place. F leaves the switch
    // and shares the final return, which gives every path a count to refer to.
    switch (band) {
    case Result_Band::A:
        return Grade_Count_A;
    case Result_Band::B:
        return Grade_Count_B;
    case Result_Band::C:
        return Grade_Count_C;
    case Result_Band::D:
        return Grade_Count_D;
    case Result_Band::E:
        return Grade_Count_E;
    case Result_Band::F:
        break;
    }
    return Grade_Count_F;
}

void Clear_Grade_Counts()
{
    Grade_Count_A = Grade_Count_B = Grade_Count_C = Grade_Count_D = Grade_Count_E = Grade_Count_F = 0;
}

void Clear_Report_Counts()
{
    Report_Count_A = Report_Count_BB = Report_Count_B = Report_Count_CC = 0;
    Report_Count_C = Report_Count_D = Report_Count_E = Report_Count_F = 0;
    // The count of X is cleared along with the eight grade counts of the report.
    Report_Count_X = 0;
}

double Grade_Count_Total()
{
    return Grade_Count_A + Grade_Count_B + Grade_Count_C + Grade_Count_D + Grade_Count_E + Grade_Count_F;
}

QString Count_Text(double count) { return vb::Trim(vb::Str(count)); }

std::optional<QString> NCE_Session_No(const QString& storedNo)
{
    QString n = vb::Trim(storedNo);
    static const QString Current[] = {QStringLiteral("10/"), QStringLiteral("11/"), QStringLiteral("12/"),
                                      QStringLiteral("13/"), QStringLiteral("14/"), QStringLiteral("15/"),
                                      QStringLiteral("16/")};
    // This guard comes before the rules because they replace text anywhere in the number, not just
    // at its start.
    for (const QString& prefix : Current)
        if (vb::Left(n, 3) == prefix)
            return std::nullopt;
    // Four-digit years first, so that "2010/" is not half-caught by the "010/" rule.
    static const std::pair<QString, QString> Years[] = {
        {QStringLiteral("2009/"), QStringLiteral("09/")}, {QStringLiteral("2010/"), QStringLiteral("10/")},
        {QStringLiteral("2011/"), QStringLiteral("11/")}, {QStringLiteral("2012/"), QStringLiteral("12/")},
        {QStringLiteral("2013/"), QStringLiteral("13/")}, {QStringLiteral("2014/"), QStringLiteral("14/")},
        {QStringLiteral("2015/"), QStringLiteral("15/")}, {QStringLiteral("2016/"), QStringLiteral("16/")},
        {QStringLiteral("010/"), QStringLiteral("10/")},  {QStringLiteral("011/"), QStringLiteral("11/")},
        {QStringLiteral("012/"), QStringLiteral("12/")},  {QStringLiteral("013/"), QStringLiteral("13/")},
        {QStringLiteral("014/"), QStringLiteral("14/")},  {QStringLiteral("015/"), QStringLiteral("15/")},
        {QStringLiteral("016/"), QStringLiteral("16/")},
    };
    // Each rule works on the result of the one before. "2010/123" becomes "10/123" at the second
    // rule; had "010/" come first, it would have become "210/123". A number that no rule matches
    // is returned trimmed, not as nullopt.
    for (const auto& [from, to] : Years)
        n = vb::Replace(n, from, to);
    return n;
}

namespace {

// True when the number that text begins with (read as vb::Val reads it: blanks skipped
// anywhere) carries an exponent with digits, such as "1e3" or "2 D 4".
bool Has_Exponent(const QString& text)
{
    bool digits = false, point = false, sign = false;
    int i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n' ||
                                   text.at(i) == u'\r'))
            ++i;
    };
    // Walks over one leading sign, the digits and one point, and stops at the first other
    // character, which is the candidate exponent mark. In "1e3" it stops at e and the 3 behind it
    // confirms the exponent; "12 marks" stops at m and has none.
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size())
            return false;
        const QChar c = text.at(i);
        // isDigit also accepts the digits of other scripts; the limit of 128 keeps this to 0 to 9.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if ((c == u'+' || c == u'-') && !sign && !digits && !point) {
            sign = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const QChar mark = text.at(i).toUpper();
    if (!digits || (mark != u'E' && mark != u'D'))
        return false;
    ++i;
    skipBlanks();
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        ++i;
        skipBlanks();
    }
    // A mark without a digit after it is no exponent, so "1e" passes on and is read as 1.
    return i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128;
}

}  // namespace

std::optional<int> Entry_Number(const QString& text)
{
    if (Has_Exponent(text))
        return std::nullopt;
    // Int goes down, not towards zero: "7.9" gives 7 and "-2.5" gives -3. The range is tested on
    // the double, before the cast, because casting a value an int cannot hold is undefined.
    const double whole = vb::Int(vb::Val(text));
    if (!std::isfinite(whole) || whole < std::numeric_limits<qint16>::min() ||
        whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

QString Entry_Number_Text(const QString& text)
{
    const std::optional<int> n = Entry_Number(text);
    // The text produced reads back as the same number, so leaving the box again changes nothing.
    return n ? vb::Str(*n) : text;
}

bool Mark_Refused(const QString& markText)
{
    const std::optional<int> n = Entry_Number(markText);
    // The zero test sees the number already taken down: "0.9" becomes 0 and is refused, while
    // "-0.5" becomes -1 and is accepted.
    return !n || *n == 0;
}

bool Percentage_Refused(const QString& percentText) { return !Entry_Number(percentText); }

QString Illegal_Addition_Prompt(const QString& boxText)
{
    return QStringLiteral("   CAN'T ADD  ") + boxText + QStringLiteral("   ILLEGAL SCORE TO ADD   ");
}
