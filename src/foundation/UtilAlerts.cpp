/*
 * Builds each question as a Qt dialog on the stack, runs it modally and turns the button pressed
 * into a bool, an index or a value. Alerts that hold an ActiveAlert share one flag, by which
 * timer-driven code can tell that a question is open and hold back. Text comes in as local 8-bit
 * strings and is shown as rich text. The widgets placed in a dialog are its children and die with
 * it, so their state is read before the function returns.
 */
#include "foundation/UtilAlerts.h"

#include "foundation/GUIHooks.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilFiles.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Util {
namespace {

// A plain flag without locking, because alerts run on the GUI thread.
bool __dialogActive = false;

const Qt::WindowFlags kAlertFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint;
const QString kButtonMargins = "QPushButton{margin-left: 5px; margin-right: 5px;}";
const char* const kIconPath = "./Resources/ui/appIcon2.png";
constexpr int kIconHeight = 48;
// How often a message with a delay looks at the clock while it waits for events.
constexpr int kDelayPollMs = 50;

// Holds the alert-active flag for the life of one alert.
class ActiveAlert {
public:
    ActiveAlert() { __dialogActive = true; }
    ~ActiveAlert() { __dialogActive = false; }
    ActiveAlert(const ActiveAlert&) = delete;
    ActiveAlert& operator=(const ActiveAlert&) = delete;
};

QString fromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str(), int(text.size())); }

QString richText(const std::string& text) { return fromLocal(text).replace('\n', "<BR>"); }

// Call this before show(): setWindowFlags hides a widget that is already visible.
void giveCommonLook(QWidget& box)
{
    box.setWindowFlags(kAlertFlags);
    box.setWindowModality(Qt::ApplicationModal);
}

void setIcon(QMessageBox& box)
{
    // The path is relative to the working directory. When the image does not load, the box simply
    // goes without an icon.
    const QPixmap icon(kIconPath);
    if (!icon.isNull())
        box.setIconPixmap(icon.scaledToHeight(kIconHeight, Qt::FastTransformation));
}

void setText(QMessageBox& box, const std::string& text)
{
    box.setTextFormat(Qt::RichText);
    box.setText(richText(text));
}

// Over the main window once it is shown; before that on its own, looking like it.
QWidget* parentWhenShown(QMessageBox& box)
{
    QWidget* window = mainWindow();
    if (window && window->isVisible())
        return window;
    // A box without a parent inherits no style sheet, so the main window's is copied.
    if (window)
        box.setStyleSheet(window->styleSheet());
    box.setWindowTitle("Favels");
    return nullptr;
}

void installButtons(QMessageBox& box, bool choice, bool yesNo)
{
    // yesNo counts only together with choice. In both questions the affirmative button is the
    // default, so Enter accepts.
    if (!choice) {
        box.setStandardButtons(QMessageBox::Ok);
    } else if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    }
}

// The counterpart of installButtons for dialogs built on QDialogButtonBox, whose button type is a
// separate enum; the two must offer the same choices.
QDialogButtonBox::StandardButtons buttonSet(bool choice, bool yesNo)
{
    if (!choice)
        return QDialogButtonBox::Ok;
    return yesNo ? QDialogButtonBox::Yes | QDialogButtonBox::No : QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
}

bool answeredYes(const QMessageBox& box)
{
    // When no button was clicked, clickedButton is null and standardButton gives NoButton, which
    // counts as a no.
    const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

// The message stays up, its button disabled, for delay seconds: the reader cannot
// click it away unread.
void runDelayedMessage(QMessageBox& box, float delay)
{
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    const float start = Loggin::getCurrentTime();
    box.show();
    ok->setEnabled(false);
    ok->setText("Skimmed it!");
    // The timer is connected to nothing: its timeouts only wake processEvents, which would
    // otherwise wait for user input and miss the end of the delay.
    QTimer wake;
    wake.start(kDelayPollMs);
    bool enabled = false;
    while (box.isVisible()) {
        // The clock is read at least about every 50 ms, so with a delay of 3 the button comes
        // alive shortly after 3 seconds.
        if (!enabled && Loggin::getCurrentTime() - start > delay) {
            ok->setEnabled(true);
            enabled = true;
        }
        // The hook may answer and close the box, so visibility is tested again before waiting for
        // events that might never come. With a hook installed the loop does not wait at all, so
        // that the hook is soon asked again.
        ModalHook* hook = modalHook();
        if (hook)
            hook->answerDialog(box);
        if (box.isVisible())
            QApplication::processEvents(hook ? QEventLoop::AllEvents : QEventLoop::WaitForMoreEvents);
    }
}

int numberFieldWidth(float max, int decimals)
{
    // A max of 1 or less counts as one digit, which also keeps zero and negative numbers away from
    // log10. For max 500 and 2 decimals the width is (2 + 2) * 8 + 38 = 70 pixels.
    const int integerDigits = max > 1.0f ? int(std::log10(max)) : 1;
    return (std::max(decimals, 0) + integerDigits) * 8 + 38;
}

QLabel* pictureLabel(QDialog& dialog, const std::string& imagePath)
{
    const ImageData image = loadImage(imagePath);
    // Null tells the caller to show the words instead.
    if (!image.pixels)
        return nullptr;
    auto* label = new QLabel(&dialog);
    // copy() gives the image pixels of its own, so what is shown does not depend on the loaded
    // buffer.
    label->setPixmap(QPixmap::fromImage(ImageCodec::wrapRGBA(image.pixels, image.width, image.height).copy()));
    label->setGeometry(5, 5, image.width, image.height);
    return label;
}

} // namespace

