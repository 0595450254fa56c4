#pragma once
// CVT: rewrites the open result as a new database file in its place, keeping its header and
// the scores of every row, behind an access code that is asked once per computer.

#include "platform/ui/formbase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class CVT : public Form<CVT> {
    Q_OBJECT
public:
    CVT();

    QLabel* OsenXPForm1 = nullptr;
    QPushButton* ConvertDB = nullptr;
    QPushButton* ExitAddscore = nullptr;
    QLineEdit* Waitng = nullptr;
    QTimer* Timer1 = nullptr;

    void Form_Activate() override;
    void ConvertDB_Click();
    void ExitAddscore_Click();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The two toggles of the main window's view that bind its data control to the file afresh.
    void reloadMainView();
    // Puts the result at path back on the main window after a conversion or a failed one.
    void showResult(const QString& path);
    bool m_gatePassed = false;
};
