/*
 * Lays out a row of sunken labels and reaches them through panel(), which gives null for a number
 * out of range; the text and width calls then read as empty or 0, or do nothing. Both colour
 * setters store their value and repaint through one shared step.
 */
#include "platform/ui/panelstatusbar.h"

#include <QHBoxLayout>
#include <QLabel>

PanelStatusBar::PanelStatusBar(int panels, QWidget* parent) : QWidget(parent)
{
    // Without this the bar would not paint its own Window colour.
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < panels; ++i) {
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(1);
        l->setIndent(4);
        row->addWidget(l);
        m_panels << l;
    }
    // Takes up the spare room on the right, so the panels stay packed to the left.
    row->addStretch(1);
    applyColours();
}

QLabel* PanelStatusBar::panel(int n) const
{
    return n >= 1 && n <= m_panels.size() ? m_panels.at(n - 1) : nullptr;
}

QString PanelStatusBar::panelText(int n) const
{
    QLabel* l = panel(n);
    return l ? l->text() : QString();
}

void PanelStatusBar::setPanelText(int n, const QString& text)
{
    if (QLabel* l = panel(n))
        l->setText(text);
}

int PanelStatusBar::panelWidth(int n) const
{
    QLabel* l = panel(n);
    // setFixedWidth sets the minimum too, so this gives the width last asked for even before the
    // layout has run, and 1 for a panel never sized.
    return l ? l->minimumWidth() : 0;
}

void PanelStatusBar::setPanelWidth(int n, int px)
{
    // Zero or a negative width becomes 1 pixel.
    if (QLabel* l = panel(n))
        l->setFixedWidth(qMax(1, px));
}

void PanelStatusBar::setBackColor(const QColor& c)
{
    m_back = c;
    applyColours();
}

void PanelStatusBar::setForeColor(const QColor& c)
{
    m_fore = c;
    applyColours();
}

void PanelStatusBar::applyColours()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, m_back);
    p.setColor(QPalette::WindowText, m_fore);
    setPalette(p);
    for (QLabel* l : m_panels) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, m_fore);
        l->setPalette(lp);
    }
}
