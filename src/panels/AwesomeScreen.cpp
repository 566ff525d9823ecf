/*
 * Draws the version texts onto the splash picture and hides the screen on a click, a closing key
 * or, after a delay, loss of focus.
 */
#include "panels/AwesomeScreen.h"

#include "foundation/UtilVersion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <cstdio>

void AwesomeScreen::mousePressEvent(QMouseEvent*)
{
    std::printf("mousepresshide\n");
    hide();
}

void AwesomeScreen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hide();
        break;
    default:
        // Lets the parent widget handle the other keys.
        event->ignore();
    }
}

void AwesomeScreen::focusOutEvent(QFocusEvent*)
{
    std::printf("focusOutHide\n");
    // With this as the timer's context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(300, this, &QWidget::hide);
}

void AwesomeScreen::drawContents(QPainter* painter)
{
    // The long version string is drawn faintly before the font changes, so it keeps the painter's
    // own font.
    painter->setPen(QColor(255, 255, 255, 100));
    painter->drawText(40, height() - 4, QString::fromStdString(Util::getVersionString()));
    painter->setPen(QColor(230, 243, 226));
    QFont font = painter->font();
    font.setFamily("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(15);
    painter->setFont(font);
    painter->drawText(width() - 120, 313, QString::fromStdString(Util::getShortVersionString()));
    QSplashScreen::drawContents(painter);
}
