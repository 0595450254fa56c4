// The extension buttons' icons, made when first looked at, are the base style's own.

#include "platform/ui/deferrediconstyle.h"

#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace {

// Both icons are asked for with the same arguments, one from the deferring style and one from the
// base style it wraps, and must agree in sizes and pixels.
TEST(DeferredIconStyle, GivesTheBaseStylesIconsAtEverySize)
{
    Deferred_Icon_Style style(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle* base = style.baseStyle();
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    // The folder icon stands for the icons that are not extension buttons.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DirIcon}) {
        // An icon may differ with the layout direction, so each is asked for without an option and
        // with a right-to-left one.
        const QStyleOption* const options[] = {nullptr, &rightToLeft};
        for (const QStyleOption* option : options) {
            SCOPED_TRACE(testing::Message() << "icon " << which << (option ? ", right to left" : ""));
            const QIcon deferred = style.standardIcon(which, option, nullptr);
            const QIcon own = base->standardIcon(which, option, nullptr);
            ASSERT_FALSE(deferred.isNull());
            EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
            for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(24, 24), QSize(64, 64)}) {
                EXPECT_EQ(deferred.actualSize(size), own.actualSize(size));
                // Pixmaps have no comparison of their own, so they are compared as images.
                EXPECT_EQ(deferred.pixmap(size).toImage(), own.pixmap(size).toImage());
                EXPECT_EQ(deferred.pixmap(size, QIcon::Disabled).toImage(), own.pixmap(size, QIcon::Disabled).toImage());
                // On a screen of twice the density.
                const QPixmap sharp = deferred.pixmap(size, 2.0), ownSharp = own.pixmap(size, 2.0);
                // The ratio is compared besides the pixels, since equal pixels at another ratio
                // would be drawn at another size.
                EXPECT_EQ(sharp.devicePixelRatio(), ownSharp.devicePixelRatio());
                EXPECT_EQ(sharp.toImage(), ownSharp.toImage());
            }
        }
    }
}

}  // namespace
