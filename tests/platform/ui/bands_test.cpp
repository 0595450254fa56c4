// A tall area painted band by band: the bands must cover every row of it once, top to bottom,
// none taller than a band, or the picture gets a seam, a missing row or a row drawn twice.

#include "platform/ui/bands.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(Bands, CoverEveryRowOnceFromTheTop)
{
    const QRect areas[] = {
        {0, 0, 90, 1},                    // one row
        {0, 0, 90, bands::kHeight},       // exactly one band
        {0, 0, 90, bands::kHeight + 1},   // a band and a row
        {5, 37, 800, 713},                // a repainted part away from the corner
        {0, 0, 1366, 3 * bands::kHeight}, // whole bands only
    };
    for (const QRect& area : areas) {
        SCOPED_TRACE(testing::Message() << area.x() << "," << area.y() << " " << area.width() << "x" << area.height());
        QList<QRect> seen;
        bands::forEach(area, [&](const QRect& band) { seen << band; });
        ASSERT_FALSE(seen.isEmpty());
        int next = area.top();
        for (const QRect& band : seen) {
            EXPECT_EQ(band.left(), area.left());
            EXPECT_EQ(band.width(), area.width());
            EXPECT_EQ(band.top(), next);
            EXPECT_GE(band.height(), 1);
            EXPECT_LE(band.height(), bands::kHeight);
            next = band.bottom() + 1;
        }
        EXPECT_EQ(next, area.bottom() + 1);
    }
    int calls = 0;
    bands::forEach(QRect(), [&](const QRect&) { ++calls; });
    EXPECT_EQ(calls, 0) << "an empty area has no band";
}

}  // namespace
