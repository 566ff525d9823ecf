// Alerts answered by the test hook: the answer each kind returns, what it writes
// back, the alert-active flag that keeps some from opening over others, and the
// escaping of untrusted text.
#include "foundation/UtilAlerts.h"
#include "io/ImageFiles.h"
#include "support/ModalAnswerer.h"
#include "support/SteppingClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

#include <vector>

namespace {

using testsupport::ModalAnswerer;

// Opens the alerts of Util for real and lets a ModalAnswerer close them, so that each call returns
// without a user. An inspector passed to the answerer looks at the dialog while it is open and
// copies what it sees into locals, which are compared once the call is back. The alert-active flag
// is shared by the whole process, so several tests end by checking that it is down again.
// buttonTexts() gives the button labels in a form that can be compared.
QStringList buttonTexts(QDialog& dialog)
{
    QStringList texts;
    // Qt marks a shortcut letter with an ampersand, so "&Yes" has to be stripped to compare equal
    // to "Yes".
    for (QAbstractButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text().remove('&');
    // Button order differs between platforms, so the labels are sorted and the expected lists are
    // written in alphabetical order.
    texts.sort();
    return texts;
}

// One call of showAlert() with the button pressed and what must come of it. yesNo counts only
// together with choice: the case with choice false and yesNo true still shows a lone OK.
struct PlainCase {
    bool choice;
    bool yesNo;
    QMessageBox::StandardButton press;
    bool expected;
    QStringList buttons;
};

TEST(Alerts, PlainAlertReturnsTrueForOkOrYesOnly)
{
    const std::vector<PlainCase> cases = {
        {false, false, QMessageBox::Ok, true, {"OK"}},
        {false, true, QMessageBox::Ok, true, {"OK"}},
        {true, true, QMessageBox::Yes, true, {"No", "Yes"}},
        {true, true, QMessageBox::No, false, {"No", "Yes"}},
        {true, false, QMessageBox::Ok, true, {"Cancel", "OK"}},
        {true, false, QMessageBox::Cancel, false, {"Cancel", "OK"}},
    };
    for (const PlainCase& c : cases) {
        // The answerer has to exist before the alert opens, since showAlert() does not return
        // until the dialog is closed.
        ModalAnswerer answerer(c.press);
        QStringList shown;
        bool activeWhileOpen = false;
        answerer.setInspector([&](QDialog& dialog) {
            shown = buttonTexts(dialog);
            // Read from inside the open dialog; after the call the flag is down again and would
            // tell nothing.
            activeWhileOpen = Util::alertActive();
        });
        EXPECT_EQ(Util::showAlert("Save the changes?", c.choice, c.yesNo), c.expected) << c.choice << c.yesNo;
        EXPECT_EQ(shown, c.buttons);
        EXPECT_TRUE(activeWhileOpen);
        EXPECT_FALSE(Util::alertActive());
    }
}

TEST(Alerts, DelayedMessageCannotBeDismissedBeforeItsTime)
{
    testsupport::SteppingClock clock(10.0);
    ModalAnswerer answerer;
    std::vector<bool> enabledAtEachLook;
    QString label;
    answerer.setInspector([&](QDialog& dialog) {
        // The cast holds because this alert is a QMessageBox; an alert built on another dialog
        // class would need findChild() as in the other tests.
        QAbstractButton* ok = static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok);
        enabledAtEachLook.push_back(ok->isEnabled());
        label = ok->text();
        // The clock moves on by 0.6 at each look, so the looks fall at 0, 0.6 and 1.2 after
        // showing, and the last is the first one past the delay of 1.0.
        clock.advance(0.6);
    });
    EXPECT_TRUE(Util::showAlert("Read the release notes", false, false, 1.0f));
    // Looks at 0.6 s and 1.2 s after showing find it disabled and then enabled.
    EXPECT_EQ(enabledAtEachLook, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(label, "Skimmed it!");
    EXPECT_FALSE(Util::alertActive());
}

TEST(Alerts, CheckboxStateComesBackWhateverTheAnswer)
{
    for (QMessageBox::StandardButton press : {QMessageBox::Yes, QMessageBox::No}) {
        ModalAnswerer answerer(press);
        answerer.setCheckbox(true);
        QString checkboxLabel;
        answerer.setInspector([&](QDialog& dialog) { checkboxLabel = dialog.findChild<QCheckBox*>()->text(); });
        // Starts as the opposite of the ticked box, so a true afterwards was written by the alert,
        // for No as well as for Yes.
        bool dontAskAgain = false;
        EXPECT_EQ(Util::showAlertWithCheckbox("Replace the layer?", "Don't ask again", dontAskAgain, true, true),
                  press == QMessageBox::Yes);
        EXPECT_TRUE(dontAskAgain);
        EXPECT_EQ(checkboxLabel, "Don't ask again");
        EXPECT_EQ(answerer.texts(), QStringList{"Replace the layer?<BR><BR>"});
    }
}

TEST(Alerts, AlertsThatMustNotStackRefuseWhileAnotherIsOpen)
{
    ModalAnswerer answerer(QMessageBox::Yes);
    answerer.setCheckbox(false);
    answerer.setText("typed");
    // Raising the flag by hand stands for another alert being open, without having to nest two
    // dialogs.
    Util::setAlertActive(true);
    // Both values differ from what the answerer would put in, false and "typed", so any write by a
    // refused alert would show.
    bool boxState = true;
    std::string value = "kept";
    EXPECT_FALSE(Util::showAlertWithCheckbox("Question", "Tick", boxState, true, true));
    EXPECT_FALSE(Util::showAlertWithCheckboxAndImage("news.png", "News", "Tick", boxState, true, true));
    EXPECT_FALSE(Util::askForTextInput("Name?", value, true));
    EXPECT_TRUE(boxState);
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(answerer.dialogsSeen(), 0);
    // A plain alert opens all the same, and clears the flag when it closes.
    EXPECT_TRUE(Util::showAlert("Something happened"));
    EXPECT_FALSE(Util::alertActive());
}

TEST(Alerts, ImageDialogIsSizedByItsPicture)
{
    const std::string path = testfiles::inHome("news.png");
    ImageData picture = ImageData::blank(120, 60);
    ASSERT_TRUE(Util::saveImage(picture, path));
    ModalAnswerer answerer(QMessageBox::Yes);
    answerer.setCheckbox(true);
    QSize size;
    // Starts true so that the false expected below can come only from the inspector.
    bool checkboxShown = true;
    answerer.setInspector([&](QDialog& dialog) {
        size = dialog.size();
        checkboxShown = dialog.findChild<QCheckBox*>()->isVisible();
    });
    bool boxState = false;
    EXPECT_TRUE(Util::showAlertWithCheckboxAndImage(path, "News", "", boxState, true, true));
    // The 120 by 60 picture gives a dialog 10 larger each way.
    EXPECT_EQ(size, QSize(130, 70));
    // An empty checkbox label hides the box, yet the widget still exists, which is why findChild()
    // above can be dereferenced.
    EXPECT_FALSE(checkboxShown);

    ModalAnswerer declines(QMessageBox::No);
    QStringList words;
    declines.setInspector([&](QDialog& dialog) {
        size = dialog.size();
        for (QLabel* label : dialog.findChildren<QLabel*>())
            words << label->text();
    });
    EXPECT_FALSE(Util::showAlertWithCheckboxAndImage(testfiles::inHome("missing.png"), "Update now?", "Tick",
                                                     boxState, true, true));
    // With no picture to measure, the dialog takes a fixed size and shows the message as text
    // instead.
    EXPECT_EQ(size, QSize(400, 200));
    EXPECT_TRUE(words.contains("Update now?"));
}

TEST(Alerts, MultichoiceReturnsTheIndexOfThePressedButton)
{
    ModalAnswerer answerer;
    answerer.pressButtonLabelled("Animation");
    QStringList shown;
    answerer.setInspector([&](QDialog& dialog) { shown = buttonTexts(dialog); });
    // The result is the position among the labels passed, not on screen: "Animation" is the
    // second, hence 1. Empty labels get no button.
    EXPECT_EQ(Util::showMultichoiceAlert("Open as", "Layers", "Animation", "", ""), 1);
    EXPECT_EQ(shown, (QStringList{"Animation", "Layers"}));

    answerer.pressButtonLabelled("Layers");
    EXPECT_EQ(Util::showMultichoiceAlert("Open as", "Layers", "Animation", "Frames", "Sheet"), 0);
    // Closed without a choice.
    answerer.pressButtonLabelled("Nowhere");
    // No button bears the label asked for, so the dialog closes without a choice and -1 keeps that
    // apart from index 0.
    EXPECT_EQ(Util::showMultichoiceAlert("Open as", "Layers", "Animation"), -1);
    EXPECT_FALSE(Util::alertActive());
}

TEST(Alerts, TextPromptWritesBackTheFieldEvenWhenCancelled)
{
    for (QMessageBox::StandardButton press : {QMessageBox::Ok, QMessageBox::Cancel}) {
        ModalAnswerer answerer(press);
        answerer.setText("Sky layer");
        QString shownValue;
        answerer.setInspector([&](QDialog& dialog) { shownValue = dialog.findChild<QLineEdit*>()->text(); });
        std::string value = "Layer 1";
        EXPECT_EQ(Util::askForTextInput("Name the layer", value, true), press == QMessageBox::Ok);
        // The new text is written back on Cancel too, so a caller that wants the old value must
        // keep a copy or look at the return value.
        EXPECT_EQ(value, "Sky layer");
        // The inspector sees the field before the answer is typed, which shows that it opens with
        // the caller's string.
        EXPECT_EQ(shownValue, "Layer 1");
    }
}

// Arguments of a number prompt, and the width and arrows its field must have.
struct NumberCase {
    float max;
    int decimals;
    int width;
    bool arrows;
};

TEST(Alerts, NumberPromptFieldFitsItsDigits)
{
    // Width follows the digits to be shown: 1000 needs four and gets 62, while 1000 with two
    // decimals and 99999 with one both need six and get 78. A maximum of 0.5 with decimals of -3
    // is laid out like 1 with none. In these cases the arrows go wherever decimals are asked for.
    const std::vector<NumberCase> cases = {
        {1000.0f, 0, 62, true},
        {1000.0f, 2, 78, false},
        {1.0f, 0, 46, true},
        {0.5f, -3, 46, true},
        {99999.0f, 1, 78, false},
    };
    for (const NumberCase& c : cases) {
        ModalAnswerer answerer;
        int width = 0;
        bool arrows = false;
        answerer.setInspector([&](QDialog& dialog) {
            auto* field = dialog.findChild<QDoubleSpinBox*>();
            width = field->width();
            arrows = field->buttonSymbols() == QAbstractSpinBox::UpDownArrows;
        });
        Util::showAlertForNumber("Frames per second", 0.0f, c.max, 0.0f, c.decimals);
        EXPECT_EQ(width, c.width) << c.max << " " << c.decimals;
        EXPECT_EQ(arrows, c.arrows) << c.max << " " << c.decimals;
    }
}

TEST(Alerts, NumberPromptReturnsTheFieldWithinItsRange)
{
    ModalAnswerer answerer;
    answerer.setNumber(12.25);
    EXPECT_FLOAT_EQ(Util::showAlertForNumber("Scale", 1.0f, 100.0f, 3.0f, 2), 12.25f);
    // 500 lies above the maximum, so the field holds it at 100; 12.25 fits the range and the two
    // decimals and comes back whole.
    answerer.setNumber(500.0);
    EXPECT_FLOAT_EQ(Util::showAlertForNumber("Scale", 1.0f, 100.0f, 3.0f, 2), 100.0f);
}

TEST(Alerts, MissingFileAlertTellsMissingFromUnreadableAndEscapesThePath)
{
    // The name carries markup on purpose, and the file must exist so that the alert takes the
    // found-but-unreadable branch.
    const std::string present = testfiles::inHome("broken <b>doc</b>.fvd");
    testfiles::writeFile(present, "not a document");
    ModalAnswerer answerer;
    Util::showMissingFileAlert(present);
    Util::showMissingFileAlert(testfiles::inHome("gone.fvd"));
    ASSERT_EQ(answerer.texts().size(), 2);
    EXPECT_TRUE(answerer.texts()[0].contains("The file was found, but... ):"));
    EXPECT_TRUE(answerer.texts()[0].contains("broken &lt;b&gt;doc&lt;/b&gt;.fvd"));
    EXPECT_TRUE(answerer.texts()[1].contains("The file wasn't found!"));
    EXPECT_FALSE(Util::alertActive());
}

TEST(Alerts, EscapedTextShowsAsWritten)
{
    const std::string name = "<img src=x> & \"Layer\"";
    EXPECT_EQ(Util::escapeForAlert(name), "&lt;img src=x&gt; &amp; &quot;Layer&quot;");
    ModalAnswerer answerer;
    QString rendered;
    answerer.setInspector([&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->textFormat() == Qt::RichText) {
                QTextDocument document;
                // Rendering the label as HTML and reading it back as plain text shows what a user
                // would see. An unescaped tag would vanish here, and a bare newline would collapse
                // to a space, so the comparison covers the line break as well.
                document.setHtml(label->text());
                rendered = document.toPlainText();
            }
    });
    Util::showAlert("Couldn't load " + Util::escapeForAlert(name) + "\nTry again");
    EXPECT_EQ(rendered, QString::fromStdString("Couldn't load " + name + "\nTry again"));
}

} // namespace
