#pragma once
// A print service of the test's own: a cupsd with all its files in a temporary folder,
// listening on a socket there, with one queue, "Spool", that keeps every document it is sent
// exactly as it came (a raw queue, no filters) together with the job's title. The process is
// pointed at it through CUPS_SERVER, so no job reaches the machine's own printers.
//
// Where no cupsd is installed, or it does not come up, start() says why and the test skips.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

namespace printservice {

class PrintService {
public:
    static constexpr const char* kQueue = "Spool";

    ~PrintService()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
    }

    // Starts the service and sets up "Spool", as the default queue unless told otherwise;
    // false with the reason.
    bool start(QString* why, bool asDefault = true)
    {
        const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), sbin);
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), sbin);
        m_cupsreject = QStandardPaths::findExecutable(QStringLiteral("cupsreject"), sbin);
        if (cupsd.isEmpty() || m_lpadmin.isEmpty() || m_cupsreject.isEmpty() ||
            !QFileInfo::exists(QStringLiteral("/usr/lib/cups/daemon/cups-exec")))
            return fail(why, QStringLiteral("no print service installed (cupsd, lpadmin, cupsreject)"));
        if (!m_dir.isValid())
            return fail(why, QStringLiteral("no temporary folder"));
        const QString root = m_dir.path();
        QDir d(root);
        for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log", "bin/backend",
                                "bin/filter", "out"})
            d.mkpath(QString::fromLatin1(sub));
        // A backend only its owner may run is run as that owner: as root when the service is
        // started by root (which would otherwise run it as its own user, who may not reach
        // this folder), as the user who started it otherwise.
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        for (const char* link : {"daemon", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(link),
                        d.filePath(QStringLiteral("bin/") + QString::fromLatin1(link)));

        const QString backend = d.filePath(QStringLiteral("bin/backend/keep"));
        write(backend,
              "#!/bin/sh\n"
              "# keep:FOLDER - each job's document as it came, and its title.\n"
              "[ $# -eq 0 ] && { echo 'file keep \"Unknown\" \"Keep the document\"'; exit 0; }\n"
              "dir=${DEVICE_URI#keep:}\n"
              "printf '%s' \"$3\" > \"$dir/job-$1.title\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$dir/job-$1.part\" || exit 1\n"
              "mv \"$dir/job-$1.part\" \"$dir/job-$1.pdf\"\n");
        QFile::setPermissions(backend, ownerOnly);

        m_socket = d.filePath(QStringLiteral("cups.sock"));
        write(d.filePath(QStringLiteral("cupsd.conf")),
              QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "  </Limit>\n</Policy>\n")
                  .arg(m_socket)
                  .toUtf8());
        write(d.filePath(QStringLiteral("cups-files.conf")),
              QStringLiteral("ServerRoot %1/conf\nServerBin %1/bin\nRequestRoot %1/spool\n"
                             "CacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\n")
                  .arg(root)
                  .toUtf8());

        // The tools started below read the variable, this process's client library is told.
        qputenv("CUPS_SERVER", m_socket.toLocal8Bit());
        cupsSetServer(m_socket.toLocal8Bit().constData());
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                              d.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                              d.filePath(QStringLiteral("cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000))
            return fail(why, QStringLiteral("cupsd did not start: ") + m_cupsd.errorString());
        // The queue can be made once the service answers.
        QElapsedTimer clock;
        clock.start();
        QString error;
        while (!run(m_lpadmin, {QStringLiteral("-p"), QString::fromLatin1(kQueue),
                                QStringLiteral("-E"), QStringLiteral("-v"),
                                QStringLiteral("keep:") + d.filePath(QStringLiteral("out")),
                                QStringLiteral("-m"), QStringLiteral("raw")},
                    &error)) {
            if (m_cupsd.state() == QProcess::NotRunning || clock.elapsed() > 15000)
                return fail(why, QStringLiteral("the print service did not come up: ") + error +
                                     QString::fromLocal8Bit(m_cupsd.readAll()));
            QThread::msleep(100);
        }
        return !asDefault || run(m_lpadmin, {QStringLiteral("-d"), QString::fromLatin1(kQueue)}, why);
    }

    // The queue stops taking jobs.
    bool rejectJobs(QString* why)
    {
        return run(m_cupsreject,
                   {QStringLiteral("-r"), QStringLiteral("Out of paper"), QString::fromLatin1(kQueue)},
                   why);
    }
    // The queue is removed.
    bool remove(QString* why)
    {
        return run(m_lpadmin, {QStringLiteral("-x"), QString::fromLatin1(kQueue)}, why);
    }

    // The documents the queue has kept so far.
    QStringList spooled() const
    {
        QStringList out;
        const QDir d(m_dir.filePath(QStringLiteral("out")));
        for (const QString& f : d.entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name))
            out << d.filePath(f);
        return out;
    }
    // The first document kept, waiting for it up to `ms`; "" when none came.
    QString firstSpooled(int ms = 20000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (spooled().isEmpty() && clock.elapsed() < ms)
            QThread::msleep(50);
        return spooled().value(0);
    }
    // The title of the job whose document is `spooledFile`.
    static QString titleOf(const QString& spooledFile)
    {
        QFile f(QString(spooledFile).replace(QLatin1String(".pdf"), QLatin1String(".title")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    static bool fail(QString* why, const QString& reason)
    {
        if (why)
            *why = reason;
        return false;
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    static bool run(const QString& program, const QStringList& args, QString* why)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        return fail(why, program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()));
    }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_socket;
    QString m_lpadmin;
    QString m_cupsreject;
};

}  // namespace printservice
