#pragma once
// Veltrin's own pictures, drawn when needed: the Ok button of its window and its icon.

#include <QIcon>
#include <QPixmap>

namespace updatepictures {

// The Ok button: 87 x 42 pixels, a dark green button with the word Ok.
QPixmap okButton();

// The program's icon: a green arrow going down into a box.
QIcon programIcon();

}  // namespace updatepictures
