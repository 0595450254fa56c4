#pragma once
// A result as the report preparation leaves it for the degree and centre sheets: R_data rows
// (every column of the table) regraded in the scheme of the report kind, and the report
// counts to match. The course header comes from sheet_course.h.

#include "reporting/rules/reportgrading.h"
#include "reports/engine/rowsource.h"
#include "workspace/rules/mainmodule.h"

#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

namespace rdatacourse {

// The columns of R_data, in table order.
inline QStringList columns()
{
    return {"sn", "student_no", "ca1", "ca2", "ca3", "ca", "exam", "total", "grade", "un", "A",
            "BB", "B", "CC", "C", "D", "E", "F", "GP", "GPA", "remarks", "rid"};
}

inline QString studentNo(int sn) { return QStringLiteral("KCE/2024/%1").arg(1000 + sn); }

// The CA part of a total; the exam holds the rest. Distinct from the total and from each other
// for every total used, so a test can tell the columns apart.
inline double caOf(double total) { return std::floor(total * 0.3); }

// One row per total, prepared as the chooser prepares kind `kind` (the degree sheets as kind 6
// with their format), counted into Report_Count_A .. Report_Count_F from 0.
inline std::shared_ptr<sheets::RowTable> rows(int kind, const std::vector<double>& totals)
{
    const int format = kind >= 6 ? kind - 5 : 0;
    const int preparedAs = kind >= 6 ? 6 : kind;
    auto t = std::make_shared<sheets::RowTable>(columns(), QList<QVariantList>{});
    Clear_Report_Counts();
    int sn = 0;
    for (const double total : totals) {
        ++sn;
        Report_Source_Row source;
        source.total = total;
        source.grade = QStringLiteral("B");
        source.remarks = QStringLiteral("Pass");
        source.GP = 4;
        const Report_Row r = Regrade_Report_Row(preparedAs, format, source, Course_Unit);
        Count_Report_Row(r);
        const double ca = caOf(total);
        QVariantList row{double(sn), studentNo(sn), ca - 2 * std::floor(ca / 3),
                         std::floor(ca / 3), std::floor(ca / 3), ca, total - ca, total, r.grade,
                         r.un};
        for (const QString& letter : r.letters)
            row << letter;
        row << r.GP << r.GPA << r.remarks << double(sn);
        t->addRow(row);
    }
    return t;
}

}  // namespace rdatacourse
