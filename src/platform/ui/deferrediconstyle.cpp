/*
 * Answers requests for the two tool bar extension icons with an icon whose engine holds only the
 * request: base style, pixmap number, option and widget. Painting, sizes, pixmaps and the null
 * check all pass through icon(), which puts the request to the base style once and keeps the
 * answer. Clones share one Source, so a lookup made through one copy serves the others. Other
 * standard icons go straight to QProxyStyle.
 */
#include "platform/ui/deferrediconstyle.h"

#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

// An icon that asks the style for the real one the first time it is looked at.
class Deferred_Icon_Engine final : public QIconEngine {
public:
    struct Source {
        // Guarded pointers, because the style or the widget may be destroyed before the icon is
        // first looked at; they then read as null.
        QPointer<QStyle> style;
        QStyle::StandardPixmap which;
        QPointer<QWidget> widget;
        std::optional<QStyleOption> option;  // what the icon depends on: the direction
        QIcon made;
        bool done = false;
    };
    explicit Deferred_Icon_Engine(std::shared_ptr<Source> source) : m_source(std::move(source)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    { icon().paint(painter, rect, Qt::AlignCenter, mode, state); }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    { return icon().actualSize(size, mode, state); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    { return icon().pixmap(size, 1.0, mode, state); }
    // size is the device size already: the icon scales a logical size by itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    { return icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    { return icon().availableSizes(mode, state); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("Deferred_Icon_Engine"); }
    QIconEngine* clone() const override { return new Deferred_Icon_Engine(m_source); }

private:
    const QIcon& icon()
    {
        Source& s = *m_source;
        if (!s.done) {
            // Set whether or not the style still exists, so a request that finds it gone leaves a
            // null icon and is not tried again.
            s.done = true;
            if (s.style)
                s.made = s.style->standardIcon(s.which, s.option ? &*s.option : nullptr, s.widget);
        }
        return s.made;
    }

    std::shared_ptr<Source> m_source;
};

}  // namespace

QIcon Deferred_Icon_Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        auto source = std::make_shared<Deferred_Icon_Engine::Source>();
        source->style = baseStyle();
        source->which = icon;
        source->widget = const_cast<QWidget*>(widget);
        // Copied because the caller's option need not outlive this call. Only the QStyleOption
        // part is kept, not the fields of a derived option.
        if (option)
            source->option = *option;
        return QIcon(new Deferred_Icon_Engine(std::move(source)));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
