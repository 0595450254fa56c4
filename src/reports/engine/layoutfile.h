#pragma once
// Sheet designs are stored as JSON files compiled into the program under
// ":/reports/layouts/NAME.json"; pictures they name live beside them.
//
// {
//   "name": "ca", "width": 9225,
//   "margins": {"left": 2040, "right": 340, "top": 300, "bottom": 450},
//   "font": {"name": "Arial", "size": 8.25},
//   "sections": [                       // exactly five, in this order:
//     {"kind": "reportHeader", "name": "Section4", "height": 1905, "controls": [...]},
//     {"kind": "pageHeader", ...}, {"kind": "detail", ...},
//     {"kind": "pageFooter", ...}, {"kind": "reportFooter", ...}
//   ]
// }
// A control: {"kind": "label" | "textBox" | "image" | "line", "name": "Label1",
//   "left": 0, "top": 0, "width": 100, "height": 100, "visible": true,
//   "caption": "..." (label), "field": "sn" (text box), "picture": "logo.png" (image),
//   "font": {"name", "size", "bold", "italic", "underline"} (each falls back to the report font),
//   "align": "left" | "right" | "center", "foreColor": "#000000", "backColor": "#ffffff"}

#include "reports/engine/sheetlayout.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace sheets {

// Where the stored designs live.
QString layoutStorePath(const QString& fileName);

// A fresh copy of the stored design NAME; nullopt with a reason in *error when the design is
// missing or malformed.
std::optional<SheetLayout> loadSheetLayout(const QString& name, QString* error = nullptr);

// Reads one design from its JSON text.
std::optional<SheetLayout> parseSheetLayout(const QByteArray& json, QString* error = nullptr);

// A picture named by a design, read once per run and shared; a null image when it is missing.
QImage layoutPicture(const QString& picture);

}  // namespace sheets
