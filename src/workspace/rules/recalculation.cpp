/*
 * Recalculates a result row by row, then takes its end rows off again. The walk reads a row's
 * number and scores, has Recalculate_Row work out the rest, gathers just the fields that differ
 * and stores them together before it moves on. Both functions change the shared grade counts
 * through Grade_Count, so the bands the walk returns by bookmark must be handed to the removal for
 * the counts to come out right. When a row is refused, both stop there and leave the rows already
 * stored or deleted as they are.
 */
#include "workspace/rules/recalculation.h"

#include "platform/core/recordset.h"
#include "workspace/rules/mainmodule.h"

namespace {

// Field positions are looked up by name once per walk, so that each row is read and written by
// index.
struct Columns {
    int sn, student_no, ca1, ca2, ca3, ca, exam, total, grade, GP, remarks;
    explicit Columns(const Recordset& rs)
        : sn(rs.fieldIndex(QStringLiteral("sn"))),
          student_no(rs.fieldIndex(QStringLiteral("student_no"))),
          ca1(rs.fieldIndex(QStringLiteral("ca1"))),
          ca2(rs.fieldIndex(QStringLiteral("ca2"))),
          ca3(rs.fieldIndex(QStringLiteral("ca3"))),
          ca(rs.fieldIndex(QStringLiteral("ca"))),
          exam(rs.fieldIndex(QStringLiteral("exam"))),
          total(rs.fieldIndex(QStringLiteral("total"))),
          grade(rs.fieldIndex(QStringLiteral("grade"))),
          GP(rs.fieldIndex(QStringLiteral("GP"))),
          remarks(rs.fieldIndex(QStringLiteral("remarks")))
    {
    }
};

}  // namespace

Recalc_Walk Recalculate_Rows(Recordset& rs, const QString& courseLevel, const Recalc_Hooks& hooks)
{
    Recalc_Walk walk;
    const Columns c(rs);
    QString previousNo;
    int serial = 1;
    // One pair of lists serves the whole walk and is emptied for each row. Entry i of values
    // belongs to entry i of fields, so both must grow together, as put does.
    QList<int> fields;
    QVariantList values;
    fields.reserve(rs.FieldCount());
    values.reserve(rs.FieldCount());
    Grading_Error = false;
    rs.MoveFirst();
    while (!rs.Eof()) {
        const QString storedNo = rs.value(c.student_no).toString();
        const Result_Scores scores{rs.value(c.ca1).toDouble(), rs.value(c.ca2).toDouble(),
                                   rs.value(c.ca3).toDouble(), rs.value(c.exam).toDouble()};
        const Recalculated_Row r = Recalculate_Row(storedNo, scores, courseLevel);

        // The new values are checked, set and stored in one go, and the row is announced
        // changed once: a refused value is a row that cannot be stored.
        // A value the row already holds is left alone: writing it again changes nothing in
        // the file, and a row that holds all its values already needs no store.
        fields.clear();
        values.clear();
        auto put = [&](int field, const QVariant& v) {
            fields << field;
            values << v;
        };
        // A null field never counts as equal, so it is filled even when the new value is empty.
        auto set = [&](int field, const QVariant& v) {
            const QVariant now = rs.value(field);
            if (now.isValid() && !now.isNull() && now == v)
                return;
            put(field, v);
        };
        // A number or score flagged changed differs from what the row holds already (the
        // flag compares the very value read from the row), so it is not compared again.
        if (r.student_no_changed)
            put(c.student_no, r.student_no);
        if (r.ca1_changed)
            put(c.ca1, r.ca1);
        if (r.ca2_changed)
            put(c.ca2, r.ca2);
        if (r.ca3_changed)
            put(c.ca3, r.ca3);
        if (r.exam_changed)
            put(c.exam, r.exam);
        set(c.ca, r.ca);
        set(c.total, r.total);
        set(c.grade, r.grade);
        set(c.remarks, r.remarks);
        set(c.GP, r.GP);
        set(c.sn, double(serial));
        if (r.invalid()) {
            Grading_Error = true;
            ++walk.uncounted;
        } else {
            Grade_Count(r.grading.band) += 1;
        }
        if (!rs.storeValues(fields, values)) {
            walk.stored = false;
            walk.error = rs.lastError();
            rs.CancelUpdate();
            return walk;
        }
        ++walk.rowsStored;
        if (Is_End_Row_No(r.student_no))
            walk.endRowBands.insert(rs.Bookmark(), r.invalid() ? std::nullopt : std::optional(r.grading.band));

        // Only the row just before is compared, so equal numbers are found when they stand next to
        // each other in the loaded order.
        if (Is_Duplicate_No(r.student_no, previousNo)) {
            if (walk.First_Duplicate_No.isEmpty())
                walk.First_Duplicate_No = r.student_no;
            Duplicate_Numbers += Duplicate_Entry(r.student_no);
            if (hooks.duplicate)
                hooks.duplicate(r.student_no);
        }
        // The recalculated number is kept, not the one read, so neighbours that differed only
        // before cleaning still match.
        previousNo = r.student_no;
        rs.MoveNext();
        ++serial;
        if (hooks.rowDone)
            hooks.rowDone();
    }
    return walk;
}

End_Row_Removal Remove_End_Rows(Recordset& rs, qint64 appendedBookmark,
                                const QHash<qint64, std::optional<Result_Band>>& bands,
                                const std::function<void()>& rowDone)
{
    End_Row_Removal out;
    auto remove = [&]() {
        // Read before the deletion, while the row is still current; it is the key to the row's
        // band.
        const qint64 bookmark = rs.Bookmark();
        if (!rs.Delete()) {
            out.ok = false;
            out.error = rs.lastError();
            return false;
        }
        ++out.removed;
        const auto it = bands.constFind(bookmark);
        if (it != bands.constEnd()) {
            if (*it)
                Grade_Count(**it) -= 1;
            else
                ++out.uncountedRemoved;
        }
        if (rowDone)
            rowDone();
        return true;
    };
    if (appendedBookmark != 0 && rs.rowOfBookmark(appendedBookmark) >= 0) {
        rs.setBookmark(appendedBookmark);
        if (!remove())
            return out;
    }
    const int no = rs.fieldIndex(QStringLiteral("student_no"));
    // The last row is looked up afresh after each deletion. An end row above an ordinary one
    // stays: with A, ZZZ, B, ZZZ only the final ZZZ goes, because B stops the loop.
    while (rs.RecordCount() > 0) {
        rs.MoveLast();
        if (!Is_End_Row_No(rs.value(no).toString()))
            break;
        if (!remove())
            return out;
    }
    if (rs.RecordCount() > 0)
        rs.MoveLast();
    return out;
}
