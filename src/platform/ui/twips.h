#pragma once
// Positions and sizes of the program's windows are written in twips (1/1440 inch), as the
// screens were designed. These helpers turn them into pixels of the screen the program runs
// on and back: pixels = twips x logical dpi / 1440.

#include <QRect>

class QWidget;

namespace twips {

double dpiX();
double dpiY();

int toPxX(double tw);
int toPxY(double tw);
double fromPxX(int px);
double fromPxY(int px);

// The primary screen's size in twips (what the layouts call the screen width and height).
double screenWidth();
double screenHeight();

// A widget's position and size in twips, relative to its parent (or the screen for a window).
double left(const QWidget* w);
double top(const QWidget* w);
double width(const QWidget* w);
double height(const QWidget* w);

void setLeft(QWidget* w, double tw);
void setTop(QWidget* w, double tw);
void setWidth(QWidget* w, double tw);
void setHeight(QWidget* w, double tw);
void move(QWidget* w, double leftTw, double topTw);
void setGeometry(QWidget* w, double leftTw, double topTw, double widthTw, double heightTw);
QRect rect(double leftTw, double topTw, double widthTw, double heightTw);

}  // namespace twips
