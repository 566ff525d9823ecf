// The cell data exports for other programs: the cells of the document rectangle as CSV
// lines, and the document settings, cells, outlines and display modes as XML. Both read
// the flattened cel of the current frame, column by column, and write the file whole
// through the atomic write.
#include "document/Favels.h"

#include "document/Cel.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace {

// Each cell of the document rectangle, columns outside, rows inside, as absolute
// grid positions with the flattened cel's cell.
template <class Visit>
void forEachCell(const DocData& doc, Cel& flat, Visit visit)
{
    for (int x = doc.x0; x < doc.x1; ++x)
        for (int y = doc.y0; y < doc.y1; ++y)
            visit(x, y, flat.favels()[x + y * FavelApp::FAVEL_WIDTH]);
}

std::string hexColour(const uint8_t rgba[4])
{
    return QMath::Vec4(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f).toZiz();
}

std::string hexColour(uint32_t word)
{
    const uint8_t rgba[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    return hexColour(rgba);
}

// The widest line of numbers: six of 11 characters, five separators, the line feed.
constexpr size_t kMaxLine = 6 * 11 + 5 * 2 + 1;

// Writes the numbers as "a, b, c\n" at out, which has room for kMaxLine characters.
char* writeLine(char* out, std::initializer_list<int> numbers)
{
    const char* separator = "";
    for (const int n : numbers) {
        for (; *separator; ++separator)
            *out++ = *separator;
        out = std::to_chars(out, out + 11, n).ptr;
        separator = ", ";
    }
    *out++ = '\n';
    return out;
}

std::string line(std::initializer_list<int> numbers)
{
    char text[kMaxLine];
    return std::string(text, writeLine(text, numbers));
}

void addText(TiXmlElement& parent, const char* name, const std::string& text)
{
    auto* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(element);
}

void addNumber(TiXmlElement& parent, const char* name, float value) { addText(parent, name, Util::floatToString(value)); }

TiXmlElement* documentElement(FavelApp& app)
{
    const DocData& doc = app.getDocData();
    auto* element = new TiXmlElement("document");
    addText(*element, "filename", app.getFilename());
    addNumber(*element, "cropX0", float(doc.x0));
    addNumber(*element, "cropX1", float(doc.x1));
    addNumber(*element, "cropY0", float(doc.y0));
    addNumber(*element, "cropY1", float(doc.y1));
    addNumber(*element, "outlineWidth", doc.outlineWidth);
    addText(*element, "gridColor", hexColour(doc.gridColor));
    addNumber(*element, "glowRadius", doc.glowRadius);
    addNumber(*element, "glowAmount", doc.glowAmount);
    addText(*element, "canvasColor", hexColour(doc.canvasColor));
    addText(*element, "glowInvert", doc.glowInvert ? "1" : "0");
    FavelDrawer* drawer = app.getCurrentDrawer();
    addText(*element, "renderer", drawer ? drawer->getName() : "");
    return element;
}

TiXmlElement* favelElement(FavelDrawer* drawer, int x, int y, const Favel& f)
{
    auto* element = new TiXmlElement("favel");
    auto* pos = new TiXmlElement("pos");
    const QMath::Vec3 centre = drawer ? drawer->getPosForFavel(x, y) : QMath::Vec3(0, 0, 0);
    addNumber(*pos, "x", centre.x);
    addNumber(*pos, "y", centre.y);
    addNumber(*pos, "z", centre.z);
    element->LinkEndChild(pos);
    addText(*element, "color", hexColour(f.color));
    addNumber(*element, "index", float(f.index));
    addNumber(*element, "idx", float(f.x));
    addNumber(*element, "idy", float(f.y));
    addNumber(*element, "texID", float(f.texID));
    return element;
}

// The drawn outline slots of the cel (an instance's through its target) in the
// document rectangle; read through lookups that leave the cel's map as it is.
TiXmlElement* gridLinesElement(const DocData& doc, Cel* cel, Cel& flat)
{
    auto* element = new TiXmlElement("GridLines");
    if (!cel)
        return element;
    forEachCell(doc, flat, [&](int x, int y, const Favel&) {
        for (int slot = 0; slot < OutlineData::kSlots; ++slot) {
            const Outline line = cel->getOutline(QMath::IVec2(x, y), slot);
            if (line.width == 0 || line.color[3] == 0)
                continue;
            auto* gridLine = new TiXmlElement("GridLine");
            addNumber(*gridLine, "zizIndex", float(y * FavelApp::FAVEL_WIDTH + x));
            addNumber(*gridLine, "idx", float(x));
            addNumber(*gridLine, "idy", float(y));
            addNumber(*gridLine, "lineIndex", float(slot));
            addNumber(*gridLine, "width", line.width / 255.0f);
            addText(*gridLine, "color", hexColour(line.color));
            element->LinkEndChild(gridLine);
        }
    });
    return element;
}

} // namespace

Cel& FavelApp::startDataExport(int type)
{
    mExport.settings.unconfirmed = false;
    mExport.settings.type = type;
    const DocData& doc = getDocData();
    updateCombinedCelForFavels(getCurrentFrame(), doc.x0, doc.x1, doc.y0, doc.y1, false, true);
    return *getCombinedCel();
}

bool FavelApp::finishDataExport(const std::string& path, const std::string& text)
{
    const Util::Result written = Util::writeFileAtomically(path, text.data(), int64_t(text.size()));
    if (!written.ok()) {
        Loggin::instance()(LOG_ERROR, "Couldn't write the export %s: %s\n", path.c_str(), written.message().c_str());
        Util::showAlert(Util::swf("There was an error saving the file %s.  Try saving to a different directory.",
                                  Util::escapeForAlert(path).c_str()));
        return false;
    }
    mExport.settings.path = path;
    return true;
}

bool FavelApp::exportCSV(const std::string& path)
{
    Cel& flat = startDataExport(2);
    const DocData& doc = getDocData();
    std::string text = "#Favels CSV Export of " + getFilename() + "\n#Size\n" +
                       line({doc.x1 - doc.x0, doc.y1 - doc.y0}) + "#Favel data: (column), (row), (R), (G), (B), (A)\n";
    const size_t head = text.size();
    text.resize(head + size_t(std::max(0, doc.x1 - doc.x0)) * size_t(std::max(0, doc.y1 - doc.y0)) * kMaxLine);
    char* out = &text[0] + head;
    forEachCell(doc, flat, [&](int x, int y, const Favel& f) {
        out = writeLine(out, {x, y, f.color[0], f.color[1], f.color[2], f.color[3]});
    });
    text.resize(size_t(out - text.data()));
    return finishDataExport(path, text);
}

bool FavelApp::exportToXML(const std::string& path)
{
    Cel& flat = startDataExport(3);
    const DocData& doc = getDocData();
    TiXmlElement root("favport");
    root.SetAttribute("version", "1");
    root.LinkEndChild(documentElement(*this));
    auto* favels = new TiXmlElement("favels");
    FavelDrawer* drawer = getCurrentDrawer();
    forEachCell(doc, flat, [&](int x, int y, const Favel& f) { favels->LinkEndChild(favelElement(drawer, x, y, f)); });
    root.LinkEndChild(favels);
    root.LinkEndChild(gridLinesElement(doc, getCurrentCel(), flat));
    auto* renderers = new TiXmlElement("renderers");
    for (FavelDrawer* mode : getDrawers())
        renderers->LinkEndChild(mode->toXML());
    root.LinkEndChild(renderers);
    TiXmlPrinter printer;
    root.Accept(&printer);
    return finishDataExport(path, printer.CStr());
}
