#pragma once
// Painting a tall area in bands of fewer than a hundred rows. Qt shares out a fill of about
// a hundred rows or more among helper threads, and waking them costs more than the fill
// itself: painted at the start, it held up the main window's first frame. The caller paints
// the same picture into each band, so the pixels are those of one fill; the tallest band
// that Qt fills on its own means the fewest passes.

#include <QRect>

namespace bands {

inline constexpr int kHeight = 95;

// Calls paint with each band of area, top to bottom.
template <class Paint>
void forEach(const QRect& area, Paint&& paint)
{
    for (int top = area.top(); top <= area.bottom(); top += kHeight)
        paint(QRect(area.left(), top, area.width(), qMin(kHeight, area.bottom() - top + 1)));
}

}  // namespace bands
