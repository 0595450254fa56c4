// Commands of the side panel whose work arrives with the row and bulk editing; until then
// their buttons stand in the panel and do nothing.

#include "workspace/student.h"

void Student::Add_empty_Click() {}
void Student::UnEmpty_Click() {}
void Student::ClearColumn_Click() {}
