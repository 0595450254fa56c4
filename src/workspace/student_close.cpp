// Closing the open result.

#include "workspace/student.h"

void Student::CloseRst_Click() {}

void Student::Close_Result_Click() {}
