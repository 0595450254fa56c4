#pragma once
// Builders for the plain controls the windows are laid out with, placed in twips as the
// screens were designed.

#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace controls {

// A bold font of the given family; metric-compatible stand-ins keep the designed sizes where
// the named font is missing.
QFont boldFont(double points, const QString& family = QStringLiteral("MS Sans Serif"));

// The font of the title strip on the new-result and course windows.
QFont titleFont();

// The blue gradient strip across the top of a frameless tool window ("OsenXPForm1"),
// width x height twips at the window's top left corner.
QLabel* titleStrip(QWidget* parent, const QString& text, const QFont& font, double width, double height);

// The pale status bar without panels along the bottom of a tool window ("OsenXPStatusBar1").
QWidget* statusStrip(QWidget* parent, double top, double width, double height);

// A label showing text as it is (never as markup).
QLabel* caption(QWidget* parent, const QString& text, double left, double top, double width, double height);

// The background of the file and course tool windows: a gentle top-to-bottom gradient.
void paintToolBackground(QWidget* window);

QPushButton* button(QWidget* parent, const QString& text, const char* name, double left, double top, double width,
                    double height);

}  // namespace controls
