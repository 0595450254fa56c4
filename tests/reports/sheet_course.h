#pragma once
// A course as the report preparation leaves it for the sheets: the shared header variables,
// the grade counts and the R_data rows, generated for any number of students.

#include "reports/engine/rowsource.h"
#include "reports/engine/sheetframe.h"
#include "workspace/rules/mainmodule.h"

#include <QStringList>

#include <array>
#include <memory>

namespace sheetcourse {

inline void setCourse()
{
    Report_Code = QStringLiteral("EDU211");
    Course_Code = QStringLiteral("EDU.211");
    Course_Title = QStringLiteral("Curriculum Studies");
    Course_Unit = 3;
    Course_Session = QStringLiteral("2024/2025");
    Course_Dept = QStringLiteral("Educational Foundations");
    Course_Level = QStringLiteral("NCE II");
    Course_Semester = QStringLiteral("1st");
    Lecturer_Name = QStringLiteral("  aDAMU  bello.o  ");
    Report_Reload_Count = 0;
}

inline void setCounts(double a, double b, double c, double d, double e, double f)
{
    Grade_Count_A = a;
    Grade_Count_B = b;
    Grade_Count_C = c;
    Grade_Count_D = d;
    Grade_Count_E = e;
    Grade_Count_F = f;
}

// `n` students graded A, B, C, D, E, F in turn, the grade counts set to match. Scores are distinct per column so a test can
// tell an exam cell from a CA cell: ca1 1x, ca2 2x, ca3 3x, ca 4x, exam 5x, total 9x.
inline std::shared_ptr<sheets::RowTable> rows(int n)
{
    auto t = std::make_shared<sheets::RowTable>(
        QStringList{"sn", "student_no", "ca1", "ca2", "ca3", "ca", "exam", "total", "grade", "GP",
                    "GPA", "remarks"},
        QList<QVariantList>{});
    std::array<double, 6> counts{};
    for (int i = 1; i <= n; ++i) {
        const int k = (i - 1) % 6;
        ++counts[k];
        const int gp = 5 - k;
        t->addRow({double(i), QStringLiteral("KCE/2024/%1").arg(1000 + i, 4, 10, QChar(u'0')),
                   10 + k, 20 + k, 30 + k, 40 + k, 50 + k, 90 + k,
                   QString(QChar(u'A' + k)), QString::number(gp), QString::number(gp * 3),
                   k == 5 ? QStringLiteral("Fail") : QStringLiteral("Pass")});
    }
    setCounts(counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
    return t;
}

}  // namespace sheetcourse
