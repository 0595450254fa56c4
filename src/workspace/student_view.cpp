// The result view: the grid, its side panel and the Quick Finder.

#include "workspace/student.h"

void Student::display_Result() {}

void Student::Displayre_Click() { display_Result(); }

void Student::Display() {}

void Student::Display2() {}
