#pragma once
// ReportForm: the report chooser. The user picks the result sheet to make from the open
// result (CA, NCE, the Vantel centre's certificate, diploma and PGDE, or a degree sheet in
// one of three grade formats) and its options; a report button prepares the report data
// and opens the preview. Audience and degree format are remembered in Repo_Tp.Dll and
// DegRepo_Fmt.Dll, the content choice for the run only.

#include "platform/ui/formbase.h"

class NumberedToolBar;
class PanelStatusBar;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

class ReportForm : public Form<ReportForm> {
    Q_OBJECT
public:
    ReportForm();

    QLabel* Caption = nullptr;          // the skinned title bar, "Report"
    NumberedToolBar* Toolbar1 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;

    // Audience.
    QGroupBox* FrameAudience = nullptr;
    QRadioButton* REPOT[3] = {};        // 1 "EXAM  OFFICERS'  COLLATION", 2 "INDIVIDUAL  LECTURERS"

    // NCE.
    QGroupBox* FrameNCE = nullptr;
    QPushButton* ExamColReport = nullptr;
    QRadioButton* G_NC = nullptr;       // "General"
    QRadioButton* IT_NC = nullptr;      // "TP / IT"

    // The Vantel centre.
    QGroupBox* FrameVantel = nullptr;
    QPushButton* VANTELCert1 = nullptr;
    QPushButton* ExaVantelReport = nullptr;
    QPushButton* ExaVantelReport2 = nullptr;
    QRadioButton* G = nullptr;          // "General"
    QRadioButton* IT = nullptr;         // "Project/IT"

    // Degree.
    QGroupBox* FrameDegree = nullptr;
    QPushButton* ExamUniE = nullptr;
    QLabel* LabelFormat = nullptr;      // "Format:"
    QRadioButton* DegFormat[4] = {};    // 1 "A,B+,B,C+,C,D,E,F", 2 "A,B,C,D,F", 3 "A,B,C,D,E,F"
    QRadioButton* G2 = nullptr;         // "General"
    QRadioButton* TP = nullptr;         // "TP"
    QRadioButton* PR = nullptr;         // "Project"

    QPushButton* CAReport = nullptr;

    // Visible options.
    QGroupBox* FrameVisible = nullptr;
    QRadioButton* SG[3] = {};           // 1 "Grades Only", 2 "Scores && Grades"
    QPushButton* Exit = nullptr;

    QTimer* Timer1 = nullptr;

    // --- Handlers ----------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void CAReport_Click();
    void ExamColReport_Click();
    void VANTELCert1_Click();
    void ExaVantelReport_Click();
    void ExaVantelReport2_Click();
    void ExamUniE_Click();
    void REPOT_Click(int index);
    void DegFormat_Click(int index);
    void SG_Click(int index);
    void Exit_Click();

    // Recalculates the open result, copies it into R_data of Rpt.Dll regraded for
    // Report_Type and Degree_Format, and unloads the chooser, whatever the outcome. True when
    // R_data was prepared for a preview; false after "EMPTY RESULT", a recalculation that
    // could not store the result, or a failure of the report data, each already reported.
    // It touches no chooser that is gone, so it may be run without one.
    static bool Prepare_Report_Data();

protected:
    // Closed by the window manager: as Exit.
    void closeEvent(QCloseEvent* e) override;

private:
    // The end of every report button once Report_Type and its options are set.
    static void Run_Report(bool degree);
};

// Brings the main window's result view back on screen when it is hidden (what the user
// returns to whenever no preview follows).
void Show_Result_View();
