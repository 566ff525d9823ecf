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
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Each cell of the document rectangle, columns outside, rows inside, as absolute
// grid positions with the flattened cel's cell, read without storing it.
template <class Visit>
void forEachCell(const DocData& doc, Cel& flat, Visit visit)
{
    flat.favels()->forEachByColumn(doc.x0, doc.x1, doc.y0, doc.y1, visit);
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

// A short text for each byte value, made once: its decimal digits, or the two hex
// digits hexColour gives its channel.
struct ByteTexts {
    char text[256][4];
    uint8_t length[256];

    template <class Make>
    explicit ByteTexts(Make make)
    {
        for (int b = 0; b < 256; ++b)
            length[b] = uint8_t(make(uint8_t(b), text[b]));
    }
    char* put(char* out, uint8_t b) const
    {
        std::memcpy(out, text[b], 4);
        return out + length[b];
    }
};

const ByteTexts& decimalBytes()
{
    static const ByteTexts texts([](uint8_t b, char* out) { return std::to_chars(out, out + 4, int(b)).ptr - out; });
    return texts;
}

const ByteTexts& hexBytes()
{
    static const ByteTexts texts([](uint8_t b, char* out) {
        const uint8_t rgba[4] = {b, 0, 0, 0};
        std::memcpy(out, hexColour(rgba).data(), 2);
        return 2;
    });
    return texts;
}

void appendHexColour(std::string& out, const uint8_t rgba[4])
{
    // put copies a whole text of four bytes each time.
    char text[8 + 2];
    for (int i = 0; i < 4; ++i)
        hexBytes().put(text + 2 * i, rgba[i]);
    out.append(text, 8);
}

// The widest line of numbers: two of 11 characters, four bytes, five separators, the line feed.
constexpr size_t kMaxLine = 2 * 11 + 4 * 3 + 5 * 2 + 1;

// Writes "x, y, r, g, b, a\n" at out, which has room for kMaxLine characters.
char* writeCellLine(char* out, int x, int y, const uint8_t rgba[4])
{
    const ByteTexts& bytes = decimalBytes();
    out = std::to_chars(out, out + 11, x).ptr;
    out = std::copy_n(", ", 2, out);
    out = std::to_chars(out, out + 11, y).ptr;
    for (int i = 0; i < 4; ++i)
        out = bytes.put(std::copy_n(", ", 2, out), rgba[i]);
    *out++ = '\n';
    return out;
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

// The XML of the cells is streamed rather than built as a node per value: a record
// is laid out as TinyXML's printer lays it out (four spaces a level, an element
// holding text alone on one line), and the fixed text around its values is made
// once. Its fields are named as paths, "pos/x" a field x inside an element pos.
class XmlRecord {
public:
    XmlRecord(int depth, const char* name, std::initializer_list<const char*> fields)
    {
        std::string piece = indent(depth) + "<" + name + ">\n";
        std::string group;
        for (const std::string field : fields) {
            const size_t slash = field.find('/');
            const std::string in = slash == std::string::npos ? "" : field.substr(0, slash);
            if (in != group && !group.empty())
                piece += indent(depth + 1) + "</" + group + ">\n";
            if (in != group && !in.empty())
                piece += indent(depth + 1) + "<" + in + ">\n";
            group = in;
            const std::string leaf = field.substr(slash + 1);
            mPieces.push_back(piece + indent(depth + (in.empty() ? 1 : 2)) + "<" + leaf + ">");
            piece = "</" + leaf + ">\n";
        }
        if (!group.empty())
            piece += indent(depth + 1) + "</" + group + ">\n";
        mPieces.push_back(piece + indent(depth) + "</" + name + ">\n");
    }

    // Appends the text before field i (and, past the last field, the end of the record).
    std::string& before(std::string& out, size_t field) const { return out.append(mPieces[field]); }
    void number(std::string& out, size_t field, float value) const { Util::appendFloat(before(out, field), value); }
    void colour(std::string& out, size_t field, const uint8_t rgba[4]) const
    {
        appendHexColour(before(out, field), rgba);
    }
    void end(std::string& out) const { before(out, mPieces.size() - 1); }
    // The size of the record's fixed text.
    size_t fixedSize() const
    {
        size_t n = 0;
        for (const std::string& piece : mPieces)
            n += piece.size();
        return n;
    }

private:
    static std::string indent(int depth) { return std::string(size_t(depth) * 4, ' '); }
    std::vector<std::string> mPieces;
};

// Appends the favel elements of the cells, at depth 2.
void appendFavels(std::string& out, const DocData& doc, Cel& flat, FavelDrawer* drawer)
{
    static const XmlRecord favel(2, "favel", {"pos/x", "pos/y", "pos/z", "color", "index", "idx", "idy", "texID"});
    // Room for the values of a typical cell, so that the text grows rarely.
    const size_t cells = size_t(std::max(0, doc.x1 - doc.x0)) * size_t(std::max(0, doc.y1 - doc.y0));
    out.reserve(out.size() + cells * (favel.fixedSize() + 64));
    forEachCell(doc, flat, [&](int x, int y, const Favel& f) {
        const QMath::Vec3 centre = drawer ? drawer->getPosForFavel(x, y) : QMath::Vec3(0, 0, 0);
        favel.number(out, 0, centre.x);
        favel.number(out, 1, centre.y);
        favel.number(out, 2, centre.z);
        favel.colour(out, 3, f.color);
        favel.number(out, 4, float(f.index));
        favel.number(out, 5, float(f.x));
        favel.number(out, 6, float(f.y));
        favel.number(out, 7, float(f.texID));
        favel.end(out);
    });
}

// Appends the drawn outline slots of the cel (an instance's through its target) in
// the document rectangle as GridLine elements at depth 2; read through lookups that
// leave the cel's map as it is.
void appendGridLines(std::string& out, const DocData& doc, Cel* cel, Cel& flat)
{
    static const XmlRecord gridLine(2, "GridLine", {"zizIndex", "idx", "idy", "lineIndex", "width", "color"});
    if (!cel)
        return;
    forEachCell(doc, flat, [&](int x, int y, const Favel&) {
        for (int slot = 0; slot < OutlineData::kSlots; ++slot) {
            const Outline line = cel->getOutline(QMath::IVec2(x, y), slot);
            if (line.width == 0 || line.color[3] == 0)
                continue;
            gridLine.number(out, 0, float(y * FavelApp::FAVEL_WIDTH + x));
            gridLine.number(out, 1, float(x));
            gridLine.number(out, 2, float(y));
            gridLine.number(out, 3, float(slot));
            gridLine.number(out, 4, line.width / 255.0f);
            gridLine.colour(out, 5, line.color);
            gridLine.end(out);
        }
    });
}

using AppendChildren = std::function<void(std::string& out)>;

// The printed document with each empty element's line, "    <name />", in order,
// replaced by the element holding what its writer appends; an element it leaves
// empty stays as printed.
std::string filledIn(const std::string& printed, std::initializer_list<std::pair<const char*, AppendChildren>> elements)
{
    std::string text;
    size_t from = 0;
    for (const auto& [name, append] : elements) {
        const std::string empty = std::string("    <") + name + " />\n";
        const size_t at = printed.find(empty, from);
        if (at == std::string::npos)
            continue;
        text.append(printed, from, at - from);
        const size_t start = text.size();
        text.append("    <").append(name).append(">\n");
        const size_t opened = text.size();
        append(text);
        if (text.size() == opened)
            text.replace(start, std::string::npos, empty);
        else
            text.append("    </").append(name).append(">\n");
        from = at + empty.size();
    }
    return text.append(printed, from, std::string::npos);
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
    std::string text = "#Favels CSV Export of " + getFilename() + "\n#Size\n" + std::to_string(doc.x1 - doc.x0) +
                       ", " + std::to_string(doc.y1 - doc.y0) + "\n#Favel data: (column), (row), (R), (G), (B), (A)\n";
    const size_t head = text.size();
    text.resize(head + size_t(std::max(0, doc.x1 - doc.x0)) * size_t(std::max(0, doc.y1 - doc.y0)) * kMaxLine);
    char* out = &text[0] + head;
    forEachCell(doc, flat, [&](int x, int y, const Favel& f) { out = writeCellLine(out, x, y, f.color); });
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
    root.LinkEndChild(new TiXmlElement("favels"));
    root.LinkEndChild(new TiXmlElement("GridLines"));
    auto* renderers = new TiXmlElement("renderers");
    for (FavelDrawer* mode : getDrawers())
        renderers->LinkEndChild(mode->toXML());
    root.LinkEndChild(renderers);
    TiXmlPrinter printer;
    root.Accept(&printer);
    FavelDrawer* drawer = getCurrentDrawer();
    Cel* cel = getCurrentCel();
    const std::string text =
        filledIn(printer.Str(), {{"favels", [&](std::string& out) { appendFavels(out, doc, flat, drawer); }},
                                 {"GridLines", [&](std::string& out) { appendGridLines(out, doc, cel, flat); }}});
    return finishDataExport(path, text);
}
