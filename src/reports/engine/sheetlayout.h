#pragma once
// The design of a printed result sheet: page setup and five bands of controls, every position
// and size in twips (1/1440 inch). A layout is a plain value: each sheet instance copies the
// stored design and adapts its copy (captions, visibility, heights, widths) before it is paged,
// so nothing one showing changes can leak into the next.

#include <QColor>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace sheets {

// A4 portrait, the only paper the sheets are designed for.
constexpr double kPaperWidthTwips = 11905.5;   // 210 mm
constexpr double kPaperHeightTwips = 16837.8;  // 297 mm
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

struct SheetFont {
    QString name = QStringLiteral("Arial");
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const SheetFont&, const SheetFont&) = default;
};

enum class Align { Left, Right, Center };

enum class ControlKind {
    Label,    // a fixed caption, which may hold the page codes %p and %P
    TextBox,  // one field of the current row
    Image,    // a picture, or without one a solid black bar (the sheets' rules)
    Line,     // a thin straight line from the box's top-left to its bottom-right corner
};

struct SheetControl {
    ControlKind kind = ControlKind::Label;
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;

    QString caption;     // labels only
    QString dataField;   // text boxes only
    QString picture;     // images only: a picture of the layout store, empty for a bar
    SheetFont font;
    Align align = Align::Left;
    QColor foreColor = Qt::black;
    std::optional<QColor> backColor;  // none: transparent

    // Only labels carry a caption; the other kinds have nothing to compare against.
    bool hasCaption() const { return kind == ControlKind::Label; }
    int bottom() const { return top + height; }
};

enum class SectionKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };

struct SheetSection {
    SectionKind kind = SectionKind::Detail;
    QString name;
    int height = 0;
    bool visible = true;
    std::vector<SheetControl> controls;  // in layout order; later controls paint on top

    // The room the section takes: its set height or the lowest bottom of its visible
    // controls, whichever is more; nothing when the section itself is hidden.
    int printedHeight() const;

    // Exact, case-sensitive comparison of the trimmed name or the trimmed caption (labels
    // only), walking the controls in layout order; nullptr when none matches.
    SheetControl* findByName(QStringView name);
    const SheetControl* findByName(QStringView name) const;
    SheetControl* findByCaption(QStringView caption);
    const SheetControl* findByCaption(QStringView caption) const;
};

struct SheetMargins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct SheetLayout {
    QString name;
    int width = 0;  // the report width the designer drew on
    SheetMargins margins;
    SheetFont font;  // for controls that name no font of their own
    // Always five, in the order of SectionKind.
    std::array<SheetSection, 5> sections;

    SheetSection& section(SectionKind kind) { return sections[static_cast<int>(kind)]; }
    const SheetSection& section(SectionKind kind) const { return sections[static_cast<int>(kind)]; }
    // 1-based position, as the sheets address their sections: 1 report header ... 5 report footer.
    SheetSection& sectionAt(int position) { return sections.at(position - 1); }
    const SheetSection& sectionAt(int position) const { return sections.at(position - 1); }

    // The control of that trimmed name in any section, or nullptr.
    SheetControl* findControl(QStringView name);
    const SheetControl* findControl(QStringView name) const;
};

// The section kinds in their fixed order.
constexpr std::array<SectionKind, 5> kSectionOrder{SectionKind::ReportHeader,
                                                   SectionKind::PageHeader, SectionKind::Detail,
                                                   SectionKind::PageFooter,
                                                   SectionKind::ReportFooter};

}  // namespace sheets
