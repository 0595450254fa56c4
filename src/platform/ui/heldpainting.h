#pragma once
// Holds a widget's painting while it lives: the widget is painted once, as it stands when the
// hold ends, instead of at each step between. Holds inside a hold leave it to the outer one.

#include <QPointer>
#include <QWidget>

class Held_Painting {
public:
    explicit Held_Painting(QWidget* w) : m_w(w), m_held(w && w->updatesEnabled())
    {
        if (m_held)
            w->setUpdatesEnabled(false);
    }
    ~Held_Painting()
    {
        if (m_held && m_w)
            m_w->setUpdatesEnabled(true);
    }
    Held_Painting(const Held_Painting&) = delete;
    Held_Painting& operator=(const Held_Painting&) = delete;

private:
    QPointer<QWidget> m_w;
    bool m_held;
};
