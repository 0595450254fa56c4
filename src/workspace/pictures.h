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
// The formats a pixmap takes on this screen, opaque and once made transparent. Pictures
// drawn as images (which unlike pixmaps may be drawn outside the main thread) are drawn in
// them, so that they come out as drawn on a pixmap. Asked for first on the main thread.
struct Pixmap_Formats {
    QImage::Format opaque, transparent;
};
Pixmap_Formats pixmapFormats();

// The same pictures as images.
QImage logoImage(const QSize& size, const Pixmap_Formats& formats);
QImage bannerImage(const QSize& size, const Pixmap_Formats& formats);
QImage versionStripImage(const QSize& size, const Pixmap_Formats& formats);

// The pictures the main window shows from its first frame: drawn on a helper thread while
// the window is built.
struct Main_Pictures {
    QImage logo, banner, versionStrip;
};
class Main_Pictures_Drawing {
public:
    // Starts drawing them at these sizes, once `begin` is ready when it is given.
    Main_Pictures_Drawing(const QSize& logo, const QSize& banner, const QSize& strip,
                          std::shared_future<void> begin = {});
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
// The main window's background for an area of this size at this pixel ratio, as an image.
QImage mainBackgroundImage(const QSize& size, qreal ratio, const Pixmap_Formats& formats);
void paintAboutBackground(QPainter& p, const QRect& area);

}  // namespace pictures
