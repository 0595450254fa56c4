#pragma once
// How the file tools take the open result from the main window and give it back.

namespace filetools {

// Binds the main window's data control to every row of the open result, in the view's order
// (student_no, then sn), whatever it held before: the scratch database after a release, or
// only the invalid rows after a recalculation that found some. False when the file cannot be
// read.
bool bindOpenResult();

// Shows the result view with the open result's rows, taken back first from wherever a
// release left the data control (Student::holdOpenResult).
void showResultView();

// Hides the result view when it is shown; the data control keeps what it holds.
void hideResultView();

}  // namespace filetools
