#pragma once
// CopyDataBase: copies the open result file into a folder of the user's choice, on any drive,
// and deletes result files in the folder it shows (not in the result folder itself, nor the
// open result).

#include "platform/ui/formbase.h"

class DirListBox;
class DriveListBox;
class FileChooser;
class FileListBox;
class ListBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class CopyDataBase : public Form<CopyDataBase> {
    Q_OBJECT
public:
    CopyDataBase();

    // --- Controls --------------------------------------------------------------------------------
    QLabel* OsenXPForm1 = nullptr;      // the title bar
    QLabel* Label1 = nullptr;           // "From"
    QLineEdit* RDS = nullptr;           // the open result's path
    QLabel* RDD = nullptr;              // "Destination: " and the folder shown
    FileChooser* Chooser = nullptr;     // holds Drive1, Dir1 and the file list
    DriveListBox* Drive1 = nullptr;
    QPushButton* AddScore = nullptr;    // re-reads the drives
    DirListBox* Dir1 = nullptr;
    FileListBox* File1 = nullptr;       // the file list: its folder, names and selection
    ListBox* Lst3 = nullptr;            // where the file list's names are shown and picked
    QPushButton* Del = nullptr;
    QPushButton* COPPY = nullptr;
    QPushButton* cancel = nullptr;
    QLineEdit* Waitng = nullptr;
    QWidget* OsenXPStatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The file name of the open result: what follows the last "/" of Result_Path.
    QString DB_File() const;

    // --- Handlers --------------------------------------------------------------------------------
    void Form_Activate() override;
    void COPPY_Click();
    void Del_Click();
    void File1_Click();
    void AddScore_Click();
    void cancel_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showWaiting(double topShare);
    void showDestination();
    // False, after saying so and starting the lists afresh, when the folder shown is no longer
    // the one that was chosen (the medium was taken out, or the folder replaced meanwhile).
    bool destinationStillThere();
    void Drive_Error(const QString& drive);

    // The identity of the file list's folder when it was chosen.
    QString m_chosenFolderId;
};
