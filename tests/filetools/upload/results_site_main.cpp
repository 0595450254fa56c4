// Serves the test results site on 127.0.0.1 until stopped (Ctrl+C):
//   results_site [--port N] [--account NAME]
// Then set [Upload] Site=http://127.0.0.1:N and Account=NAME in ~/.config/Zararo/Zararo.conf.

#include "results_site.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The application must exist before the site, whose server needs its event loop. Declared
    // later, the site is also destroyed first.
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("A loopback results site for trying the upload."));
    args.addHelpOption();
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("Port to listen on."),
                                  QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption account({QStringLiteral("a"), QStringLiteral("account")},
                                     QStringLiteral("Account the upload page shows."), QStringLiteral("name"),
                                     QStringLiteral("EXAMS OFFICE"));
    args.addOption(port);
    args.addOption(account);
    // Ends the program itself after --help or an unknown option, so nothing below runs then.
    args.process(app);

    ResultsSite site(args.value(account));
    // Text that is no number converts to 0, which asks for any free port.
    if (site.start(quint16(args.value(port).toUInt())) == 0) {
        std::fprintf(stderr, "cannot listen on port %s\n", qPrintable(args.value(port)));
        return 1;
    }
    // Prints the address the site really got, which matters when the port was 0.
    std::printf("results site at %s/mis_results/upload.php (account \"%s\")\n", qPrintable(site.address()),
                qPrintable(args.value(account)));
    // Output to a pipe is buffered, and exec() blocks, so the line could otherwise stay unseen.
    std::fflush(stdout);
    return app.exec();
}
