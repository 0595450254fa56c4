// The sheet on show, written as a PDF file into the documents folder or onto the desktop.
// The file is written directly, the same pages as on paper: no printer is made the default
// and nothing is typed into another program's window.

#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "reporting/reportsview.h"
#include "reporting/rules/pdfname.h"
#include "reports/reportwindow.h"
#include "workspace/rules/mainmodule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>

void ReportsView::CPDF_Click()
{
    if (CPDF->isChecked()) {
        PDFFrame->setVisible(true);
        PDFDest[1]->setChecked(true);
        PDFFrame->setFocus();
    } else {
        PDFFrame->hide();
    }
}

void ReportsView::Frame1_Click()
{
    CPDF->setChecked(false);
    PDFFrame->hide();
}

void ReportsView::PDF_Click()
{
    CPDF->setChecked(false);
    PDFFrame->hide();
    Do_Events();
    Wait_Ms(5);

    for (int dest : {Pdf_To_Documents, Pdf_To_Desktop})
        if (PDFDest[dest]->isChecked())
            Pdf_Path = Pdf_Path_Of(dest, Course_Code, Course_Session);

    // Without its sheet on show there is nothing to convert, and saying nothing would leave
    // the user looking for a file that was never written.
    ReportWindow* w = sheetWindow();
    QString why;
    if (!w || !w->Visible())
        why = QStringLiteral("the result sheet is not on show");
    else if (Pdf_Path.isEmpty())
        why = QStringLiteral("the destination folder is not known");
    else if (!w->Write_Pdf(Pdf_Path, &why) && why.isEmpty())
        why = Pdf_Path + QStringLiteral(" could not be written");

    CPDF->setChecked(false);
    CPDF_Click();

    if (!why.isEmpty()) {
        // The reason (a folder that cannot be made, a full disk, a file that may not be
        // replaced) tells the user what to put right.
        Timer1->stop();
        Message_Box(QStringLiteral("PDF Conversion ERROR ! Simply Print to PDF Printer ") + QChar(u'\n') + why,
                    vbCritical, QStringLiteral("Conversion Error"));
        Timer1->start();
    }
}
