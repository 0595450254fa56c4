#pragma once
// A status bar made of numbered text panels (1 to n) with one back colour for the whole bar,
// as the windows' code addresses them: Panels(i).Text, Panels(i).Width, BackColor.
// Panel widths are in pixels.

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

class PanelStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit PanelStatusBar(int panels, QWidget* parent = nullptr);

    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int n) const;
    void setPanelText(int n, const QString& text);
    int panelWidth(int n) const;
    void setPanelWidth(int n, int px);
    QLabel* panel(int n) const;

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& c);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& c);

private:
    void applyColours();
    QList<QLabel*> m_panels;
    QColor m_back = QColor(0, 64, 64);
    QColor m_fore = Qt::white;
};
