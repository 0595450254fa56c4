/*
 * Turns a stored sheet design into the layout that is shown. DataReport_Initialize stores the
 * options and calls build(), which copies m_design into m_layout and then runs the steps named in
 * the settings, each one changing that copy in place. Because the steps share m_layout, their
 * order counts: rulesAndCentring() reads the detail height that rowHeight() sets, and
 * collapseFooter() acts on the visibility left by earlier steps. The main window is reached
 * through one link shared by all frames, and DataReport_Terminate releases it.
 */
#include "reports/engine/sheetframe.h"

#include "platform/core/vbtext.h"
#include "reports/engine/layoutfile.h"

#include <algorithm>

namespace sheets {

namespace {

// The single link lives in a function-local static, so it is built on first use and can be
// installed at any point of start-up. Both hooks start empty, and since calling an empty
// std::function throws, callers test each one first.
MainWindowLink& link()
{
    static MainWindowLink l;
    return l;
}

}  // namespace

void setMainWindowLink(MainWindowLink l) { link() = std::move(l); }
const MainWindowLink& mainWindowLink() { return link(); }

bool SheetSettings::hasStep(SheetStep s) const
{
    return std::find(steps.begin(), steps.end(), s) != steps.end();
}

// The name search covers the whole section before any caption is looked at, so a control named
// like the key wins even over an earlier control that has the key as its caption.
SheetControl* Find_Control(SheetSection& section, QStringView key)
{
    if (SheetControl* c = section.findByName(key))
        return c;
    return section.findByCaption(key);
}

SheetFrame::SheetFrame(const SheetSettings& settings)
    : m_settings(settings), m_design(loadSheetLayout(settings.name, &m_designError))
{
}

SheetFrame::SheetFrame(const SheetSettings& settings, std::optional<SheetLayout> design)
    : m_settings(settings), m_design(std::move(design))
{
    if (!m_design)
        m_designError = QStringLiteral("no design");
}

void SheetFrame::DataReport_Initialize(const SheetOptions& options)
{
    // The options are copied, but reloadCount still points at the caller's counter, which must
    // therefore outlive the build.
    m_options = options;
    // Reset here and not in build(), because the reload step calls build() again and both passes
    // must be counted.
    m_builds = 0;
    build();
}

void SheetFrame::DataReport_Terminate()
{
    // Unlocking comes first because a disabled window cannot take the focus, which is asked for
    // last.
    if (mainWindowLink().setEnabled)
        mainWindowLink().setEnabled(true);
    if (m_pause)
        m_pause();
    if (mainWindowLink().setFocus)
        mainWindowLink().setFocus();
}

void SheetFrame::build()
{
    ++m_builds;
    // Starting from the design again discards all edits of an earlier build. Without a design the
    // layout is empty, and the steps simply find no controls to change.
    m_layout = m_design ? *m_design : SheetLayout{};
    for (const SheetStep step : m_settings.steps) {
        switch (step) {
        case SheetStep::GradesOnly:
            if (m_options.content == 1)
                gradesOnly();
            break;
        case SheetStep::ProgrammeOptions:
            programmeOptions();
            break;
        case SheetStep::HideWindow:
            if (m_hideWindow)
                m_hideWindow();
            if (m_pause)
                m_pause();
            break;
        case SheetStep::LockMainWindow:
            if (mainWindowLink().setEnabled)
                mainWindowLink().setEnabled(false);
            break;
        case SheetStep::ReloadOnce:
            // The first build of a showing hands over to a second one, made afresh from the
            // design; that one finds the counter raised, lowers it and is the sheet shown.
            // Whatever the first build would still have done belongs to an instance nobody
            // sees, so it stops here. The window itself stays: closing and reopening it
            // would only flash it on the screen.
            {
                int alone = 0;
                int& count = m_options.reloadCount ? *m_options.reloadCount : alone;
                // With the caller's counter at 0, the outer build raises it to 1 and the inner one
                // sets it back to 0 and runs on, so builds() gives 2 and the next showing starts
                // from 0 again. Steps listed before this one run in both passes, their hooks
                // included.
                if (count < 1) {
                    ++count;
                    build();
                    return;
                }
                count = 0;
            }
            break;
        case SheetStep::HeaderCaptions:
            headerCaptions();
            break;
        case SheetStep::GradeSummary:
            gradeSummary();
            break;
        case SheetStep::ExaminerName:
            examinerName();
            break;
        case SheetStep::RowHeight:
            rowHeight();
            break;
        case SheetStep::RulesAndCentring:
            rulesAndCentring();
            break;
        case SheetStep::SignatureBlock:
            if (m_options.audience == 2)
                signatureBlock();
            break;
        case SheetStep::PageNumbers:
            pageNumbers();
            break;
        case SheetStep::CollapseFooter:
            collapseFooter();
            break;
        case SheetStep::PageHeaderHeight:
            m_layout.section(SectionKind::PageHeader).height = m_settings.pageHeaderHeight;
            break;
        }
    }
}

void SheetFrame::gradesOnly()
{
    for (SheetControl& c : m_layout.section(SectionKind::Detail).controls)
        if (m_settings.scoreBoxes.contains(vb::Trim(c.name)))
            c.visible = false;
}

void SheetFrame::programmeOptions()
{
    // Options apply in list order, so when two chosen ones move the same control the later one
    // decides. No edit shows a control again once it is hidden. An edit whose control is not in
    // the named section is skipped.
    for (const ProgrammeOption& option : m_settings.options) {
        if (!option.chosen || !option.chosen())
            continue;
        for (const ControlEdit& edit : option.edits) {
            SheetControl* c = m_layout.section(edit.section).findByName(edit.control);
            if (!c)
                continue;
            switch (edit.kind) {
            case ControlEdit::Hide:
                c->visible = false;
                break;
            case ControlEdit::MoveTo:
                c->left = edit.left;
                break;
            case ControlEdit::Recaption:
                if (c->hasCaption())
                    c->caption = edit.caption;
                break;
            case ControlEdit::Resize:
                c->width = edit.width;
                break;
            }
        }
    }
}

namespace {

// Replaces every caption key of the first `positions` controls (0: all). The first key that
// matches gives the caption; what it wrote is the course's own text and is never taken for
// a key in its turn.
void replaceKeys(SheetSection& section, const std::vector<CaptionKey>& keys, int positions,
                 const std::optional<CaptionSizeRule>& sizeRule)
{
    const int count = static_cast<int>(section.controls.size());
    // The limit counts controls of any kind, not just labels, and is cut to the section's size: 5
    // positions over 3 controls gives 3.
    const int last = positions > 0 ? std::min(positions, count) : count;
    for (int i = 0; i < last; ++i) {
        SheetControl& c = section.controls[i];
        if (!c.hasCaption())
            continue;
        const QString text = vb::Trim(c.caption);
        // The size rule has to look at the caption while it still holds the key, before the loop
        // below overwrites it. With longerThan at 30, a value of 30 characters keeps its font and
        // one of 31 gets the smaller size.
        if (sizeRule && text == sizeRule->key && sizeRule->value &&
            sizeRule->value().size() > sizeRule->longerThan)
            c.font.size = sizeRule->size;
        for (const CaptionKey& k : keys) {
            if (text == k.key) {
                // A key without a value function blanks the caption, so the key itself is not
                // printed.
                c.caption = k.value ? k.value() : QString();
                break;
            }
        }
    }
}

}  // namespace

void SheetFrame::headerCaptions()
{
    replaceKeys(m_layout.section(SectionKind::ReportHeader), m_settings.headerKeys,
                m_settings.headerPositions, m_settings.headerSize);
}

void SheetFrame::gradeSummary()
{
    replaceKeys(m_layout.section(SectionKind::ReportFooter), m_settings.footerKeys, 0,
                std::nullopt);
}

void SheetFrame::examinerName()
{
    // Without a name the line stays as designed. Otherwise each label whose trimmed caption starts
    // with the prefix is replaced as a whole, not just its prefix.
    if (m_options.examiner.isEmpty())
        return;
    for (SheetControl& c : m_layout.section(SectionKind::ReportFooter).controls)
        if (c.hasCaption() && vb::Trim(c.caption).startsWith(m_settings.examinerPrefix))
            c.caption = QStringLiteral(": ") + m_options.examiner;
}

void SheetFrame::rowHeight()
{
    // Steps 1 to 4 map to indexes 0 to 3, so step 3 takes the third height, 320 by default. Any
    // other value keeps the design's height and stays out of the array.
    if (m_options.lineHeight >= 1 && m_options.lineHeight <= 4)
        m_layout.section(SectionKind::Detail).height = m_settings.rowHeights[m_options.lineHeight - 1];
}

void SheetFrame::rulesAndCentring()
{
    SheetSection& detail = m_layout.section(SectionKind::Detail);
    const int h = detail.height;
    // The width alone tells the controls apart: up to 15 is a vertical rule, 6 to 3499 a box to
    // centre, above 5000 the row rule; 3500 to 5000 is left alone. Step 1 only stretches the
    // vertical rules. In a row of 300, a box 240 high gets top 30. Widths 6 to 15 meet both first
    // tests, but their height is then already h, so centring gives 0 again.
    for (SheetControl& c : detail.controls) {
        const int w = c.width;
        if (w <= 15 && m_options.lineHeight > 0) {
            c.height = h;
            c.top = 0;
        }
        if (w > 5 && w < 3500 && m_options.lineHeight > 1)
            c.top = static_cast<int>(vb::Int((h - c.height) / 2.0));
        if (w > 5000 && m_options.lineHeight > 1)
            c.top = static_cast<int>(vb::Int(m_settings.rowRuleFactor * h));
    }
}

void SheetFrame::signatureBlock()
{
    // This must run before collapseFooter(), which sets hidden controls to height 0; a label shown
    // only after that would have no box left to print in.
    for (SheetControl& c : m_layout.section(SectionKind::ReportFooter).controls)
        c.visible = true;
}

void SheetFrame::pageNumbers()
{
    SheetSection& footer = m_layout.section(SectionKind::PageFooter);
    // The page-number label is known by its position, as the first control of the page footer, and
    // not by its name.
    SheetControl* paging = footer.controls.empty() ? nullptr : &footer.controls.front();
    if (m_options.pageNoOn == 1) {
        if (!paging)
            return;
        paging->visible = true;
        paging->height = 255;
        if (m_options.pageNoFormat == 2 && paging->hasCaption())
            paging->caption = m_settings.pageOfPages;
        return;
    }
    // The label must lose its height along with the band, because printedHeight() takes the lowest
    // visible bottom and would otherwise keep room for it. A label of height 0 is also not
    // painted.
    if (paging)
        paging->height = 0;
    footer.height = 0;
}

void SheetFrame::collapseFooter()
{
    SheetSection& footer = m_layout.section(SectionKind::ReportFooter);
    for (SheetControl& c : footer.controls) {
        if (!c.visible) {
            c.height = 0;
            c.top = 0;
        }
    }
    // With the set height gone, the visible controls alone decide the room: a footer designed 2000
    // high whose lowest visible bottom is 600 prints 600 high.
    footer.height = 0;
}

}  // namespace sheets
