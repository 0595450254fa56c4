/*
 * Drive and folder entries carry their full path as item data, because their labels hold indents
 * or volume names; code that needs a path reads the data, not the text. The folder and file lists
 * read a new folder before they change anything, so a failed setPath() keeps the old path and
 * entries. Change and PathChange are raised last, so their handlers find the path and the entries
 * already updated.
 */
#include "platform/ui/filelists.h"

#include "platform/core/fileops.h"
#include "platform/core/folders.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

// --- ListBox -----------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListBox::setListIndex(int index)
{
    // An index outside the list leaves no current row and raises no Click. Choosing the row that
    // is already current raises Click again.
    setCurrentRow(index);
    if (index >= 0 && index < count())
        emit Click();
}

QString ListBox::Text() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // The base class moves the current row, so comparing it before and after finds the keys that
    // changed the selection. KeyPress comes after Click, so its handlers see the new row.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0)
        emit Click();
    emit KeyPress(event->key());
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // A release below the last entry is no click. Qt delivers a double click as press, release,
    // double click, release, so Click can come both before and after DblClick.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit Click();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit DblClick();
}

// --- DriveListBox --------------------------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    Refresh();
    // activated comes from the user's choice and not from setCurrentIndex() or clear(), so
    // Refresh() and setDriveOf() raise no Change.
    connect(this, &QComboBox::activated, this, [this](int) { emit Change(); });
}

void DriveListBox::Refresh()
{
    const QString shown = Drive();
    QStringList roots{QStringLiteral("/")};
    QStringList labels{QStringLiteral("/")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Kernel and memory file systems (proc, sysfs, tmpfs ...) are no drives to a user.
        if (!v.isValid() || !v.device().startsWith("/dev/") || v.rootPath() == QStringLiteral("/"))
            continue;
        // Keeps one entry for each mount point, so findData() has a single match.
        if (roots.contains(v.rootPath()))
            continue;
        roots << v.rootPath();
        // A volume named DATA at /mnt/data is shown as "/mnt/data  [DATA]". One arg() call fills
        // both places, so a "%2" within a mount point stays as it is.
        labels << (v.name().isEmpty() ? v.rootPath() : QStringLiteral("%1  [%2]").arg(v.rootPath(), v.name()));
    }
    clear();
    for (qsizetype i = 0; i < roots.size(); ++i)
        addItem(labels[i], roots[i]);
    const int at = findData(shown);
    // In the constructor's call shown is empty and matches nothing, so "/" is selected; the same
    // happens when the shown drive has been unmounted.
    setCurrentIndex(at >= 0 ? at : 0);
}

QString DriveListBox::Drive() const
{
    const QVariant d = currentData();
    return d.isValid() ? d.toString() : QString();
}

void DriveListBox::setDriveOf(const QString& path)
{
    const QStorageInfo info(path);
    const QString root = info.isValid() ? info.rootPath() : QStringLiteral("/");
    int at = findData(root);
    // The volume may have been mounted since the list was last read.
    if (at < 0) {
        Refresh();
        at = findData(root);
    }
    if (at < 0) {
        // Refresh() leaves out volumes without a /dev/ device. For a folder on a tmpfs mounted at
        // /tmp, "/tmp" is added here and stays until the next Refresh().
        addItem(root, root);
        at = count() - 1;
    }
    setCurrentIndex(at);
}

QStringList DriveListBox::drives() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemData(i).toString();
    return out;
}

// --- DirListBox ----------------------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent) : ListBox(parent)
{
    connect(this, &ListBox::DblClick, this, [this] { setPath(highlightedPath()); });
}

QString DirListBox::highlightedPath() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->data(Qt::UserRole).toString() : m_path;
}

bool DirListBox::fill(const QString& folder)
{
    bool ok = false;
    QStringList subs = fileops::listDirs(folder, &ok);
    if (!ok)
        return false;
    // Hidden folders (the program's own settings among them) are not for browsing.
    subs.erase(std::remove_if(subs.begin(), subs.end(), [](const QString& s) { return s.startsWith(u'.'); }),
               subs.end());

    // Climbs from folder to the root: /srv/maps/old gives "/", "/srv", "/srv/maps" and
    // "/srv/maps/old", indented by 0, 2, 4 and 6 blanks, with sub-folders at 8. The second test
    // ends the loop if a path is its own parent.
    QStringList chain;
    for (QString p = folder;; p = QFileInfo(p).absolutePath()) {
        chain.prepend(p);
        if (p == QStringLiteral("/") || QFileInfo(p).absolutePath() == p)
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    clear();
    int depth = 0;
    for (const QString& p : std::as_const(chain)) {
        const QString name = p == QStringLiteral("/") ? p : QFileInfo(p).fileName();
        auto* it = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        it->setData(Qt::UserRole, p);
        ++depth;
    }
    // Taken before the sub-folders are added, while the last row is still folder itself; in the
    // example above that is row 3.
    const int current = count() - 1;
    for (const QString& s : std::as_const(subs)) {
        auto* it = new QListWidgetItem(closed, QString(depth * 2, u' ') + s, this);
        it->setData(Qt::UserRole, folders::join(folder, s));
    }
    setCurrentRow(current);
    return true;
}

bool DirListBox::setPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // One spelling for each path: "/srv/maps/" and "/srv/maps/../maps" both become "/srv/maps", so
    // neither counts as a change of folder.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(clean).isDir() || !fill(clean))
        return false;
    // Setting the current folder again still rereads it and moves the highlight back to it, but
    // raises no Change.
    const bool changed = clean != m_path;
    m_path = clean;
    if (changed)
        emit Change();
    return true;
}

void DirListBox::Refresh()
{
    if (!m_path.isEmpty())
        fill(m_path);
}

// --- FileListBox ---------------------------------------------------------------------------

FileListBox::FileListBox(QObject* parent) : QObject(parent) {}

bool FileListBox::setPath(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Pointing the list at its own folder changes nothing, the selection included.
    if (clean == m_path && !m_path.isEmpty())
        return true;
    bool ok = false;
    // setPattern() only stores the pattern. It takes effect here or in Refresh(), and not when
    // setPath() is given the folder already shown.
    const QStringList names = fileops::listFiles(clean, m_pattern, &ok);
    if (!ok)
        return false;
    m_path = clean;
    m_names = names;
    m_index = -1;
    emit PathChange();
    return true;
}

bool FileListBox::Refresh()
{
    bool ok = false;
    // Raises no PathChange, so a PathChange handler can call Refresh() without starting itself
    // again. m_path stays even when the read fails.
    m_names = fileops::listFiles(m_path, m_pattern, &ok);
    m_index = -1;
    return ok;
}

void FileListBox::setListIndex(int index)
{
    // With three names, index 3 becomes -1 and raises no Click.
    m_index = index >= 0 && index < m_names.size() ? index : -1;
    if (m_index >= 0)
        emit Click();
}

bool FileListBox::selectName(const QString& name)
{
    const int at = int(m_names.indexOf(name));
    if (at < 0)
        return false;
    setListIndex(at);
    return true;
}

QString FileListBox::FileName() const { return m_index >= 0 ? m_names.value(m_index) : QString(); }
