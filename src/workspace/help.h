#pragma once
// Help: ten help pages chosen from a list, each shown in the same place of the window.

#include "platform/ui/formbase.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;
class QTimer;

class Help : public Form<Help> {
    Q_OBJECT
public:
    Help();

    QLabel* Caption = nullptr;        // the title strip
    QLabel* Label1 = nullptr;
    QComboBox* HelpT = nullptr;
    QPushButton* AboutClose = nullptr;
    QTimer* Timer1 = nullptr;
    // One page per topic, in the order of the list.
    QTextBrowser* Intro = nullptr;
    QTextBrowser* Workab = nullptr;
    QTextBrowser* CreateNew = nullptr;
    QTextBrowser* OpenFile = nullptr;
    QTextBrowser* Enter_Res = nullptr;
    QTextBrowser* AddScore = nullptr;
    QTextBrowser* COP = nullptr;
    QTextBrowser* Repo = nullptr;
    QTextBrowser* NUM = nullptr;
    QTextBrowser* CO_PY = nullptr;
    QFrame* Frame1 = nullptr;         // the blank cover laid over the page shown before

    // The page of the topic at list position k (0..9), nullptr outside.
    QTextBrowser* container(int k) const;

    void Form_Load() override;
    void HelpT_Click();
    void AboutClose_Click();

private:
    QTextBrowser* m_pages[10] = {};
};
