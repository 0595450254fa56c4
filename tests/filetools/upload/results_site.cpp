#include "results_site.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

// An unanswered request. The responder is move-only and stands for the open connection, so it is
// kept here with the page already built until release.
struct ResultsSite::Held {
    QHttpServerResponder responder;
    QByteArray page;
    bool cacheable;
};

ResultsSite::ResultsSite(const QString& account, QObject* parent) : QObject(parent), m_account(account) {}

// Defined here, where Held and QHttpServer are complete types, because the unique_ptr members need
// that to destroy their objects.
ResultsSite::~ResultsSite() { stop(); }

quint16 ResultsSite::start(quint16 port)
{
    // A second start replaces the running server and drops its parked replies.
    stop();
    m_server = std::make_unique<QHttpServer>();
    m_server->route("/mis_results/upload.php", [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        QString note;
        // Posts do not add to the page count, so a test can tell loads of the form from uploads.
        if (request.method() == QHttpServerRequest::Method::Post)
            receive(request.value("Content-Type"), request.body(), &note);
        else
            ++m_pageRequests;
        answer(std::move(responder), uploadPage(note), false);
    });
    m_server->route("/mis_results/browsedir.php", [this](const QHttpServerRequest&, QHttpServerResponder&& responder) {
        // The listing says it may be kept for a while: a browser that shows a fresh one has
        // asked the site again.
        answer(std::move(responder), listingPage(), true);
    });
    // A failed listen gives port 0. The server is then discarded, so that running() reports false.
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    if (m_port == 0)
        m_server.reset();
    return m_port;
}

void ResultsSite::stop()
{
    // The parked responders belong to connections of the server, so they go before it does.
    m_held.clear();
    m_server.reset();
}

QString ResultsSite::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void ResultsSite::hold(bool on)
{
    m_hold = on;
    if (on)
        return;
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& h : held)
        answer(std::move(h->responder), h->page, h->cacheable, true);
}

void ResultsSite::answer(QHttpServerResponder&& responder, const QByteArray& page, bool cacheable, bool wasHeld)
{
    if (m_hold) {
        m_held.push_back(std::unique_ptr<Held>(new Held{std::move(responder), page, cacheable}));
        return;
    }
    const QPointer<QTcpSocket> socket = responder.socket();
    responder.write(page,
                    {{"Content-Type", "text/html; charset=utf-8"},
                     {"Cache-Control", cacheable ? "max-age=3600" : "no-store"}},
                    QHttpServerResponder::StatusCode::Ok);
    // Told once the connection has taken the last byte, or has gone.
    auto told = std::make_shared<bool>(false);
    const auto tell = [this, told, wasHeld] {
        if (*told)
            return;
        *told = true;
        emit answered(wasHeld);
    };
    if (!socket || socket->bytesToWrite() == 0 || socket->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(this, tell, Qt::QueuedConnection);
        return;
    }
    connect(socket, &QTcpSocket::bytesWritten, this, [socket, tell] {
        if (!socket || socket->bytesToWrite() == 0)
            tell();
    });
    connect(socket, &QTcpSocket::disconnected, this, tell);
    connect(socket, &QObject::destroyed, this, tell);
}

namespace {

QByteArray attribute(const QByteArray& header, const QByteArray& name)
{
    // The search takes the first match, and name=" is also the tail of filename=". Asking for the
    // name therefore relies on it standing before the file name, as browsers send it.
    const QByteArray key = name + "=\"";
    const qsizetype at = header.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    return header.mid(from, header.indexOf('"', from) - from);
}

}  // namespace

// Reads a multipart form: the file field "fupload1" and the text field "fup".
void ResultsSite::receive(const QByteArray& contentType, const QByteArray& body, QString* note)
{
    const qsizetype b = contentType.indexOf("boundary=");
    if (b < 0) {
        *note = QStringLiteral("Nothing was uploaded.");
        return;
    }
    // In the body each boundary line carries two dashes before the value from the header; 9 is the
    // length of "boundary=".
    const QByteArray boundary = "--" + contentType.mid(b + 9).trimmed();
    Upload upload;
    bool hasFile = false;
    qsizetype pos = body.indexOf(boundary);
    while (pos >= 0) {
        const qsizetype start = pos + boundary.size() + 2;  // past the line break
        const qsizetype next = body.indexOf(boundary, start);
        // No further boundary means that pos stands on the closing one, which has no part after
        // it.
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start - 2);  // without the line break
        // A blank line parts the headers from the content, so the content begins four bytes after
        // the match. A part without one is skipped.
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QByteArray headers = part.left(split);
            const QByteArray content = part.mid(split + 4);
            const QByteArray name = attribute(headers, "name");
            if (name == "fupload1") {
                upload.fileName = QString::fromUtf8(attribute(headers, "filename"));
                upload.bytes = content;
                // Browsers send the file part even when nothing was chosen, with an empty file
                // name, so the part alone does not prove an upload.
                hasFile = !upload.fileName.isEmpty();
            } else if (name == "fup") {
                upload.fup = QString::fromUtf8(content);
            }
        }
        pos = next;
    }
    if (!hasFile) {
        *note = QStringLiteral("Choose a file to upload.");
        return;
    }
    m_uploads << upload;
    *note = QStringLiteral("Received %1 (%2 bytes).").arg(upload.fileName).arg(upload.bytes.size());
}

QByteArray ResultsSite::uploadPage(const QString& note) const
{
    QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Results upload</title>"
        "<style>body{font-family:sans-serif;margin:24px}label{display:inline-block;width:9em}"
        "p{margin:14px 0}</style></head><body>"
        "<h2>College results: upload a course result</h2>"
        "<form method=\"post\" action=\"/mis_results/upload.php\" enctype=\"multipart/form-data\">"
        "<p><label for=\"username\">Account</label><input type=\"text\" id=\"username\" name=\"username\" "
        "value=\"%1\" readonly></p>"
        "<p><label for=\"fupload1\">Result file</label><input type=\"file\" id=\"fupload1\" name=\"fupload1\" "
        "accept=\".Rst\"></p>"
        "<input type=\"hidden\" id=\"fup\" name=\"fup\" value=\"\">"
        "<p><input type=\"submit\" id=\"upld\" name=\"upld\" value=\"Upload\"></p>"
        "</form><p>%2</p></body></html>");
    // Both values go in with one arg() call, so a "%2" inside the account text is not taken for
    // the place of the note.
    return html.arg(m_account.toHtmlEscaped(), note.toHtmlEscaped()).toUtf8();
}

// File names stand in the first td of each row and the headings are th cells, which lets a script
// collect just the names with "td:first-child".
QByteArray ResultsSite::listingPage() const
{
    QString rows;
    for (const Upload& u : m_uploads)
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(u.fileName.toHtmlEscaped())
                    .arg(u.bytes.size())
                    .arg(u.fup.toHtmlEscaped());
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Uploads</title></head>"
                          "<body style=\"font-family:sans-serif;margin:24px\"><h2>Uploaded Results</h2>"
                          "<table border=\"1\" cellpadding=\"4\"><tr><th>File</th><th>Bytes</th><th>Sent from</th>"
                          "</tr>%1</table></body></html>")
        .arg(rows)
        .toUtf8();
}
