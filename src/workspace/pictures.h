#pragma once
// The program's own pictures, drawn at the size they are shown at: the college crest used as
// the logo, the banner under it, the small sliding picture, the waiting picture, the tool
// bar's icons and the windows' backgrounds.

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRect;

namespace pictures {

QPixmap logo(const QSize& size);
QPixmap banner(const QSize& size);
QPixmap versionStrip(const QSize& size);
QPixmap updating(const QSize& size);

// The icon of a command, by the number of its tool bar item (1, 3, 5 ... 17).
QIcon toolIcon(int item);

// Window backgrounds.
void paintMainBackground(QPainter& p, const QRect& area);
void paintAboutBackground(QPainter& p, const QRect& area);

}  // namespace pictures
