#pragma once
// The modal questions and messages put to the user, on the GUI thread. Alert texts
// are rich text ("<BR>" breaks a line, and so does "\n"): a caller that puts a file
// path, a name or a message read from a file into one escapes that part with
// escapeForAlert first, so that it shows as written and cannot inject markup.
#include <string>

namespace Util {

// Set while an alert is open. The checkbox, image and text alerts refuse to open
// over another alert (they return false and show nothing).
bool alertActive();
void setAlertActive(bool active);

// The text, marked up to show literally inside an alert.
std::string escapeForAlert(const std::string& text);

// Buttons: OK alone unless choice; with choice, Yes and No when yesNo, else OK and
// Cancel. Each returns true when the answer was OK or Yes.
//
// A message (choice false) with a delay in seconds keeps its button disabled, and
// labelled "Skimmed it!", for that long; it then returns true whenever it closes.
bool showAlert(std::string text, bool choice = false, bool yesNo = false, float delay = 0.0f, bool withIcon = true);
// The checkbox's final state goes back to boxState, whatever the answer.
bool showAlertWithCheckbox(std::string text, std::string checkboxLabel, bool& boxState, bool choice, bool yesNo);
// A picture with the buttons (and the checkbox when its label is not empty); the
// text is shown only when the picture cannot be loaded.
bool showAlertWithCheckboxAndImage(std::string imagePath, std::string text, std::string checkboxLabel,
                                   bool& boxState, bool choice, bool yesNo);
// One button per non-empty label, label1 first and default; the index of the
// button pressed in that order, or -1 when the box closed without one.
int showMultichoiceAlert(std::string text, std::string label1, std::string label2, std::string label3 = "",
                         std::string label4 = "");
// A one-line text field holding value; its final text goes back to value whatever
// the answer. True for OK.
bool askForTextInput(std::string text, std::string& value, bool choice);
// A number field within min..max showing decimals places; there is no cancel.
float showAlertForNumber(std::string text, float min, float max, float value, int decimals);
// Says whether the file is missing or was found but could not be opened.
void showMissingFileAlert(std::string path);

// Logs the formatted text (at most 2047 characters) at WARN level; shows nothing.
void showDebugWarning(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Writes a backtrace of at most 10 frames of the calling thread to standard error.
void bt();

} // namespace Util
