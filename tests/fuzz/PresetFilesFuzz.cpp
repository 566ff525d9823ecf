// Fuzz target of the small preset and status files: every input is read as a brush
// file, a radial menu file, a settings file and the update server's status file.
// Brushes and menus that are taken must write out and read back the same; a status
// file keeps only values that pass their checks.
#include "FuzzSupport.h"

#include "TolvarTempsies/StatusFile.h"
#include "brush/Brush.h"
#include "commands/RadialMenuModel.h"
#include "foundation/Settings.h"

#include <tinyxml.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string gFolder;

std::string printed(TiXmlElement* element)
{
    TiXmlDocument document;
    document.LinkEndChild(element);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// Bytes that are UTF-8 as they stand.
bool isUtf8(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A name or category that is no UTF-8 need not come back the same: the XML parser
// reads a lead byte as the start of a character and takes the bytes after it along,
// an escaped control character among them. Only UTF-8 files must read back the same.
void readBrushes(const std::string& path, bool utf8)
{
    const std::vector<Brush> brushes = Brush::readBrushFile(path);
    if (brushes.empty() || !utf8)
        return;
    const std::string again = gFolder + "/again.fvb";
    if (!Brush::writeBrushFile(brushes, again).ok())
        std::abort();
    const std::vector<Brush> back = Brush::readBrushFile(again);
    if (back.size() != brushes.size())
        std::abort();
    for (size_t i = 0; i < back.size(); ++i)
        if (printed(back[i].toXML()) != printed(brushes[i].toXML()))
            std::abort();
}

void readMenu(const std::string& path)
{
    RadialMenuTemplate menu;
    if (!menu.readFile(path))
        return;
    const std::string again = gFolder + "/again.xml";
    RadialMenuTemplate back;
    if (!menu.saveFile(again) || !back.readFile(again) || printed(back.toXML()) != printed(menu.toXML()))
        std::abort();
}

void readSettings(const std::string& path)
{
    if (!Settings::load(path))
        return;
    int number = 0;
    unsigned int colour = 0;
    float value = 0.0f;
    bool flag = false;
    std::string text;
    Settings& settings = Settings::instance();
    for (const char* key : {"MaxCanvasWidth", "ForegroundColor", "ForegroundGrey", "updateServer", "a"}) {
        settings.getValue(key, number);
        settings.getValue(key, colour);
        settings.getValue(key, value);
        settings.getValue(key, flag);
        settings.getValue(key, text);
    }
}

void readStatus(const uint8_t* data, size_t size)
{
    const tolvar::StatusFile status = tolvar::StatusFile::parse(reinterpret_cast<const char*>(data), size);
    if (status.news < 0 || status.updateVersion < 0 || status.updateVersion > tolvar::StatusFile::kMaxVersion ||
        status.newsLink.size() > tolvar::StatusFile::kMaxTokenLength ||
        status.updatePath.size() > tolvar::StatusFile::kMaxTokenLength || status.updateHost.size() > 253)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    gFolder = fuzzsupport::useTemporaryHome();
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readBrushes(fuzzsupport::writeInput(gFolder, "input.fvb", data, size), isUtf8(data, size));
    readMenu(fuzzsupport::writeInput(gFolder, "input.xml", data, size));
    readSettings(fuzzsupport::writeInput(gFolder, "input.txt", data, size));
    readStatus(data, size);
    return 0;
}
