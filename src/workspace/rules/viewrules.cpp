/*
 * Derives the result view's geometry purely from the sizes passed in, hanging side panel and
 * finder on the grid's final left edge, and pads the record caption.
 */
#include "workspace/rules/viewrules.h"

#include "platform/core/vbtext.h"

#include <algorithm>

View_Layout Result_View_Layout(double screenWidth, double screenHeight, double frameWidth, double closeHeight,
                               double finderWidth, double finderHeight, double logoLeft)
{
    View_Layout l;
    const double height = vb::Int(screenHeight * 0.8);
    constexpr double gridWidth = 10000;
    double left = (screenWidth - 9500) / 2;
    const double clear = logoLeft - Logo_Clearance - gridWidth;
    // At frameWidth + 50 the side panel touches the screen's left edge; the inner min keeps the
    // grid from moving right. With left 5250, clear 3880 and frameWidth 3000, the grid lands at
    // 3880.
    if (left > clear)
        left = std::max(clear, std::min(left, frameWidth + 50));
    l.grid = QRectF(left, 450, gridWidth, height);
    l.frame = QRectF(l.grid.left() - frameWidth - 50, 450, frameWidth, height);
    l.closeTop = height - closeHeight - 150;
    l.finder = QRectF(l.grid.left() + l.grid.width() + 10, l.grid.top() + l.grid.height() - finderHeight, finderWidth,
                      finderHeight);
    return l;
}

int Page_Step(bool smallFont) { return smallFont ? 19 : 17; }

QString Pad_Record_No(double n)
{
    QString prefix;
    // Str itself puts a sign blank before 5, so two more make four characters.
    if (n > -9 && n < 10)
        prefix = QStringLiteral("  ");
    else if (n >= 10 && n <= 99)
        prefix = QStringLiteral(" ");
    return prefix + vb::Str(n);
}
