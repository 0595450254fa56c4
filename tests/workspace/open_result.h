#pragma once
// The main window shown with a result open on it, for the tests of the commands that change
// the result's rows: rows written straight into the file, then read back as the file holds
// them.

#include "workspace/student.h"

#include "platform/core/database.h"
#include "platform/core/folders.h"
#include "platform/core/recordset.h"
#include "platform/ui/datagrid.h"
#include "support/result_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_home.h"
#include "workspace/rules/mainmodule.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

struct Stored_Row {
    QString number;
    double ca1 = 0, ca2 = 0, ca3 = 0, exam = 0;
};

class OpenResultTest : public HomeTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(folders::settingsDir());
        Student::instance().show();
        Student::instance().Form_Activate();
    }
    void TearDown() override
    {
        if (Student::exists())
            Student::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Student& s() { return Student::instance(); }
    Recordset& rs() { return s().Adodc1->Recordset(); }
    QString path() const
    {
        return folders::join(folders::zararoRoot(), QStringLiteral("2024_2025/EDU1112024-2025.Rst"));
    }

    // Writes the result (sn 1, 2, 3 ... in the order given), opens it as opening it does and,
    // unless told otherwise, shows it.
    void openResult(const QList<Stored_Row>& rows, const QString& level = QStringLiteral("NCE 1"), bool show = true)
    {
        Fixture_Course c;
        c.level = level;
        ASSERT_TRUE(writeResult(path(), c));
        Database db;
        ASSERT_TRUE(db.open(path()));
        int sn = 0;
        for (const Stored_Row& r : rows)
            ASSERT_TRUE(db.exec(QStringLiteral("insert into Result_data (sn, student_no, ca1, ca2, ca3, exam) "
                                               "values (?, ?, ?, ?, ?, ?)"),
                                {++sn, r.number, r.ca1, r.ca2, r.ca3, r.exam}))
                << db.lastError().toStdString();
        Result_Path = path();
        Course_Code = c.code;
        Course_Unit = c.unit;
        Course_Level = level;
        if (show)
            s().display_Result();
    }

    // Runs a statement on the file on a connection of its own (a trigger that refuses rows...).
    void onFile(const QString& sql)
    {
        Database db;
        ASSERT_TRUE(db.open(path()));
        ASSERT_TRUE(db.exec(sql)) << db.lastError().toStdString();
    }

    // The columns asked for, one text per row in the order of student_no and sn:
    // "sn|student_no|..." with numbers as the file holds them; of this result unless another
    // file is named.
    QStringList stored(const QString& columns = QStringLiteral("sn, student_no, ca, exam, total, grade, GP, remarks"),
                       const QString& file = {})
    {
        Database db;
        Database::Rows rows;
        if (!db.open(file.isEmpty() ? path() : file) ||
            !db.query(QStringLiteral("select %1 from Result_data order by student_no, sn").arg(columns), {}, &rows))
            return {QStringLiteral("<unreadable>")};
        QStringList out;
        for (const QVariantList& r : std::as_const(rows.rows)) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // Every row and column, to tell whether a failed command changed anything at all.
    QStringList wholeFile() { return stored(QStringLiteral("*")); }

    // The numbers the grid shows, top to bottom.
    QStringList shownNumbers()
    {
        QStringList out;
        QAbstractItemModel* m = s().DataGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }
    QStringList selectedNumbers()
    {
        QStringList out;
        SelectedRows& sel = s().DataGrid1->SelBookmarks();
        for (int i = 0; i < sel.Count(); ++i)
            out << rs().valueAt(rs().rowOfBookmark(sel.Item(i)), 1).toString();
        return out;
    }
    QStringList counts()
    {
        return {s().TA->text(), s().TB->text(), s().TC->text(), s().TD->text(), s().TE->text(), s().TF->text(),
                s().Nstud->text()};
    }

    ScriptedHost host;
};
