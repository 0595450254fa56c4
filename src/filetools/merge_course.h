#pragma once
// Merge_Course: copies the student numbers and scores of another result of the same course,
// session and unit into the open result. The user picks the other file from a folder's list
// (oldest session first), compares its header with the open result's, confirms, and every
// row of the other result overwrites, or adds, the row of its number; the open result is
// then recalculated.

#include "platform/ui/formbase.h"

class DirListBox;
class DriveListBox;
class FileChooser;
class FileListBox;
class ListBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Merge_Course : public Form<Merge_Course> {
    Q_OBJECT
public:
    Merge_Course();

    // --- Controls --------------------------------------------------------------------------------
    QLabel* OsenXPForm1 = nullptr;      // the title bar
    QPushButton* Desktop = nullptr;
    QPushButton* DafaultDir = nullptr;
    FileChooser* Chooser = nullptr;     // holds Drive1, Dir1, File1 and Lst3
    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    ListBox* Lst3 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label11 = nullptr;
    QGroupBox* Frame1 = nullptr;        // "Merge: " the picked file
    QLineEdit* Tc = nullptr;
    QLineEdit* Ts = nullptr;
    QLineEdit* Td = nullptr;
    QLineEdit* Tt = nullptr;
    QLineEdit* NST = nullptr;
    QLineEdit* Un = nullptr;
    QGroupBox* Frame2 = nullptr;        // "With: " the open result
    QLineEdit* Tcode = nullptr;
    QLineEdit* Tsession = nullptr;
    QLineEdit* Tdept = nullptr;
    QLineEdit* TTitle = nullptr;
    QLineEdit* TNOS = nullptr;
    QLineEdit* Tunit = nullptr;
    QPushButton* LoadFile = nullptr;
    QPushButton* cancel = nullptr;
    QGroupBox* Frame3 = nullptr;        // " Merging ": the progress of a merge
    QFrame* FrameLoad1 = nullptr;
    QFrame* FrameLoad2 = nullptr;
    QWidget* OsenXPStatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // --- Handlers --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void List_Result_Files();
    void File1_Click();
    void Desktop_Click();
    void DafaultDir_Click();
    void LoadFile_Click();
    void cancel_Click();

    // The picked file: the file list's folder, "/" and the picked name.
    QString Other_Result_Path() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void clearPreview();
    void failPreview(const QString& path);
    // Writes the other result's rows into the open result, all or none; false with the reason.
    bool mergeRows(const QString& other, QString* error);
    void setProgress(qsizetype done, qsizetype all);
};
