#pragma once
// The texts a list box shows, top to bottom.

#include <QListWidget>
#include <QStringList>

inline QStringList listTexts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
