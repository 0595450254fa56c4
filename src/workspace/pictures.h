#pragma once
// The program's own pictures, drawn at the size they are shown at: the college crest used as
// the logo, the banner under it, the small sliding picture, the waiting picture, the tool
// bar's icons and the windows' backgrounds.

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <future>

class QPainter;
class QRect;

namespace pictures {

QPixmap logo(const QSize& size);
QPixmap banner(const QSize& size);
QPixmap versionStrip(const QSize& size);
// The same pictures as images, which may be drawn outside the main thread.
QImage logoImage(const QSize& size);
QImage bannerImage(const QSize& size);
QImage versionStripImage(const QSize& size);

// The pictures the main window shows from its first frame: drawn on a helper thread while
// the window is built.
struct Main_Pictures {
    QImage logo, banner, versionStrip;
};
class Main_Pictures_Drawing {
public:
    // Starts drawing them at these sizes.
    Main_Pictures_Drawing(const QSize& logo, const QSize& banner, const QSize& strip);
    // Waits until they are drawn; once only.
    Main_Pictures get();

private:
    std::future<QImage> m_logo, m_banner, m_versionStrip;
};
QPixmap updating(const QSize& size);

// The icon of a command, by the number of its tool bar item (1, 3, 5 ... 17).
QIcon toolIcon(int item);

// Window backgrounds.
void paintMainBackground(QPainter& p, const QRect& area);
void paintAboutBackground(QPainter& p, const QRect& area);

}  // namespace pictures
