#pragma once
// Student: the program's main window and its shell. It carries the menus, the numbered tool
// bar, the six-panel status bar, the animated logo and the result view with its side panels,
// and every other window is opened from it. Each group of commands lives in a source file of
// its own (student_*.cpp); their rules live in the core library.

#include "platform/ui/datagrid.h"
#include "platform/ui/formbase.h"

#include <QColor>
#include <QRectF>

class DataControl;
class NumberedToolBar;
class PanelStatusBar;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

class Student : public Form<Student> {
    Q_OBJECT
public:
    Student();

    // --- Public methods -----------------------------------------------------------------
    void CloseRst_Click();
    void Close_Result_Click();
    void display_Result();
    void Displayre_Click();
    // False when the result could not be stored (the file is then as it was before).
    bool Update_Result_Click();
    void Display();
    void Display2();
    // 0 locks the tool bar and the menus Files, Processes, repo and aboutprog while a panel
    // lies over the window; 1 unlocks them; any other value does nothing.
    void Enables(int n);
    // True from Enables(0) to Enables(1): a score panel lies over the window. Commands run
    // meanwhile (from Tools and Degree Tools) leave the locks as they are, and no second
    // panel opens.
    bool panelLocked() const { return m_panelLocked; }
    // Sorts the loose result files of ~/Zararo into their session folders.
    void Arrange_Result_Folder();
    // Makes sure the data control holds the open result before a command reads or writes
    // rows through it: a back-up, a course edit or a duplicate leaves it on the scratch
    // database with the view hidden while Grid_Shown may still say the view is up. Binds
    // it back to every row of Result_Path and makes Grid_Shown say what is on screen; what
    // is shown stays as it is. False when no result is open or its file cannot be read.
    bool holdOpenResult();

    // --- Controls other windows use ---------------------------------------------------------
    DataControl* Adodc1 = nullptr;     // holds the open result for the grid
    DataGrid* DataGrid1 = nullptr;     // the result grid, bound to Adodc1
    QGroupBox* Framedistri = nullptr;   // "NCE Distribution": the grid's side panel
    QGroupBox* Fnd = nullptr;           // "Quick Finder"
    QGroupBox* DelRange = nullptr;      // "Delete": serial-range delete
    QGroupBox* Fselect_Score = nullptr; // score entry: choosing the columns
    QGroupBox* EnterScores = nullptr;   // score entry: one student at a time
    QGroupBox* FrameScore = nullptr;    // add to scores
    QGroupBox* ClearCol = nullptr;      // clear a column
    PanelStatusBar* Status1 = nullptr;
    NumberedToolBar* ToolBar1 = nullptr;
    QLabel* EX_EX = nullptr;            // waiting banner of the spreadsheet export
    QLabel* Update = nullptr;           // waiting picture of long recalculations

    QMenuBar* MenuBar = nullptr;
    QMenu* Files = nullptr;             // "  Zararo File  "
    QMenu* Processes = nullptr;         // "  Scores  "
    QMenu* repo = nullptr;              // "   Reports"
    QMenu* tools = nullptr;             // "Tools"
    QMenu* DT = nullptr;                // "Degree Tools"
    QMenu* aboutprog = nullptr;         // "  About This Program  "
    QAction* createnew = nullptr;
    QAction* open = nullptr;
    QAction* Displayre = nullptr;
    QAction* CloseRst = nullptr;
    QAction* quiting = nullptr;
    QAction* score = nullptr;
    QAction* fillconts = nullptr;
    QAction* rep = nullptr;
    QAction* editres = nullptr;
    QAction* cpy = nullptr;
    QAction* Back_UP = nullptr;
    QAction* Close_Result = nullptr;
    QAction* Copy_Database = nullptr;
    QAction* upld = nullptr;
    QAction* M_erg = nullptr;
    QAction* NCE_Ses = nullptr;
    QAction* Save_Pic = nullptr;
    QAction* DupDB = nullptr;
    QAction* DelStuds = nullptr;
    QAction* ConvExcel = nullptr;
    QAction* Copy_Excel = nullptr;
    QAction* CvtDB = nullptr;
    QAction* aboutauthor = nullptr;
    QAction* ProgHelp = nullptr;

    // The Quick Finder's state; the first activation resets it.
    int Finder_State = 0;
    // 1 while the result view was last shown by display_Result, which toggles by it alone.
    int Grid_Shown = 0;

