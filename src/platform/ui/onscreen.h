#pragma once
// Keeps a window, or a panel shown inside one, on the screen: a place worked out from other
// controls (under the grid, beside the main window) can end beyond the screen's edge on a
// small screen or after the controls it follows have moved.

class QWidget;

// Moves `w` (a window, or a panel inside one) by as little as it takes to lie wholly inside
// the screen's working area, and for a panel inside its parent too. Its size is left alone:
// what is larger than the room shows its left and top edges.
void Keep_On_Screen(QWidget* w);
