#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>

namespace testsupport {

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton answer) : mAnswer(answer)
{
    // The timer also runs inside the box's own event loop.
    connect(&mTimer, &QTimer::timeout, this, &ModalAnswerer::answerOpenBox);
    mTimer.start(10);
}

void ModalAnswerer::answerOpenBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    mTexts << box->text();
    QAbstractButton* button = box->button(mAnswer);
    if (!button)
        button = box->escapeButton();
    if (button)
        button->click();
    else
        box->done(0);
}

} // namespace testsupport
