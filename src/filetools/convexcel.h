#pragma once
// The spreadsheet export of the open result, run by the main window's "Export Zararo Data To
// Excel": the result is recalculated, then written to a workbook in EXL_OUT on the desktop
// while a banner stands in for the result view.

class Student;

void Export_Result_To_Excel(Student& main);
