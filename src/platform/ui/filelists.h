#pragma once
// The drive, folder and file lists the file-choosing windows are built from, and a list box
// that tells a user's click from a selection made by code.
//
// They keep the classic controls' events: a folder list raises Change whenever its folder
// changes (by code or by the user) and Click when the user only highlights a folder; a file
// list raises PathChange when it is pointed at another folder and Click when an entry is
// selected. Drives are the root of the file system and the mounted volumes.

#include <QComboBox>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QStringList>

// A list box whose Click comes only from the user (mouse or arrow keys) or from
// setListIndex, never from filling or clearing it.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    int ListIndex() const { return currentRow(); }
    // Selects an entry and raises Click, as setting the index of the classic list does.
    void setListIndex(int index);
    QString Text() const;

signals:
    void Click();
    void DblClick();
    void KeyPress(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The drives: "/" first, then every mounted volume on a device, by its mount point.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    // Reads the mounted volumes again; the shown drive stays when it is still there.
    void Refresh();
    // The mount point of the shown drive.
    QString Drive() const;
    // Shows the drive that holds path (its volume's mount point); the folder list is not moved.
    void setDriveOf(const QString& path);
    // Mount points of the listed drives, in list order.
    QStringList drives() const;

signals:
    // The user chose another drive.
    void Change();
};

// A folder tree in one list: the folders from the root down to the current one, then the
// current folder's sub-folders. A double click or setPath moves into a folder.
class DirListBox : public ListBox {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    const QString& Path() const { return m_path; }
    // Moves to folder; false (and nothing changes) when it is no folder or cannot be listed.
    bool setPath(const QString& folder);
    // The folder of the highlighted entry (Path() when none is highlighted).
    QString highlightedPath() const;
    void Refresh();

signals:
    void Change();

private:
    bool fill(const QString& folder);
    QString m_path;
};

// The files of one folder that match a pattern. Not shown: the windows list its names in
// orders of their own.
class FileListBox : public QObject {
    Q_OBJECT
public:
    explicit FileListBox(QObject* parent = nullptr);
    const QString& Path() const { return m_path; }
    // Points the list at folder and reads it; false (and nothing changes) when it cannot be read.
    bool setPath(const QString& folder);
    const QString& Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern) { m_pattern = pattern; }
    // Reads the folder again, with nothing selected; false when it cannot be read any more
    // (the list is then empty).
    bool Refresh();
    const QStringList& names() const { return m_names; }
    int ListCount() const { return int(m_names.size()); }
    int ListIndex() const { return m_index; }
    // Selects entry index (-1 for none); a valid index raises Click.
    void setListIndex(int index);
    // Selects the entry of exactly that name; false when there is none.
    bool selectName(const QString& name);
    // The selected name, "" when none.
    QString FileName() const;

signals:
    void PathChange();
    void Click();

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    QStringList m_names;
    int m_index = -1;
};
