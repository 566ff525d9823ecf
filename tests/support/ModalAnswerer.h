#pragma once
// Answers the modal dialogs that open while it lives, so that code which asks the
// user can run in tests. It installs itself as the process's modal hook, which every
// alert and file dialog of the program consults, and it also presses the chosen
// button of any other message box that runs modally. It keeps each box's text.
// Answerers nest: the newest answers until it ends, then the one before it again.
// Every test runs inside one that cancels whatever the test does not answer.
#include "foundation/ModalHook.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;

namespace testsupport {

class ModalAnswerer : public QObject, public Util::ModalHook {
    Q_OBJECT
public:
    // A box without the chosen button gets its escape button, else it is closed.
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~ModalAnswerer() override;

    // Presses the button with this label instead (the multiple-choice alert's).
    void pressButtonLabelled(const QString& label) { mLabel = label; }
    // Fills in the dialog's checkbox, text field or number field before answering.
    void setCheckbox(bool ticked) { mCheckbox = ticked; }
    void setText(const QString& text) { mText = text; }
    void setNumber(double value) { mNumber = value; }
    // The paths every file dialog answers with; none (the default) cancels.
    void setFiles(const QStringList& paths) { mFiles = paths; }
    // Sees every dialog before it is answered, e.g. to check its controls.
    void setInspector(std::function<void(QDialog&)> inspect) { mInspect = std::move(inspect); }

    const QStringList& texts() const { return mTexts; }
    const std::vector<Util::FileDialogRequest>& fileRequests() const { return mFileRequests; }
    int dialogsSeen() const { return mDialogsSeen; }

    // A chosen button that is disabled is left alone: a dialog that enables it
    // later offers itself again.
    void answerDialog(QDialog& dialog) override;
    QStringList answerFileDialog(const Util::FileDialogRequest& request) override;

private:
    void answerOpenBox();
    void fillIn(QDialog& dialog) const;
    QAbstractButton* chosenButton(QDialog& dialog) const;

    QMessageBox::StandardButton mAnswer;
    QString mLabel;
    std::optional<bool> mCheckbox;
    std::optional<QString> mText;
    std::optional<double> mNumber;
    QStringList mFiles;
    std::function<void(QDialog&)> mInspect;
    QStringList mTexts;
    std::vector<Util::FileDialogRequest> mFileRequests;
    int mDialogsSeen = 0;
    QPointer<QDialog> mLastDialog;
    Util::ModalHook* mPreviousHook = nullptr;
    QTimer mTimer;
};

} // namespace testsupport
