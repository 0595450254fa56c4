#pragma once
// createnewr: starts the result of a course for a session. It collects the course header,
// checks it field by field, refuses a result that exists already, creates the file in the
// session's folder and leaves the new, empty result open and shown in the main window.

#include "platform/ui/formbase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

class createnewr : public Form<createnewr> {
    Q_OBJECT
public:
    createnewr();
    ~createnewr() override;

    QLabel* OsenXPForm1 = nullptr;      // the title strip
    QLabel* Label5 = nullptr;
    QLineEdit* ccode = nullptr;
    QLineEdit* ctitle = nullptr;
    QLineEdit* cunit = nullptr;
    QLineEdit* Level = nullptr;         // locked: shows what the level picker chose
    QToolButton* LVL = nullptr;
    QLineEdit* Dept = nullptr;
    QComboBox* Cmbyear = nullptr;
    QRadioButton* SEM[3] = {};          // 1 "1st", 2 "2nd"
    QLineEdit* LectName = nullptr;
    QLineEdit* LectPhone = nullptr;
    QToolButton* Phon_Why = nullptr;
    QPushButton* creater = nullptr;
    QPushButton* cancel = nullptr;
    QGroupBox* FrameLV = nullptr;       // the level picker
    QComboBox* ComboNCE = nullptr;
    QComboBox* ComboDEG = nullptr;
    QComboBox* ComboVAN = nullptr;
    QPushButton* LevelClose = nullptr;
    QWidget* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The level shown when the picker opened, which " Close" puts back.
    QString Saved_Level;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void ccode_LostFocus();
    void cunit_LostFocus();
    void Dept_LostFocus();
    void LectName_LostFocus();
    void Level_GotFocus();
    void Phon_Why_Click();
    void LVL_Click();
    void Combo_Click(QComboBox* list);
    void LevelClose_Click();
    void FrameLV_LostFocus();
    void creater_Click();
    void cancel_Click();

    // Creates the file at Result_Path from the fields and makes it the open result; on
    // failure says so and leaves no result open.
    void CreateDatabase();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a refusal; the focus then goes to the field it concerns (none: it stays).
    void refuse(const QString& prompt, int flags, const QString& title, QWidget* focus);
    void focusMoved(QWidget* old, QWidget* now);
    void hidePicker();
    // Passes a press on the picker's ground to the control it covers there; false (the
    // picker stays) when none is there.
    bool pressThroughPicker(const QMouseEvent* press);

    // The application's focus changes, watched while the window lives: its boxes, destroyed
    // after it, move the focus as they go.
    QMetaObject::Connection m_focusWatch;
};
