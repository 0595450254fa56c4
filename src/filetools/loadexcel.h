#pragma once
// LoadExcel: fills an empty open result from a workbook. Create writes the template for the
// open course into EXL_IN on the desktop; Load reads the filled-in workbook, checks every row,
// adds them all to the result in one go and recalculates it.

#include "platform/ui/formbase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class LoadExcel : public Form<LoadExcel> {
    Q_OBJECT
public:
    LoadExcel();

    QLabel* OsenXPForm1 = nullptr;      // the title strip
    QLabel* Label1 = nullptr;
    QLabel* LabelCreate = nullptr;
    QPushButton* create_excel_file = nullptr;
    QLineEdit* Waitng = nullptr;
    QLabel* LabelLoad = nullptr;
    QPushButton* Load_Excel_File = nullptr;
    QPushButton* cancel = nullptr;
    QWidget* OsenXPStatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Worked out for the course open when the window loads.
    QString Desktop_Folder;
    QString Import_Book_Name;
    QString Import_Book_Path;

    void Form_Load() override;
    void create_excel_file_Click();
    void Load_Excel_File_Click();
    void cancel_Click();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void hideWait();
};
