#pragma once
// Rules of merging another result of the same course into the open one: whether the two
// headers go together, where each row of the other result lands, and reading its rows.
// Plain functions: the merge window asks, shows and writes.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// --- The header check ------------------------------------------------------------------------

// What the check compares of each result, as the window's boxes hold it.
struct Merge_Header {
    QString code;
    QString session;
    QString unit;
};

// Two results go together when the first 6 characters of their codes (blanks removed) are
// equal, and their sessions and their units are equal with every blank removed. Exact and
// case-sensitive: EDU 121 goes with EDU121B, not with EDU 122 nor with edu 121.
bool Merge_Headers_Match(const Merge_Header& picked, const Merge_Header& open);

// The refusal's title and text when they do not.
QString Merge_Mismatch_Title();
QString Merge_Mismatch_Prompt(const Merge_Header& picked, const Merge_Header& open);

// --- The rows --------------------------------------------------------------------------------

// A row of the other result, as the merge copies it.
struct Merge_Row {
    QString number;
    QVariant ca1, ca2, ca3, exam;
};

// Reads the other result's rows in the order they are merged: by student_no, then sn (the
// order its view shows), so that of two rows with one number the lower one wins.
bool Read_Merge_Rows(const QString& path, QList<Merge_Row>* rows, QString* error = nullptr);

// Where each row of the other result lands. openNumbers are the open result's numbers in
// the order the merge searches them (its view's order, student_no then sn); a null text
// stands for a row without a number, which no search finds. Each number lands on the first
// open row that holds it, letter case aside as the file compares texts; a number the open
// result lacks gets a row added at the end, which later rows of that number land on too.
struct Merge_Plan {
    // Per row of the other result: the open row it is written to, counted from 0; from
    // openNumbers.size() on, the rows added, in the order they are added; -1 for a row
    // passed over (the recalculation's end row "ZZZ", which is no student).
    QList<int> target;
    int added = 0;
};
Merge_Plan Plan_Merge(const QStringList& openNumbers, const QStringList& otherNumbers);
