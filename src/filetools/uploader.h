#pragma once
// Uploader: hands the open result file to the college's results web site. The site's upload
// page is shown in an embedded browser that the user never touches: the window's buttons
// drive the page (recognise it by its account field, open our file chooser for its file
// field, check that the chosen file is the open result, press its submit control) and three
// waits watch the page to learn when a page, an upload or the listing of uploads is done.
//
// Every page access is asynchronous. The waits step on timers, so the window stays alive
// while they run; each of them ends at its next step once Exit has been pressed, and a
// page's late answer to a window that has gone is dropped.

#include "platform/ui/formbase.h"

#include <QString>
#include <QStringList>
#include <QWebEnginePage>

#include <functional>
#include <memory>

class PanelStatusBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVariant;
class QWebEngineView;

// The page of the embedded browser: its file chooser is ours.
class UploadPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    std::function<QStringList(const QStringList& oldFiles)> chooser;

protected:
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
};

class Uploader : public Form<Uploader> {
    Q_OBJECT
public:
    Uploader();
    ~Uploader() override;

    QLabel* OsenXPForm1 = nullptr;
    QGroupBox* Frame1 = nullptr;          // holds the browser; disabled, so the page takes no input
    QWebEngineView* WebBrowser1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* BroserUP = nullptr;
    QPushButton* BrowserDN = nullptr;
    QGroupBox* Frame2 = nullptr;          // the button row
    QPushButton* RRefresh = nullptr;
    QPushButton* SelectR = nullptr;
    QPushButton* UploadButton = nullptr;  // " Upload", the control named Uploader
    QPushButton* Display_Uploads = nullptr;
    QPushButton* cancel = nullptr;
    QLineEdit* Waitng = nullptr;
    PanelStatusBar* Status1 = nullptr;
    QTimer* Timer1 = nullptr;

    int Activation_Count = 0;
    bool Wait_Cancelled = false;
    // The file field's text as the timer last read it, trimmed.
    QString Chosen_File;
    // The real path our chooser returned last (the page itself only ever shows a file's name).
    QString Chosen_Path;

    enum class Wait_Kind { None, Upload_Page, Upload_Done, Upload_List };
    Wait_Kind runningWait() const { return m_wait.kind; }
    // The title of the file chooser while it is open.
    static QString chooserTitle();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void Timer1_Timer();
    void SelectR_Click();
    void Uploader_Click();
    void Display_Uploads_Click();
    void RRefresh_Click();
    void BroserUP_Click();
    void BrowserDN_Click();
    void cancel_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    // Closed by the window manager: as Cancel.
    void closeEvent(QCloseEvent* e) override;

private:
    void layOut();
    void navigate(const QString& address, bool bypassCache);
    // Runs a script in the page; the answer reaches then only while the window lives.
    void onPage(const QString& script, std::function<void(const QVariant&)> then);
    // Reads the account field and hands on whether it shows the expected account.
    void checkPage(std::function<void(bool recognised)> then);
    void clickFileField(int attempt = 0);
    QStringList chooseResultFile(const QStringList& oldFiles);

    void Wait_Upload_Page() { startWait(Wait_Kind::Upload_Page); }
    void Wait_Upload_Done() { startWait(Wait_Kind::Upload_Done); }
    void Wait_Upload_List() { startWait(Wait_Kind::Upload_List); }
    void startWait(Wait_Kind kind);
    void waitStep();
    void waitAnswer(const QVariant& answer);
    void endWait(bool ok, bool report);

    struct Wait {
        Wait_Kind kind = Wait_Kind::None;
        int steps = 0;
        int maxSteps = 0;
        quint64 generation = 0;
    };
    Wait m_wait;
    QString m_expectedAccount;      // the setting, read when a wait starts
    QTimer* m_pause = nullptr;      // the pause between two steps of a wait
    bool m_loading = false;         // a navigation of ours (or the form's post) has not finished
    bool m_choosing = false;        // our file chooser is open
    int m_chooserOpenings = 0;
    bool m_exiting = false;
    std::shared_ptr<char> m_life = std::make_shared<char>();
};

// Makes the upload command open this window.
void Register_Upload_Window();
