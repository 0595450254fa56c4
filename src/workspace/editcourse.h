#pragma once
// EditCourse: corrects the course header of the open result. It checks the edited values,
// gives the file the name the new code and session call for, moves it into the new session's
// folder when it lies under the result folder, and rewrites the header rows.

#include "platform/ui/formbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class EditCourse : public Form<EditCourse> {
    Q_OBJECT
public:
    EditCourse();

    QLabel* OsenXPForm1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* ccode = nullptr;
    QLineEdit* ctitle = nullptr;
    QLineEdit* cunit = nullptr;
    QLineEdit* Level = nullptr;
    QLineEdit* Dept = nullptr;
    QComboBox* Cmbyear = nullptr;
    QRadioButton* SEM[3] = {};          // 1 "1st", 2 "2nd"
    QLineEdit* LectName = nullptr;
    QLineEdit* LectPhone = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* cancel = nullptr;
    QWidget* StatusBar = nullptr;
    QTimer* Timer1 = nullptr;

    // The session the result had when the window was shown.
    QString Shown_Session;

    void Form_Activate() override;
    void Form_Unload() override;
    void ccode_LostFocus();
    void edit_Click();
    void cancel_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a refusal and puts the focus in the field it concerns.
    void refuse(const QString& prompt, const QString& title, QWidget* focus);
    bool m_filled = false;
};
