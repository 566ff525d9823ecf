#include "mainwindow/QtMessageHandler.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"

#include <QApplication>
#include <QMetaObject>
#include <QString>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool onGuiThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// Names the widget whose style sheet failed to parse. The address comes from the
// message text, so it is only looked up among the live widgets, never dereferenced.
void printStyleSheetWidget(const std::string& text)
{
    const std::string marker = "Could not parse stylesheet of widget 0x";
    const size_t at = text.find(marker);
    if (at == std::string::npos || !onGuiThread())
        return;
    const quintptr address = std::strtoull(text.c_str() + at + marker.size(), nullptr, 16);
    if (address == 0)
        return;
    for (QWidget* widget : QApplication::allWidgets())
        if (reinterpret_cast<quintptr>(widget) == address)
            std::printf("This is object %s\n", widget->objectName().toLocal8Bit().constData());
}

// Alerts open on the GUI thread, after the message has been logged.
void queueAlert(const std::string& text)
{
    if (!qApp)
        return;
    QMetaObject::invokeMethod(
        qApp, [text] { Util::showAlert(Util::escapeForAlert(text), false, false, 0.0f, true); }, Qt::QueuedConnection);
}

} // namespace

void myMessageOutput(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (Loggin::allDone())
        return;
    const std::string text = message.toLocal8Bit().toStdString();
    if (text.find("parse") != std::string::npos || text.find("handleTabletEvent") != std::string::npos) {
        std::printf("QT:  %s\n", text.c_str());
        printStyleSheetWidget(text);
        return;
    }
    if (QCoreApplication::closingDown())
        std::printf("about to quit\n");
    if (text.find("connect:") != std::string::npos)
        queueAlert(text);
    const int level = (type == QtDebugMsg || type == QtInfoMsg) ? LOG_ECHO : LOG_WARN;
    Loggin::instance()(level, "QT message:  %s\n", text.c_str());
}
