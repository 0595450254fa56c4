/*
 * Builds the bar from actions kept in a list in the order of adding, where an item's number is its
 * list position plus one.
 */
#include "platform/ui/numberedtoolbar.h"

#include <QAction>

NumberedToolBar::NumberedToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
}

QAction* NumberedToolBar::addItem(Kind kind, const QIcon& icon, const QString& tip, const QString& name)
{
    QAction* a = nullptr;
    // Read before the append, so the first item gets 1. Separators and placeholders use up numbers
    // too: button, separator, button gives 1, 2, 3.
    const int number = int(m_items.size()) + 1;
    switch (kind) {
    case Kind::Separator:
        a = addSeparator();
        break;
    case Kind::Button:
        a = addAction(icon, QString());
        a->setToolTip(tip);
        a->setStatusTip(QString());
        break;
    case Kind::Placeholder:
        a = addAction(QString());
        a->setToolTip(QString());
        break;
    }
    a->setObjectName(name);
    a->setData(number);
    // The number is captured by value, so each action keeps reporting its own.
    connect(a, &QAction::triggered, this, [this, number] { emit buttonClicked(number); });
    m_items << a;
    return a;
}

QAction* NumberedToolBar::item(int n) const
{
    return n >= 1 && n <= m_items.size() ? m_items.at(n - 1) : nullptr;
}

QString NumberedToolBar::itemName(int n) const
{
    QAction* a = item(n);
    return a ? a->objectName() : QString();
}
