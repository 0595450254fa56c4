#pragma once
// The main window as the program starts it: shown, with its start-up work (the first
// activation, after the window's first frame) done.

#include "support/wait_for.h"
#include "workspace/student.h"

#include <gtest/gtest.h>

inline Student& startedMainWindow()
{
    Student& s = Student::instance();
    s.show();
    s.Form_Activate();
    EXPECT_TRUE(waitFor([&s] { return s.startUpWorkDone(); })) << "the main window's start-up work did not end";
    return s;
}