    // --- The window's own controls ------------------------------------------------------------
    QWidget* Canvas = nullptr;          // the client area; design positions are measured in it
    QLabel* logo = nullptr;
    QLabel* Image1 = nullptr;           // the banner under the logo
    QFrame* TAVRELO = nullptr;          // the small frame sliding under the banner
    QLabel* Image2 = nullptr;
    QLabel* Label1[8] = {};             // 1..7: the letters T A V R E L O, Label1[7] the first
    QLabel* Arange_File = nullptr;
    QRadioButton* collo[3] = {};
    QTimer* TimerStatus = nullptr;
    QTimer* TimerTime = nullptr;
    QTimer* Timerlogo = nullptr;

    // --- State -------------------------------------------------------------------------------
    int First_Activation_Count = 0;
    int Colour_Scheme = 2;
    QColor Letter_Colours[4];           // 1..3
    QColor Status_Colours[5];           // 1..4
    int Status_Colour_Index = 1;
    int Letter_Angle[8] = {};           // 1..7, degrees 1..360
    static constexpr double Degree_Factor = 22.0 / 1260.0;
    int Logo_Tick = 0;                  // counts 0..69: only its multiples of 70 matter
    int Letter_Colour_Step = 0;
    double Banner_Step = 15;

    // Design geometry, in twips of the client area.
    QRectF logoTw, image1Tw, tavreloTw;
    double letterTopTw[8] = {}, letterLeftTw[8] = {};

    // --- The result view: the grid's side panel, the Quick Finder and their handlers --------
    // (student_view.cpp)
    QLineEdit* TA = nullptr;              // grade counts of the last recalculation
    QLineEdit* TB = nullptr;
    QLineEdit* TC = nullptr;
    QLineEdit* TD = nullptr;
    QLineEdit* TE = nullptr;
    QLineEdit* TF = nullptr;
    QLineEdit* Nstud = nullptr;           // "No. of Stud:"
    QLineEdit* Textunit = nullptr;        // "Unit(s):"
    QLabel* Adodc1_Bar = nullptr;       // shows the data control's caption, the record number
    QGroupBox* FramePage = nullptr;     // "Page"
    QToolButton* PgUp = nullptr;
    QToolButton* PgDn = nullptr;
    QPushButton* Update_Result = nullptr;
    QPushButton* Add_empty = nullptr;
    QLineEdit* EMP = nullptr;             // how many empty rows "Empty" adds
    QPushButton* Delete_rec = nullptr;
    QPushButton* Delete_All = nullptr;
    QPushButton* UnEmpty = nullptr;
    QPushButton* ClearColumn = nullptr;
    QCheckBox* visib[4] = {};           // Test1, Test2, Test3, CA
    QRadioButton* SZ[3] = {};           // 1 and 2: font size and page step
    QPushButton* Close_view = nullptr;
    QLineEdit* TFind = nullptr;           // the Quick Finder's box, in Fnd

    void visib_Click(int index);
    void SZ_Click(int index);
    void PgDn_Click();
    void PgUp_Click();
    void Close_view_Click();
    void TFind_KeyPress(int& KeyAscii);
    void TFind_LostFocus();
    void DataGrid1_RowColChange(qint64 LastRow, int LastCol);
    void DataGrid1_RowResize(bool* Cancel);
    // Side-panel commands of the row and bulk editing.
    void Add_empty_Click();
    void UnEmpty_Click();
    void ClearColumn_Click();

private:
    void buildView();
    void bindAndLayOut(const QString& recordSource);

public:
    // --- end of the result view -------------------------------------------------------------

    // --- Recalculation, score entry and bulk editing (student_recalc.cpp, student_scores.cpp,
    // student_bulk.cpp) --------------------------------------------------------------------------
    QString First_Duplicate_No;         // the first duplicate number of the last recalculation

    // Score entry: the column chooser and the entry panel.
    bool Entry_Test1 = false, Entry_Test2 = false, Entry_Test3 = false, Entry_Exam = false;
    QCheckBox* c1 = nullptr;
    QCheckBox* c2 = nullptr;
    QCheckBox* c3 = nullptr;
    QCheckBox* exm = nullptr;
    QPushButton* Select_Scores = nullptr;
    QPushButton* Enter_exit = nullptr;
    QFrame* Frameno = nullptr;
    QFrame* Framet1 = nullptr;
    QFrame* Framet2 = nullptr;
    QFrame* Framet3 = nullptr;
    QFrame* Frameexam = nullptr;
    QLineEdit* Tsn = nullptr;
    QLineEdit* T1 = nullptr;
    QLineEdit* T2 = nullptr;
    QLineEdit* T3 = nullptr;
    QLineEdit* Exam = nullptr;
    QPushButton* Enterscore = nullptr;
    QPushButton* EnterExit = nullptr;
    void Select_Scores_Click();
    void Enter_exit_Click();
    void Enterscore_Click();
    void EnterExit_Click();

