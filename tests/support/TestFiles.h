#pragma once
// Small files in the test's temporary home.
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace testfiles {

// A path below the temporary home.
inline std::string inHome(const std::string& relative)
{
    return (testsupport::tempHome() + "/").toStdString() + relative;
}

// Writes bytes to path, making its folders; false when they were not all written.
inline bool writeFile(const std::string& path, const std::string& bytes)
{
    const QString qpath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    QFile file(qpath);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

inline std::string readFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

} // namespace testfiles
