/*
 * Builds a small sheet design and matching rows for tests to lay out and print. The control
 * helpers each return one control by value, and smallSheet puts them into the five sections.
 * numberedRows supplies the data: its column names sn and student_no are the fields the Detail
 * text boxes read, so the two must change together. Every call builds fresh objects, so a test can
 * alter its layout without touching another's.
 */
#pragma once
// A small sheet with round numbers, so page breaks can be worked out by hand:
// paper 16837.8 twips high, margins 1000 top and bottom, report header 2000, page header 500,
// detail 300, page footer 500, report footer 1000.
//   page 1: rows from y 3500 up to the page footer at 15337.8 -> 39 rows
//   later pages: rows from y 1500 -> 46 rows

#include "reports/engine/rowsource.h"
#include "reports/engine/sheetlayout.h"

#include <memory>

namespace sheetfixture {

using namespace sheets;

inline SheetControl label(const QString& name, int left, int top, int width, int height,
                          const QString& caption, Align align = Align::Left)
{
    SheetControl c;
    c.kind = ControlKind::Label;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.caption = caption;
    c.align = align;
    c.font.size = 12;
    c.font.bold = true;
    return c;
}

// Starts from a label with an empty caption, so it shares the bold 12-point font and left
// alignment. It sits at the top of its section and is 240 high.
inline SheetControl textBox(const QString& name, int left, int width, const QString& field)
{
    SheetControl c = label(name, left, 0, width, 240, QString());
    c.kind = ControlKind::TextBox;
    c.dataField = field;
    return c;
}

// An image control with neither caption nor picture set, for tests that need only a box of a given
// size.
inline SheetControl bar(const QString& name, int left, int top, int width, int height)
{
    SheetControl c;
    c.kind = ControlKind::Image;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

inline SheetLayout smallSheet()
{
    SheetLayout l;
    l.name = QStringLiteral("small");
    l.width = 9000;
    l.margins = {1000, 500, 1000, 1000};
    // Kinds are assigned by position first, because the lines below address the sections by kind.
    for (int i = 0; i < 5; ++i)
        l.sections[i].kind = kSectionOrder[i];
    l.section(SectionKind::ReportHeader).height = 2000;
    l.section(SectionKind::ReportHeader).controls = {
        label(QStringLiteral("Title"), 0, 0, 9000, 400, QStringLiteral("Small Result Sheet"),
              Align::Center)};
    l.section(SectionKind::PageHeader).height = 500;
    l.section(SectionKind::PageHeader).controls = {
        label(QStringLiteral("HNo"), 0, 0, 1000, 300, QStringLiteral("No.")),
        label(QStringLiteral("HName"), 1000, 0, 3000, 300, QStringLiteral("Name"))};
    // The 240-high text boxes stay inside the 300, so the row pitch is exactly 300: (15337.8 -
    // 3500) / 300 = 39.46, which gives 39 whole rows on page 1.
    l.section(SectionKind::Detail).height = 300;
    l.section(SectionKind::Detail).controls = {
        textBox(QStringLiteral("TNo"), 0, 900, QStringLiteral("sn")),
        textBox(QStringLiteral("TName"), 1000, 3000, QStringLiteral("student_no"))};
    l.section(SectionKind::PageFooter).height = 500;
    l.section(SectionKind::PageFooter).controls = {
        label(QStringLiteral("Paging"), 3000, 0, 3000, 300, QStringLiteral("Page  %p  of  %P"),
              Align::Center)};
    // After 36 rows the footer would end at 3500 + 10800 + 1000 = 15300, just above 15337.8; a
    // 37th row pushes it to 15600.
    l.section(SectionKind::ReportFooter).height = 1000;
    l.section(SectionKind::ReportFooter).controls = {
        label(QStringLiteral("Sum"), 0, 0, 4000, 300, QStringLiteral("End of sheet"))};
    return l;
}

// Rows numbered from 1 with registration numbers "REG/0001", ...
inline std::shared_ptr<RowTable> numberedRows(int count)
{
    auto t = std::make_shared<RowTable>(QStringList{QStringLiteral("sn"), QStringLiteral("student_no")},
                                        QList<QVariantList>{});
    // Values go in column order. The number is padded to four digits, so row 7 is REG/0007, and a
    // count of 0 leaves the table empty.
    for (int i = 1; i <= count; ++i)
        t->addRow({double(i), QStringLiteral("REG/%1").arg(i, 4, 10, QLatin1Char('0'))});
    return t;
}

}  // namespace sheetfixture
