#pragma once
// A tool bar whose items are addressed by number (1 to n), as the windows' code refers to
// them. Every item is a button, a separator or an empty place; a click on a button reports
// the item's number through one signal.

#include <QIcon>
#include <QList>
#include <QToolBar>

class QAction;

class NumberedToolBar : public QToolBar {
    Q_OBJECT
public:
    enum class Kind { Button, Separator, Placeholder };

    explicit NumberedToolBar(QWidget* parent = nullptr);

    // Appends the next item (numbers follow the order of adding).
    QAction* addItem(Kind kind, const QIcon& icon = {}, const QString& tip = {},
                     const QString& name = {});
    int count() const { return int(m_items.size()); }
    // Item n (1-based); nullptr when out of range.
    QAction* item(int n) const;
    // The item's key, as the designer named it.
    QString itemName(int n) const;

signals:
    void buttonClicked(int number);

private:
    QList<QAction*> m_items;
};
