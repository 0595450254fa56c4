#pragma once
// AboutProgram: whose program this is and who built it.

#include "platform/ui/formbase.h"

class PanelStatusBar;
class QLabel;
class QPushButton;
class QTimer;

class AboutProgram : public Form<AboutProgram> {
    Q_OBJECT
public:
    AboutProgram();

    QLabel* Caption = nullptr;   // the title strip
    QLabel* logo = nullptr;
    QPushButton* AboutClose = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    void Form_Unload() override;
    void AboutClose_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
};
