// Recalculating, checking and grading the open result.

#include "workspace/student.h"

void Student::Update_Result_Click() {}
