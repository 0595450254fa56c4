// The main window's timers: the status-bar colours, the letters circling the logo, and the
// idle timer.

#include "workspace/student.h"

#include "platform/core/vbtext.h"
#include "platform/ui/panelstatusbar.h"
#include "platform/ui/twips.h"

#include <QFrame>
#include <QLabel>

#include <cmath>

void Student::TimerStatus_Timer()
{
    Status1->setBackColor(Status_Colours[Status_Colour_Index]);
    Status_Colour_Index = Status_Colour_Index % 4 + 1;
}

void Student::Timerlogo_Timer()
{
    // The tick only moves and recolours; it handles no other events, so nothing else runs
    // in the middle of it.
    // Until the result view is made (just after the window's first frame) there is no grid.
    const bool gridHidden = !DataGrid1 || DataGrid1->isHidden();
    const double gridRight = DataGrid1 ? twips::left(DataGrid1) + twips::width(DataGrid1) - 200 : 0;
    for (int i = 1; i <= 7; ++i) {
        const bool shown = letterTopTw[i] < image1Tw.top() && (gridHidden || letterLeftTw[i] > gridRight);
        Label1[i]->setVisible(shown);
        const double theta = 360 - Degree_Factor * Letter_Angle[i];
        letterTopTw[i] = vb::Int(2200 * std::sin(theta)) + logoTw.top() + 1300;
        letterLeftTw[i] = vb::Int(2200 * std::cos(theta)) + logoTw.left() + 800;
        twips::move(Label1[i], letterLeftTw[i], letterTopTw[i]);
        Letter_Angle[i] += 1;
        if (Letter_Angle[i] > 360)
            Letter_Angle[i] = 1;
    }

    if (Logo_Tick == 0) {
        // The letters step through the colours 2, 3, 1, 2, ...
        static constexpr int kCycle[3] = {2, 3, 1};
        const QColor c = Letter_Colours[kCycle[Letter_Colour_Step]];
        Letter_Colour_Step = (Letter_Colour_Step + 1) % 3;
        for (int i = 1; i <= 7; ++i) {
            QPalette p = Label1[i]->palette();
            p.setColor(QPalette::WindowText, c);
            Label1[i]->setPalette(p);
        }
    }

    tavreloTw.moveLeft(tavreloTw.left() + Banner_Step);
    twips::setLeft(TAVRELO, tavreloTw.left());
    if (tavreloTw.left() < image1Tw.left() || tavreloTw.right() > image1Tw.right())
        Banner_Step = -Banner_Step;

    // Only whether the count is a multiple of 70 matters, so it wraps there and a run of
    // any length never overflows it.
    Logo_Tick = (Logo_Tick + 1) % 70;
}

void Student::TimerTime_Timer() {}
