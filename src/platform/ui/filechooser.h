#pragma once
// The drive, folder and file chooser of the windows that pick a file: a drive list, a folder
// list, a hidden file list and the visible list of the folder's files. The windows own the
// placement, the order of the visible list and the reactions to its signals; the chooser
// keeps the lists in step with each other.

#include "platform/ui/filelists.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

struct FileChooserOptions {
    // Puts the folder's file names in the order the visible list shows them; without one the
    // list keeps the file list's own order (by name).
    std::function<QStringList(const QStringList& names)> order;
    // A folder that a single click in the folder list enters as well as shows; none when empty.
    QString enterOnClick;
    // Reports a drive that cannot be read, in place of the chooser's own message. The folder
    // and file lists have stayed where they were; the drive list still shows the chosen drive.
    std::function<void(const QString& drive)> driveError;
    // Most names the visible list shows; 0 lists every file.
    int nameLimit = 0;
    QString pattern = QStringLiteral("*.Rst");
};

class FileChooser : public QObject {
    Q_OBJECT
public:
    // The four lists are made as children of parent; the window places them.
    FileChooser(QWidget* parent, const FileChooserOptions& options = {});

    DriveListBox* Drive1;
    DirListBox* Dir1;
    FileListBox* File1;
    ListBox* Lst3;

    const FileChooserOptions& options() const { return m_options; }

    // Points the folder and file lists at folder and shows its drive, without building the
    // visible list. False (and a message) when the folder cannot be listed.
    bool start(const QString& folder);
    // Moves the folder list to folder (the file list follows) and shows its drive. False
    // (and a message) when the folder cannot be listed; the lists then stay where they were.
    bool goTo(const QString& folder);
    // Reads the file list again and rebuilds the visible list in session order.
    void fillList();
    // Selects the visible entry of exactly that name and previews it, as a user's click does.
    bool selectName(const QString& name);

    // The folder of the file list followed by "/" and the selected name (only the folder
    // and "/" when no file is selected).
    QString chosenFilePath() const;
    // The file list's folder.
    QString folder() const { return File1->Path(); }

    // The text shown when a folder cannot be listed.
    static QString unreadableFolderMessage(const QString& folder);
    static QString driveErrorMessage(const QString& drive);

signals:
    // The visible list was rebuilt (nothing is selected in it).
    void listFilled();
    // The folder list moved or another drive was chosen: nothing is selected any more.
    void folderMoved();
    // A file was selected (by a click, the arrow keys or selectName).
    void fileClicked();
    // Enter was pressed in the visible list.
    void listEnter();

private:
    void Drive1_Change();
    void Dir1_Click();
    void Dir1_Change();
    void Dir1_KeyPress(int key);
    void Lst3_Click();
    bool pointFiles(const QString& folder);

    FileChooserOptions m_options;
};
