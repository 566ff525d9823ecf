#pragma once
// The application started as the program starts it, in the source tree (for
// Resources/), its canvas set-up done on the GL context that is current.
#include "document/Favels.h"

#include <QDir>
#include <QString>

#include <string>

namespace bench {

inline void startAppInSourceTree()
{
    FavelApp& app = FavelApp::instance();
    const std::string file = __FILE__;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(file.substr(0, file.rfind('/')) + "/.."));
    app.earlyInit();
    app.init();
    app.setGLContext(0);
    QDir::setCurrent(saved);
}

} // namespace bench
