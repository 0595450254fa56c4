#pragma once
// DuplicateDB: makes a second result file from the open result, under its course code with
// "." or "_" added, in the file's name and in the copy's header. The open result stays open,
// released and with its view hidden until the user shows it again.

#include "platform/ui/formbase.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

class DuplicateDB : public Form<DuplicateDB> {
    Q_OBJECT
public:
    DuplicateDB();

    QLabel* OsenXPForm1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* NCD = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* C1[3] = {};  // 1 ".", 2 "_"
    QPushButton* creater = nullptr;
    QPushButton* cancel = nullptr;
    QTimer* Timer1 = nullptr;

    // Set by the option clicked last.
    QString Plain_Code;
    int Suffix_Index = 0;

    void Form_Load() override;
    void C1_Click(int index);
    void creater_Click();
    void cancel_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
};
