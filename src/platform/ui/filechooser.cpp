/*
 * Control runs along the signals: a drive change moves the folder list, a folder change or click
 * points the hidden file list at that folder, and the file list's PathChange rebuilds the visible
 * list through fillList(). A choice in the visible list goes back by name into File1, whose Click
 * becomes fileClicked. After start() the visible list is still unbuilt, so the window has to call
 * fillList() itself.
 */
#include "platform/ui/filechooser.h"

#include "platform/core/folders.h"
#include "platform/core/messagehost.h"

#include <QFileInfo>
#include <QSignalBlocker>

FileChooser::FileChooser(QWidget* parent, const FileChooserOptions& options)
    : QObject(parent),
      Drive1(new DriveListBox(parent)),
      Dir1(new DirListBox(parent)),
      File1(new FileListBox(this)),
      Lst3(new ListBox(parent)),
      m_options(options)
{
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1->setObjectName(QStringLiteral("File1"));
    Lst3->setObjectName(QStringLiteral("Lst3"));
    File1->setPattern(m_options.pattern);

    connect(Drive1, &DriveListBox::Change, this, &FileChooser::Drive1_Change);
    connect(Dir1, &ListBox::Click, this, &FileChooser::Dir1_Click);
    connect(Dir1, &DirListBox::Change, this, &FileChooser::Dir1_Change);
    connect(Dir1, &ListBox::KeyPress, this, &FileChooser::Dir1_KeyPress);
    connect(File1, &FileListBox::PathChange, this, &FileChooser::fillList);
    connect(File1, &FileListBox::Click, this, &FileChooser::fileClicked);
    connect(Lst3, &ListBox::Click, this, &FileChooser::Lst3_Click);
    connect(Lst3, &ListBox::KeyPress, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit listEnter();
    });
}

QString FileChooser::unreadableFolderMessage(const QString& folder)
{
    return QStringLiteral("THE FOLDER CANNOT BE OPENED OR LISTED: ") + folder;
}

QString FileChooser::driveErrorMessage(const QString& drive)
{
    // Mount points are shown as they are spelled; upper-casing them would name another folder.
    return QStringLiteral("Drive ") + drive + QStringLiteral(" Does Not Exist or corrupt or not accesible");
}

bool FileChooser::pointFiles(const QString& folder)
{
    // File1 raises PathChange only when the folder differs from its own, so pointing it at the
    // same folder neither rebuilds the visible list nor drops the selection.
    if (File1->setPath(folder))
        return true;
    Message_Box(unreadableFolderMessage(folder), vbCritical, QStringLiteral("Folder Error"));
    return false;
}

bool FileChooser::start(const QString& folder)
{
    // Holds back Dir1's Change, which would emit folderMoved, and File1's PathChange, which would
    // run fillList().
    const QSignalBlocker dirs(Dir1);
    const QSignalBlocker files(File1);
    if (!Dir1->setPath(folder)) {
        Message_Box(unreadableFolderMessage(folder), vbCritical, QStringLiteral("Folder Error"));
        return false;
    }
    Drive1->setDriveOf(Dir1->Path());
    File1->setPattern(m_options.pattern);
    return pointFiles(Dir1->Path());
}

bool FileChooser::goTo(const QString& folder)
{
    if (!Dir1->setPath(folder)) {
        Message_Box(unreadableFolderMessage(folder), vbCritical, QStringLiteral("Folder Error"));
        return false;
    }
    // This does not raise Change, so Drive1_Change does not run and send the folder list to the
    // drive's root.
    Drive1->setDriveOf(Dir1->Path());
    return pointFiles(Dir1->Path());
}

void FileChooser::fillList()
{
    File1->setPattern(m_options.pattern);
    if (!File1->Refresh())
        Message_Box(unreadableFolderMessage(File1->Path()), vbCritical, QStringLiteral("Folder Error"));
    QStringList names = m_options.order ? m_options.order(File1->names()) : File1->names();
    // The limit is applied after the ordering, so it keeps the first names as shown: with a limit
    // of 2 and the order c, b, a, the list holds c and b.
    if (m_options.nameLimit > 0 && names.size() > m_options.nameLimit)
        names = names.mid(0, m_options.nameLimit);
    Lst3->clear();
    Lst3->addItems(names);
    Lst3->setCurrentRow(-1);
    Lst3->show();
    emit listFilled();
}

bool FileChooser::selectName(const QString& name)
{
    for (int i = 0; i < Lst3->count(); ++i) {
        if (Lst3->item(i)->text() == name) {
            // Raises Click, so Lst3_Click passes the name on to File1 before this returns.
            Lst3->setListIndex(i);
            return true;
        }
    }
    return false;
}

QString FileChooser::chosenFilePath() const { return folders::join(File1->Path(), File1->FileName()); }

void FileChooser::Drive1_Change()
{
    // Read before the refresh, which falls back to "/" when the chosen drive is no longer mounted;
    // an error then still names the user's choice.
    const QString root = Drive1->Drive();
    {
        const QSignalBlocker block(Drive1);
        Drive1->Refresh();
    }
    if (!QFileInfo(root).isDir() || !Dir1->setPath(root)) {
        if (m_options.driveError)
            m_options.driveError(root);
        else
            Message_Box(driveErrorMessage(root), vbCritical, QStringLiteral("Drive Error"));
        return;
    }
    // If Dir1 moved, Dir1_Change has already done this and the call returns at once. It is needed
    // when Dir1 was at the root already but a single click had pointed File1 at a sub-folder.
    pointFiles(Dir1->Path());
    emit folderMoved();
}

void FileChooser::Dir1_Click()
{
    const QString highlighted = Dir1->highlightedPath();
    // A click moves File1 but not Dir1, so folder() and Dir1->Path() can differ until the folder
    // is entered.
    pointFiles(highlighted);
    if (!m_options.enterOnClick.isEmpty() && folders::samePath(highlighted, m_options.enterOnClick))
        Dir1->setPath(highlighted);
}

void FileChooser::Dir1_Change()
{
    pointFiles(Dir1->Path());
    emit folderMoved();
}

void FileChooser::Dir1_KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString highlighted = Dir1->highlightedPath();
    if (!Dir1->setPath(highlighted))
        Message_Box(unreadableFolderMessage(highlighted), vbCritical, QStringLiteral("Folder Error"));
}

void FileChooser::Lst3_Click()
{
    // The lists are tied by name, not by row, since a custom order can put another file in the
    // same row.
    File1->selectName(Lst3->Text());
}
