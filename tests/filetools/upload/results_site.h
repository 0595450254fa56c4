#pragma once
// A small results web site on the loopback interface, for the upload tests and for trying
// the upload window by hand: an upload page with the fields the program drives, a listing
// of what has been uploaded, and everything posted kept for the tests to check.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerResponder;

class ResultsSite : public QObject {
    Q_OBJECT
public:
    explicit ResultsSite(const QString& account, QObject* parent = nullptr);
    ~ResultsSite() override;

    // Starts listening on 127.0.0.1 (port 0: any free port). Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    // Stops listening; the pages are then missing.
    void stop();
    bool running() const { return m_server != nullptr; }
    // "http://127.0.0.1:port"
    QString address() const;

    // The account the upload page shows in its "username" field.
    void setAccount(const QString& account) { m_account = account; }
    // While held, requests get no answer (a connection that has stalled); release answers them.
    void hold(bool on);
    int heldRequests() const { return int(m_held.size()); }

    struct Upload {
        QString fileName;  // as the browser named the file
        QByteArray bytes;
        QString fup;       // the local path the form carried
    };
    const QList<Upload>& uploads() const { return m_uploads; }
    int pageRequests() const { return m_pageRequests; }

    QByteArray uploadPage(const QString& note) const;
    QByteArray listingPage() const;

signals:
    // An answer has gone out: written whole to its connection, or the browser hung up before.
    // wasHeld: it had been held.
    void answered(bool wasHeld);

private:
    struct Held;
    void answer(QHttpServerResponder&& responder, const QByteArray& page, bool cacheable, bool wasHeld = false);
    void receive(const QByteArray& contentType, const QByteArray& body, QString* note);

    QString m_account;
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    bool m_hold = false;
    std::vector<std::unique_ptr<Held>> m_held;
    QList<Upload> m_uploads;
    int m_pageRequests = 0;
};
