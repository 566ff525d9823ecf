/*
 * Builds the prepared text in a local string and hands it over only after every step has
 * succeeded, so a failed call leaves the caller's previous text alone.
 */
#include "render/ShaderSource.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"

#include <QFile>

namespace ShaderSource {

bool prepare(const std::string& path, const std::map<std::string, bool>& defines, bool firstOfStage,
             std::string& text)
{
    QFile file(Util::toQPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (std::size_t(file.size()) > kMaxFileBytes) {
        Loggin::instance()(LOG_WARN, "Shader file %s is larger than %i bytes; not read\n", path.c_str(),
                           int(kMaxFileBytes));
        return false;
    }
    // Asks for one byte more than the limit, so a file that grew after the size check is still
    // caught below.
    const QByteArray bytes = file.read(qint64(kMaxFileBytes) + 1);
    if (std::size_t(bytes.size()) > kMaxFileBytes)
        return false;

    std::string prepared;
    prepared.reserve(std::size_t(bytes.size()) + kPaddedLines + 64);
    int lines = 0;
    int start = 0;
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        prepared.append(bytes.constData() + start, std::size_t(end - start));
        prepared += '\n';
        ++lines;
        start = end + 1;
    }
    // A file of 40 lines gets 959 empty ones, so a file appended after it starts 999 lines further
    // on, before counting the lines put in front here.
    if (lines < kPaddedLines)
        prepared.append(std::size_t(kPaddedLines - lines), '\n');
    // Each define goes in front of the previous one, so they end up in descending order.
    for (const auto& [name, on] : defines) {
        if (on)
            prepared = "#define " + name + " 1\n" + prepared;
    }
    if (firstOfStage)
        prepared = kVersionLine + prepared;
    text = std::move(prepared);
    return true;
}

} // namespace ShaderSource
