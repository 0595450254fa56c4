#pragma once
// Whether the print service took a job.
//
// Qt hands a job to the print service only when the painter ends, and ends the painter as a
// success whatever the service answered: a queue that refuses jobs, or one removed after it
// was chosen, would look printed. The answer is read here from the service's own client
// library, which keeps the status of the last request it made.
//
// A job is not followed after the service has taken it: a queue that is stopped holds the
// job until it is started again, and what the printer does with it then is not known here.

#include <QByteArray>
#include <QString>

class QPrinter;

class Print_Job {
public:
    // Made before the first page is painted, for a printer that is set up for the job.
    explicit Print_Job(const QPrinter& printer);

    // After the painter has ended: empty when the print service took the job (or the job
    // never went to the service: a PDF file), otherwise the service's reason.
    QString refusal() const;

    // The printer as the user knows it: its queue, or the file it prints into.
    static QString printerLabel(const QPrinter& printer);

private:
    bool m_spooled = false;
    QByteArray m_queue;
};