bool alertActive() { return __dialogActive; }
void setAlertActive(bool active) { __dialogActive = active; }

std::string escapeForAlert(const std::string& text)
{
    // A "<" becomes an entity that shows as "<" and opens no tag. Newlines pass through and still
    // break the line. Escape each part once only, or the entities themselves become visible.
    const QByteArray escaped = fromLocal(text).toHtmlEscaped().toLocal8Bit();
    return std::string(escaped.constData(), size_t(escaped.size()));
}

bool showAlert(std::string text, bool choice, bool yesNo, float delay, bool withIcon)
{
    ActiveAlert active;
    QMessageBox box(mainWindow());
    giveCommonLook(box);
    box.setStyleSheet("QPushButton");
    if (withIcon)
        setIcon(box);
    setText(box, text);
    installButtons(box, choice, yesNo);
    // A delay is ignored for a question. A plain message has a single button, so true is its only
    // answer.
    if (!choice && delay != 0.0f) {
        runDelayedMessage(box, delay);
        return true;
    }
    runModal(box);
    return answeredYes(box);
}

bool showAlertWithCheckbox(std::string text, std::string checkboxLabel, bool& boxState, bool choice, bool yesNo)
{
    // Refused before boxState is touched, so the caller's value stands.
    if (alertActive())
        return false;
    ActiveAlert active;
    QMessageBox box(mainWindow());
    giveCommonLook(box);
    box.setStyleSheet(kButtonMargins);
    setIcon(box);
    // The added breaks make room for the checkbox, which is placed by hand and not by the box's
    // layout.
    setText(box, text + "<BR><BR>");
    auto* checkbox = new QCheckBox(fromLocal(checkboxLabel), &box);
    checkbox->setChecked(boxState);
    installButtons(box, choice, yesNo);
    // Shown first because the box gets its final height only when it is laid out. At a height of
    // 200 the checkbox lands at y = 120.
    box.show();
    checkbox->setGeometry(40, box.height() - 80, 220, 20);
    runModal(box);
    boxState = checkbox->isChecked();
    return answeredYes(box);
}

