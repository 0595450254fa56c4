#include "platform/ui/printjob.h"

#include "platform/ui/latecups.h"

#include <QPrinter>

namespace {

// Asks the print service for a queue; its answer becomes the library's last status.
bool queueExists(const QByteArray& queue)
{
    cups_dest_t* dest = latecups::cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return false;
    latecups::cupsFreeDests(1, dest);
    return true;
}

// Statuses up to 0x00ff are the successful ones.
bool lastRequestFailed() { return latecups::cupsLastError() > 0x00ff; }

}  // namespace

Print_Job::Print_Job(const QPrinter& printer)
    : m_spooled(printer.outputFormat() == QPrinter::NativeFormat &&
                printer.outputFileName().isEmpty()),
      m_queue(printer.printerName().toLocal8Bit())
{
    // The status left by whatever asked the service last would otherwise be taken for this
    // job's. Asking for the queue sets it afresh: "successful" for a queue that is there,
    // the reason for one that is gone (which is then the reason the job cannot print).
    if (m_spooled)
        queueExists(m_queue);
}

QString Print_Job::refusal() const
{
    if (!m_spooled || !lastRequestFailed())
        return {};
    QString reason = QString::fromUtf8(latecups::cupsLastErrorString());
    // A job for a queue removed meanwhile fails with a bare system error; that the queue is
    // gone says more.
    if (!queueExists(m_queue))
        reason = QString::fromUtf8(latecups::cupsLastErrorString());
    return reason;
}

QString Print_Job::printerLabel(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printer.outputFileName();
    return printer.printerName();
}
