#pragma once
// Qt's own messages, routed into the log. Qt may call the handler from any thread.
#include <QtGlobal>

class QMessageLogContext;
class QString;

void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message);