bool showAlertWithCheckboxAndImage(std::string imagePath, std::string text, std::string checkboxLabel,
                                   bool& boxState, bool choice, bool yesNo)
{
    if (alertActive())
        return false;
    ActiveAlert active;
    QDialog dialog(mainWindow());
    dialog.setObjectName("MessageBox");
    giveCommonLook(dialog);
    dialog.setStyleSheet(kButtonMargins);
    QLabel* picture = pictureLabel(dialog, imagePath);
    // The picture sets the size, with a margin of 5 pixels on each side: 600 x 400 gives a dialog
    // of 610 x 410. Without a picture it is 400 x 200.
    const int width = picture ? picture->width() + 10 : 400;
    const int height = picture ? picture->height() + 10 : 200;
    dialog.setFixedSize(width, height);
    if (picture) {
        picture->move((width - picture->width()) / 2, 5);
    } else {
        // Without its picture the question would be missing: show the words instead.
        auto* words = new QLabel(richText(text), &dialog);
        words->setTextFormat(Qt::RichText);
        words->setWordWrap(true);
        words->setGeometry(10, 10, width - 20, height - 80);
    }
    // Later children are stacked above earlier ones, so the buttons and the checkbox must be
    // created after the picture, whose lower part they cover.
    auto* buttons = new QDialogButtonBox(buttonSet(choice, yesNo), &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Resized before the move, which uses the height: in a dialog 410 high, a button box of 30
    // goes to y = 350.
    buttons->resize(buttons->sizeHint());
    buttons->move(width - 200, height - 30 - buttons->height());
    auto* checkbox = new QCheckBox(fromLocal(checkboxLabel), &dialog);
    checkbox->setChecked(boxState);
    checkbox->setGeometry(40, height - 30, 320, 20);
    // Hidden, not left out, so that its state can still be read below: with an empty label
    // boxState comes back as it went in.
    checkbox->setVisible(!checkboxLabel.empty());
    const int result = runModal(dialog);
    boxState = checkbox->isChecked();
    return result == QDialog::Accepted;
}

int showMultichoiceAlert(std::string text, std::string label1, std::string label2, std::string label3,
                         std::string label4)
{
    ActiveAlert active;
    QMessageBox box;
    // The parent is set after construction because parentWhenShown may have to style and title the
    // box itself. The flags are handed over because setParent without them would make the box an
    // embedded child, not a window.
    box.setParent(parentWhenShown(box), box.windowFlags());
    giveCommonLook(box);
    // Appended, because parentWhenShown may already have put the main window's style sheet there.
    box.setStyleSheet(box.styleSheet() + kButtonMargins);
    setIcon(box);
    setText(box, text);
    // The first button is added even for an empty label. Later empty labels leave no gap in the
    // numbering: with label2 empty, pressing the button of label3 returns 1.
    std::vector<QPushButton*> buttons{box.addButton(fromLocal(label1), QMessageBox::AcceptRole)};
    for (const std::string* label : {&label2, &label3, &label4})
        if (!label->empty())
            buttons.push_back(box.addButton(fromLocal(*label), QMessageBox::YesRole));
    box.setDefaultButton(buttons.front());
    for (QPushButton* button : buttons)
        button->setMinimumWidth(160);
    runModal(box);
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? -1 : int(chosen - buttons.begin());
}

bool askForTextInput(std::string text, std::string& value, bool choice)
{
    if (alertActive())
        return false;
    ActiveAlert active;
    QMessageBox box;
    box.setParent(parentWhenShown(box), box.windowFlags());
    box.setStyleSheet(box.styleSheet() + kButtonMargins + "QDialog{min-height:200px; min-width: 330px;}\n");
    giveCommonLook(box);
    setIcon(box);
    setText(box, text + "<BR><BR>");
    auto* field = new QLineEdit(fromLocal(value), &box);
    installButtons(box, choice, false);
    box.show();
    field->setGeometry(80, box.height() - 70, 220, 20);
    field->setFocus();
    runModal(box);
    // The typed text is handed back even after Cancel, so a caller must look at the result before
    // using value.
    const QByteArray typed = field->text().toLocal8Bit();
    value.assign(typed.constData(), size_t(typed.size()));
    // Testing OK alone is enough, because installButtons was called with yesNo false and there is
    // no Yes button.
    return box.standardButton(box.clickedButton()) == QMessageBox::Ok;
}

float showAlertForNumber(std::string text, float min, float max, float value, int decimals)
{
    QMessageBox box(mainWindow());
    box.setObjectName("msgbox");
    box.setMinimumSize(600, 500);
    box.resize(600, 500);
    giveCommonLook(box);
    setIcon(box);
    setText(box, text + "<BR><BR>");
    auto* field = new QDoubleSpinBox(&box);
    field->setMaximum(max);
    field->setMinimum(min);
    field->setValue(value);
    field->setDecimals(std::max(decimals, 0));
    // Whole numbers get arrows to step with; a field with decimals is only typed into.
    field->setButtonSymbols(decimals <= 0 ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    field->resize(numberFieldWidth(max, decimals), 30);
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    field->move((box.width() - field->width()) / 2, box.height() - 80);
    field->selectAll();
    runModal(box);
    // The value is returned however the box was closed, and the spin box has kept it within min
    // and max.
    return float(field->value());
}

void showMissingFileAlert(std::string path)
{
    const std::string reason = fileExists(path) ? "The file was found, but... ):" : "The file wasn't found!";
    // The path and the working directory may hold characters that rich text would take for markup,
    // so both are escaped; the rest is fixed text.
    const std::string text = "There was a problem opening the file " + escapeForAlert(path) + ".  " + reason
                             + "  The working directory is " + escapeForAlert(pwd());
    QMessageBox box(QMessageBox::Warning, "Favels made a booboo!", QString(), QMessageBox::Ok);
    setText(box, text);
    runModal(box);
}

void showDebugWarning(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign that came in with an argument is not
    // read as a format again.
    Loggin::instance()(LOG_WARN, "%s", text);
}

void bt()
{
    void* frames[10];
    const int count = backtrace(frames, 10);
    // This variant writes straight to the descriptor without calling malloc, so it does not depend
    // on a working heap.
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

} // namespace Util
