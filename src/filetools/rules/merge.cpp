/*
 * Decides whether another result may be merged into the open one and plans where its rows land.
 * The two headers are compared first, and the title and prompt word the refusal. Read_Merge_Rows
 * then fetches the other result's rows in merge order, and Plan_Merge turns the two lists of
 * numbers into target positions. Nothing here writes to a result.
 */
#include "filetools/rules/merge.h"

#include "platform/core/database.h"
#include "platform/core/vbtext.h"
#include "workspace/resultfile/resultfile.h"
#include "workspace/rules/grading.h"
#include "workspace/rules/mainmodule.h"

#include <QHash>

bool Merge_Headers_Match(const Merge_Header& picked, const Merge_Header& open)
{
    return vb::Left(Remove_Spaces(picked.code), 6) == vb::Left(Remove_Spaces(open.code), 6) &&
           Remove_Spaces(picked.session) == Remove_Spaces(open.session) &&
           Remove_Spaces(picked.unit) == Remove_Spaces(open.unit);
}

QString Merge_Mismatch_Title() { return QStringLiteral("COURSE Code OR Session OR Unit Mismatch: ").toUpper(); }

QString Merge_Mismatch_Prompt(const Merge_Header& picked, const Merge_Header& open)
{
    const QString text = QStringLiteral("You WANT TO MERGE: ") + picked.code + QStringLiteral(" (") + picked.session +
                         QStringLiteral("):") + vb::Trim(picked.unit) + QStringLiteral("  WITH:  ") + open.code +
                         QStringLiteral(" (") + open.session + QStringLiteral("):") + vb::Trim(open.unit) +
                         QStringLiteral(". The Course CODE or SESSION or UNIT appears to be Different !");
    return text.toUpper();
}

bool Read_Merge_Rows(const QString& path, QList<Merge_Row>* rows, QString* error)
{
    Database db;
    if (!Open_Result_File(path, &db, error))
        return false;
    Database::Rows read;
    // rid comes last to settle rows equal in both student_no and sn, so the order is the same at
    // each reading.
    if (!db.query(QStringLiteral("SELECT student_no, ca1, ca2, ca3, exam FROM Result_data ORDER BY student_no, sn, rid"),
                  {}, &read)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Emptied only once the query has succeeded, so a failed read leaves the caller's list as it
    // was.
    rows->clear();
    rows->reserve(read.rows.size());
    for (const QVariantList& r : std::as_const(read.rows))
        rows->append({r.at(0).toString(), r.at(1), r.at(2), r.at(3), r.at(4)});
    return true;
}

Merge_Plan Plan_Merge(const QStringList& openNumbers, const QStringList& otherNumbers)
{
    // The first row of each number, keyed as the search compares: letter case aside.
    QHash<QString, int> first;
    const auto key = [](const QString& number) { return number.toCaseFolded(); };
    // Walked from the end, so that the first row of a number is the one kept.
    for (int i = int(openNumbers.size()) - 1; i >= 0; --i) {
        if (!openNumbers.at(i).isNull())
            first.insert(key(openNumbers.at(i)), i);
    }

    Merge_Plan plan;
    // With open numbers A1, B2, a1 and other numbers a1, C3, c3 the targets are 0, 3, 3 and added
    // is 1: the first new number takes position 3, just past the three open rows, and c3 finds the
    // entry made for C3.
    plan.target.reserve(otherNumbers.size());
    for (const QString& number : otherNumbers) {
        if (Is_End_Row_No(number)) {
            plan.target << -1;
            continue;
        }
        const QString k = key(number);
        auto it = first.constFind(k);
        if (it == first.constEnd())
            it = first.insert(k, int(openNumbers.size()) + plan.added++);
        plan.target << it.value();
    }
    return plan;
}
