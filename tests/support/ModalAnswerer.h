#pragma once
// Answers the modal message boxes that open while it lives, so that code which asks
// the user can run in tests: it presses the chosen button and keeps each box's text.
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class ModalAnswerer : public QObject {
public:
    // A box without the chosen button gets its escape button, else it is closed.
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);

    const QStringList& texts() const { return mTexts; }

private:
    void answerOpenBox();

    QMessageBox::StandardButton mAnswer;
    QStringList mTexts;
    QTimer mTimer;
};

} // namespace testsupport
