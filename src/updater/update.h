#pragma once
// Update: Veltrin's one window. At its first activation it puts the new build of Zararo into
// the installation folders and says in Label1 what happened to each; a click on the Ok
// picture ends the program, and so does the close box.
//
// Veltrin is a program of its own: its window stands on Qt alone, not on Zararo's windows.

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

class Update : public QWidget {
    Q_OBJECT
public:
    Update();

    QLabel* Caption = nullptr;       // the window's own caption, by which it cannot be moved
    QToolButton* CloseBox = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;        // the Ok picture

    // The new build this run installs: Zararo.ex_ beside Veltrin's own executable.
    QString New_Build;
    // Set once the update has run; it runs at the first activation only.
    bool Activated = false;

    void Form_Activate();
    void Image1_Click();
    // Puts the outcome lines in Label1, which grows a line at a time into the room above the
    // Ok picture.
    void showOutcome(const QString& text);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place(QWidget* w, double left, double top, double width, double height) const;
    QWidget* m_client = nullptr;
};
