// The upload command: the open result is released, kept within the site's size limit (one
// compaction at most) and then handed to the upload window.

#include "workspace/student.h"

#include "workspace/rules/uploadsize.h"
#include "workspace/uploadopener.h"
#include "platform/core/events.h"
#include "platform/core/messagehost.h"
#include "platform/core/programsettings.h"
#include "platform/core/vbtext.h"
#include "workspace/courseinfo.h"
#include "workspace/rules/mainmodule.h"

void Student::upld_Click()
{
    if (vb::Trim(Result_Path).isEmpty()) {
        Message_Box(QStringLiteral("PLEASE CREATE OR OPEN A COURSE FILE"), vbOKOnly, QStringLiteral("Empty Course File"));
        return;
    }
    // The settings the upload cannot do without are told before anything is done. Without
    // the account no page is ever taken for the upload page: the window would wait for it
    // and then blame the connection.
    const auto unset = [](const QString& value, const QString& prompt, const QString& title) {
        if (!vb::Trim(value).isEmpty())
            return false;
        Message_Box(prompt + QStringLiteral(" IN THE [Upload] SECTION OF ") + programsettings::filePath(), vbCritical,
                    title);
        return true;
    };
    if (unset(programsettings::resultsSite(), QStringLiteral("THE RESULTS WEB SITE IS NOT SET. WRITE ITS ADDRESS AS Site"),
              QStringLiteral("Results Web Site")) ||
        unset(programsettings::expectedAccount(),
              QStringLiteral("THE ACCOUNT THE RESULTS WEB SITE SHOWS IS NOT SET. WRITE IT AS Account"),
              QStringLiteral("Results Web Site Account")))
        return;

    const QString kept = Result_Path;
    Close_Result_Click();
    Result_Path = kept;

    const Upload_Size_Check check = Check_Upload_Size(Result_Path);
    Do_Events();
    Show_Course_Panels();

    switch (check.outcome) {
    case Upload_Size_Check::Outcome::Compaction_Failed:
        Message_Box(QStringLiteral("RESULT DATA CAN'T BE UPLOADED, COMPACTING IT FAILED: ") + Result_Path +
                        QStringLiteral("\n") + check.error,
                    vbCritical, QStringLiteral("Zararo File Error"));
        return;
    case Upload_Size_Check::Outcome::Too_Large:
        Message_Box(QStringLiteral("RESULT DATA CAN'T BE UPLOADED, IT IS MORE THAN THE REQUIRED UPLOADABLE  SIZE "
                                   "(0.5 Mb) !"),
                    vbCritical, Upload_Size_Title(check.sizeMb));
        return;
    case Upload_Size_Check::Outcome::Ready:
        break;
    }
    if (!Upload_Window_Available())
        return;
    setEnabled(false);
    if (!Open_Upload_Window())
        setEnabled(true);
}
