#pragma once
// OpenFile: the result-file chooser of the main window. The user browses drives and folders,
// sees the folder's result files newest session first, previews the course header of the
// selected file and opens, deletes or copies it; in its copy layout it fills the open, empty
// result with the student numbers of the chosen one.

#include "platform/ui/formbase.h"

class FileChooser;
class DriveListBox;
class DirListBox;
class FileListBox;
class ListBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class OpenFile : public Form<OpenFile> {
    Q_OBJECT
public:
    OpenFile();

    // --- Controls --------------------------------------------------------------------------------
    QLabel* OsenXPForm1 = nullptr;      // the title bar
    QPushButton* Desktop = nullptr;
    QPushButton* DafaultDir = nullptr;
    QPushButton* BackupDir = nullptr;
    FileChooser* Chooser = nullptr;     // holds Drive1, Dir1, File1 and Lst3
    DriveListBox* Drive1 = nullptr;
    DirListBox* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    ListBox* Lst3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Tc = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Tt = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Un = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Td = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Ts = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* NST = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* SZ = nullptr;
    QPushButton* Del = nullptr;
    QPushButton* OppenFile = nullptr;
    QPushButton* COPPY = nullptr;
    QPushButton* cancel = nullptr;
    QWidget* OsenXPStatusBar1 = nullptr;
    QPushButton* COP = nullptr;
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The session folder of the file previewed last, for the copy into the default folder.
    QString Picked_Folder;

    // --- Handlers --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    // The window stays built between openings; the next one starts from it as built.
    void Form_Reuse() override;

    void Desktop_Click();
    void DafaultDir_Click();
    void BackupDir_Click();
    void File1_Click();
    void Lst3_Enter();
    void OppenFile_Click();
    void Del_Click();
    void COP_Click();
    void COPPY_Click();
    void cancel_Click();

    void Fill_Session_List();
    void Set_Copy_Layout();
    bool copyLayout() const { return m_copyLayout; }

    // The selected file's path: the file list's folder, "/" and the selected name.
    QString Chosen_File_Path() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void clearPreview();
    void setActionsEnabled(bool on);
    bool previewHeader(const QString& path);
    void Upgrade_Header_Numbers(const QString& path);
    // Points the main window's data control at the scratch database, so the result file is
    // free to be copied over.
    void releaseOpenResult();
    void failCopyNumbers(const QString& prompt, const QString& title);

    bool m_copyLayout = false;
};
