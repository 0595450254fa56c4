#pragma once
// What every result sheet does when its instance is made: it takes a fresh copy of its stored
// design and adapts it to the open course and the report options before the preview shows it.
// The sheets share one pipeline of steps; each sheet says which steps it runs, in which order,
// and with which names, keys and numbers (SheetSettings). Nothing here needs a widget: the
// sheet's own window and the main window are reached through hooks.

#include "reports/engine/sheetlayout.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace sheets {

// The main window, as a sheet needs it: locked while the sheet is built and shown, unlocked
// and given the focus when the sheet ends. The report window installs the real one; until
// then the calls do nothing.
struct MainWindowLink {
    std::function<void(bool)> setEnabled;
    std::function<void()> setFocus;
};
void setMainWindowLink(MainWindowLink link);
const MainWindowLink& mainWindowLink();

enum class SheetStep {
    GradesOnly,        // "Grades Only" hides the score boxes of the detail
    ProgrammeOptions,  // the sheet's own options hide, move or recaption controls
    HideWindow,        // the sheet's window shrinks and hides while it is built
    LockMainWindow,    // the main window is disabled until the sheet ends
    ReloadOnce,        // the sheet is rebuilt once per showing (SheetOptions::reloadCount)
    HeaderCaptions,    // caption keys of the report header get their values
    GradeSummary,      // caption keys of the report footer get the counts
    ExaminerName,      // the examiner line of the report footer gets the lecturer's name
    RowHeight,         // the line-height step sets the detail height
    RulesAndCentring,  // rules span the row, boxes centre in it, the row rule sits at its foot
    SignatureBlock,    // audience 2 shows every report-footer control
    PageNumbers,       // the page-number label and the page footer
    CollapseFooter,    // hidden report-footer controls take no room
    PageHeaderHeight,  // the page header becomes a thin strip
};

// A design caption that stands for a value: a control whose trimmed caption equals `key`
// gets the caption value() returns (the key itself included where the sheet keeps it).
// Each caption is replaced at most once, so a value that reads like another key (a course
// code "TIT") prints as it is.
struct CaptionKey {
    QString key;
    std::function<QString()> value;
};

// One change a programme option makes to a control found by name in its section.
struct ControlEdit {
    enum Kind { Hide, MoveTo, Recaption, Resize };
    SectionKind section = SectionKind::Detail;
    QString control;
    Kind kind = Hide;
    int left = 0;     // MoveTo
    QString caption;  // Recaption
    int width = 0;    // Resize
};

struct ProgrammeOption {
    std::function<bool()> chosen;  // true when the option's shared variable is 1
    std::vector<ControlEdit> edits;
};

// A caption that drops to a smaller font when the value it will show is long.
struct CaptionSizeRule {
    QString key;
    std::function<QString()> value;
    int longerThan = 0;  // characters
    double size = 0;     // points
};

struct SheetSettings {
    QString name;  // the stored design, and the window's name
    int kind = 0;  // the Report_Kind it prints
    std::vector<SheetStep> steps;

    QStringList scoreBoxes;                // GradesOnly: detail controls by name
    std::vector<ProgrammeOption> options;  // ProgrammeOptions

    std::vector<CaptionKey> headerKeys;  // HeaderCaptions, tried in this order
    int headerPositions = 0;             // only the first N report-header controls; 0 = all
    std::optional<CaptionSizeRule> headerSize;

    std::vector<CaptionKey> footerKeys;  // GradeSummary
    QString examinerPrefix = QStringLiteral(":___");

    std::array<int, 4> rowHeights{280, 300, 320, 340};  // Line_Height 1..4
    double rowRuleFactor = 1.0;  // the row rule's top is Int(factor x row height)
    QString pageOfPages = QStringLiteral("Page  %p  of  %P");
    int pageHeaderHeight = 20;  // PageHeaderHeight

    bool hasStep(SheetStep s) const;
};

// What a build of a sheet takes from the report options and the open course, handed in by
// whoever builds it (the sheet windows fill it from the program's shared state).
struct SheetOptions {
    int content = 0;       // 1: grades only (GradesOnly)
    int audience = 0;      // 2: individual lecturers (SignatureBlock)
    int lineHeight = 0;    // the row-height step 1..4; 0 when none is chosen
    int pageNoOn = 0;      // 1: page numbers
    int pageNoFormat = 0;  // 2: page of pages
    QString examiner;      // the lecturer's name as printed; "" when there is none
    int* reloadCount = nullptr;  // the counter of ReloadOnce; none: every build reloads once
};

// The control of a section whose trimmed name, or else trimmed caption, is exactly `key`
// (case-sensitive, blanks trimmed); nullptr when there is none, which is no error.
SheetControl* Find_Control(SheetSection& section, QStringView key);

class SheetFrame {
public:
    // A sheet over its stored design.
    explicit SheetFrame(const SheetSettings& settings);
    // A sheet over a design of the caller's (tests, or a design not kept in the store).
    SheetFrame(const SheetSettings& settings, std::optional<SheetLayout> design);

    // False when the stored design could not be read; the sheet then prints nothing.
    bool hasDesign() const { return m_design.has_value(); }
    QString designError() const { return m_designError; }

    // Called by HideWindow: the sheet's own window shrinks to nothing and hides.
    void setHideWindow(std::function<void()> hide) { m_hideWindow = std::move(hide); }
    // Lets the windows handle their pending events (after HideWindow, and when the sheet
    // ends); without it nothing waits.
    void setPause(std::function<void()> pause) { m_pause = std::move(pause); }

    // Builds the sheet from a fresh copy of its design and runs the sheet's steps with the
    // options given.
    void DataReport_Initialize(const SheetOptions& options);
    // The sheet ends: the main window is unlocked, pending events run, the main window
    // gets the focus.
    void DataReport_Terminate();
    void DataReport_Deactivate() {}

    const SheetSettings& settings() const { return m_settings; }
    const SheetLayout& layout() const { return m_layout; }
    // How many times the sheet was built from its design during the last initialisation
    // (2 when the reload step rebuilt it).
    int builds() const { return m_builds; }

private:
    void build();
    void gradesOnly();
    void programmeOptions();
    void headerCaptions();
    void gradeSummary();
    void examinerName();
    void rowHeight();
    void rulesAndCentring();
    void signatureBlock();
    void pageNumbers();
    void collapseFooter();

    SheetSettings m_settings;
    std::optional<SheetLayout> m_design;
    QString m_designError;
    SheetLayout m_layout;
    std::function<void()> m_hideWindow;
    std::function<void()> m_pause;
    SheetOptions m_options;
    int m_builds = 0;
};

}  // namespace sheets
