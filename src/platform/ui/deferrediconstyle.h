#pragma once
// The program's style: the application's own, except that the icons of the extension
// buttons of menu bars and tool bars are made when first needed rather than when a bar is
// made. Qt reads those icons through its image plugins, and the first icon read that way
// loads every image plugin on the machine, which took a tenth of the time to the main
// window's first frame; an extension button shows only when a bar is too narrow for its
// items. The icons, once made, are the base style's own.

#include <QProxyStyle>

class Deferred_Icon_Style final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};