    // "Add to Score(s)" and "Clear Column".
    QRadioButton* Ad[3] = {};           // 1 constant mark, 2 percentage of another column
    QLineEdit* Mk = nullptr;
    QLineEdit* Pcnt = nullptr;
    QComboBox* ComboPercent = nullptr;
    QComboBox* ComboScore = nullptr;
    QPushButton* AddScore = nullptr;
    QPushButton* ExitAddscore = nullptr;
    QRadioButton* Clr[5] = {};          // 1..4: TEST1, TEST2, TEST3, EXAM
    QPushButton* CllrCol = nullptr;
    QPushButton* ClearExit = nullptr;
    void Ad_GotFocus(int index);
    void Mk_GotFocus();
    void Pcnt_GotFocus();
    void ComboPercent_GotFocus();
    void Mk_LostFocus();
    void Pcnt_LostFocus();
    void ComboScore_Click();
    void AddScore_Click();
    void ExitAddscore_Click();
    void Clr_Click(int index);
    void CllrCol_Click();
    void ClearExit_Click();
    void EMP_LostFocus();

private:
    void buildScoreEntry();
    void buildBulkEditing();
    // A panel that lies over the grid: opaque, with its caption in its border.
    static void lookLikePanel(QGroupBox* panel);
    // The waiting picture, centred across and a quarter down the screen.
    void showUpdatePicture();
    // Makes one grid column the whole column selection; -1 clears it.
    void highlightGridColumn(int column);
    // A score panel open while a command lays the view out again stays over it, the grid
    // short enough to leave it room.
    void keepScorePanelsOver();
    bool m_recalculating = false;
    bool m_panelLocked = false;

public:
    // --- end of recalculation, score entry and bulk editing -------------------------------------

    // --- Handlers --------------------------------------------------------------------------------
    // The window shows its first frame before anything it does not show: the result view,
    // the panels over it and the waiting banners (its hidden parts) are made by the first
    // activation, which waits for that frame when the window is on its way to the screen,
    // or by the user's first click or key if that comes sooner. Made once.
    void buildHiddenParts();
    // True once the first activation's work has run to its end.
    bool startUpWorkDone() const { return First_Activation_Count != 0 && !m_activating; }
    // Shows the window as the program starts: maximised and brought forward. The start-up
    // work runs at its first activation; where no window manager hands out activation (a
    // headless start), it runs once the window is up.
    void showAtStart();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize();
    void Quit(double pauseMs);

    void createnew_Click();
    void open_Click();
    void quiting_Click();
    void score_Click();
    void fillconts_Click();
    void rep_Click();
    void editres_Click();
    void cpy_Click();
    void Back_UP_Click();
    void Copy_Database_Click();
    void upld_Click();
    void M_erg_Click();
    void NCE_Ses_Click();
    void Save_Pic_Click();
    void DupDB_Click();
    void DelStuds_Click();
    void ConvExcel_Click();
    void Copy_Excel_Click();
    void CvtDB_Click();
    void aboutauthor_Click();
    void ProgHelp_Click();
    void ToolBar1_ButtonClick(int item);
    void collo_Click(int index);

    // --- Closing, back-up and row deletion (student_files.cpp) ------------------------------------
    void Delete_rec_Click();
    void Delete_All_Click();
    void DelNum_Click();
    void ExiDelNUm_Click();
    // Points Adodc1 at the rebuilt scratch database, so that the result file is held by nothing.
    void releaseResultFile();
    // Empties the grade-count boxes, the student count and the unit box of the side panel.
    void clearCountBoxes();
    QLineEdit* NumbDel1 = nullptr;      // in DelRange: "From:"
    QLineEdit* NumbDel2 = nullptr;      // in DelRange: "To:"
    QPushButton* DelNum = nullptr;
    QPushButton* ExiDelNUm = nullptr;

    void TimerStatus_Timer();
    void Timerlogo_Timer();
    void TimerTime_Timer();

    // Enables or disables a menu of the menu bar together with its shortcuts.
    static void setMenuEnabled(QMenu* menu, bool on);
    static bool menuEnabled(const QMenu* menu);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildCanvas();
    // Until they are made, the first click or key of the user makes them before it is
    // handled (student_startup.cpp).
    void makeHiddenPartsBeforeInput();
    void buildDelRange();
    void setColourScheme();
    void placeLogo();
    bool m_activating = false;
    // The first activation waits for the window's first frame (student_startup.cpp).
    bool waitForFirstFrame();
    bool m_firstFrameWaited = false;
};

// Enables the menu "  Scores  " and the item "Display Zararo" once a result is open.
void Enable_Result_Menus();
