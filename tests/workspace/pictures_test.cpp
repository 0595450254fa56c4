// The pictures drawn off the main thread, as images, come out as those drawn on a pixmap:
// the window shows one or the other depending on how its first frame was reached.

#include "workspace/pictures.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(Pictures, TheBackgroundDrawnAheadIsTheOneDrawnInPlace)
{
    for (const QSize size : {QSize(800, 713), QSize(1366, 640), QSize(37, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        QPixmap inPlace(size);
        {
            QPainter painter(&inPlace);
            pictures::paintMainBackground(painter, QRect(QPoint(0, 0), size));
        }
        const QPixmap ahead = QPixmap::fromImage(pictures::mainBackgroundImage(size, 1.0, pictures::pixmapFormats()));
        EXPECT_EQ(ahead.toImage(), inPlace.toImage());
    }
}

}  // namespace
