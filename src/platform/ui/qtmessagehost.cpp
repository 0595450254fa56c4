#include "platform/ui/qtmessagehost.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr int vbOKCancel = 1;
constexpr int vbYesNoCancel = 3;
constexpr int vbRetryCancel = 5;
constexpr int vbQuestion = 32;
constexpr int vbCancel = 2;
constexpr int vbRetry = 4;

// A box belongs to the window the user is in; a disabled window (the main window while a
// dialog is open) would disable the box with it.
QWidget* ownerWindow()
{
    QWidget* w = QApplication::activeWindow();
    if (w && w->isEnabled() && w->isVisible())
        return w;
    return nullptr;
}

QString boxTitle(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

}  // namespace

int QtMessageHost::messageBox(const QString& prompt, int flags, const QString& title)
{
    QMessageBox box(ownerWindow());
    box.setWindowTitle(boxTitle(title));
    // The prompts are shown as written: no markup, blanks kept.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);

    switch (flags & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    struct Answer {
        QMessageBox::StandardButton button;
        int value;
    };
    QList<Answer> answers;
    switch (flags & 7) {
    case vbOKCancel: answers = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNoCancel:
        answers = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: answers = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: answers = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: answers = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Answer& a : answers)
        buttons |= a.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(answers.first().button);
    // Closing a Yes/No box with Escape or the title bar counts as its last button, as the
    // boxes the program was designed with do.
    box.setEscapeButton(answers.last().button);

    const int pressed = box.exec();
    for (const Answer& a : answers) {
        if (pressed == a.button)
            return a.value;
    }
    return answers.last().value;
}

QString QtMessageHost::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog box(ownerWindow());
    box.setWindowTitle(boxTitle(title));
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

void QtMessageHost::install()
{
    static QtMessageHost host;
    setMessageHost(&host);
}
