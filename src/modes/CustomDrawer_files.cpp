// The Custom mode's shape files: writing and reading .fvc shapes, importing an SVG
// outline, and installing the shape of a file.
#include "modes/CustomDrawer.h"

#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

using QMath::Vec3;

namespace {

// The shape as source statements: the file's comment and the save's echo.
std::string statementListing(const CustomShape& shape, const std::vector<Vec3>& corners)
{
    std::string text = Util::stringWithFormat("mShape.rowOffset = %f;\n", double(shape.rowOffset));
    text += Util::stringWithFormat("mShape.columnAspect = %f;\n", double(shape.columnAspect));
    text += Util::stringWithFormat("mShape.verticalSpacing = %f;\n", double(shape.verticalSpacing));
    text += Util::stringWithFormat("mShape.colHFlip = %i;\n", int(shape.colHFlip));
    text += Util::stringWithFormat("mShape.colVFlip = %i;\n", int(shape.colVFlip));
    text += Util::stringWithFormat("mShape.rowHFlip = %i;\n", int(shape.rowHFlip));
    text += Util::stringWithFormat("mShape.rowVFlip = %i;\n", int(shape.rowVFlip));
    text += Util::stringWithFormat("mShape.colAngleDelta = %f;\n", double(shape.colAngleDelta));
    text += Util::stringWithFormat("mShape.rowAngleDelta = %f;\n", double(shape.rowAngleDelta));
    for (const Vec3& p : corners)
        text += Util::stringWithFormat("addPoint(Vec3(%f, %f, 0));\n", double(p.x), double(p.y));
    return text;
}

// Numbers as a stream reads them, each optionally followed by one comma, up to
// the first text that is no number.
std::vector<float> polygonNumbers(const std::string& text)
{
    // The classic locale makes the point the decimal sign whatever the user's settings. "10,20
    // 30,40" gives 10, 20, 30 and 40.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<float> numbers;
    float value = 0;
    while (in >> value) {
        numbers.push_back(value);
        if (in.peek() == ',')
            in.get();
    }
    return numbers;
}

// Commands that pathCorners does not draw, such as A and Q, are listed too. Otherwise their
// numbers would be taken as arguments of the command before them.
constexpr const char* kPathCommands = "MmLlHhVvCcZzSsQqTtAa";

// Puts spaces where path data may leave them out, so that the stream can split it: "M10-5L3,4"
// becomes M, 10, -5, L, 3, 4. No token is ever empty, which lets pathCorners look at token[0]
// unchecked.
std::vector<std::string> pathTokens(std::string data)
{
    std::string spaced;
    for (char ch : data) {
        // strchr also finds the terminating zero of the list, so a zero character has to be ruled
        // out separately.
        if (std::strchr(kPathCommands, ch) && ch != '\0')
            spaced += std::string(" ") + ch + " ";
        else if (ch == '-')
            spaced += " -";
        else if (ch == ',')
            spaced += ' ';
        else
            spaced += ch;
    }
    Loggin::instance()(LOG_ECHO, "Reformatted pathstring:  %s\n", spaced.c_str());
    std::istringstream in(spaced);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Text that does not start with a number gives 0.
float tokenValue(const std::string& token)
{
    std::istringstream in(token);
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    return value;
}

// Starts at t = 1/7 because p0 is already the last corner in the list, and ends at t = 1, which is
// exactly p3. An M followed by four curves gives 1 + 4 * 7 = 29 corners.
void appendCubic(std::vector<Vec3>& corners, Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p3)
{
    for (int i = 1; i <= 7; ++i) {
        const float t = float(i) / 7.0f, u = 1.0f - t;
        corners.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

// The corners of path data: moves, lines, horizontal and vertical steps, and cubic
// curves (plain and smooth) sampled at seven points; other commands are skipped.
std::vector<Vec3> pathCorners(const std::string& data)
{
    const std::vector<std::string> tokens = pathTokens(data);
    std::vector<Vec3> corners;
    char op = 'M';
    Vec3 current;
    Vec3 lastControl;
    bool lastWasCurve = false;
    // Stops once the list is over the limit, not at it, so that importSVGShape still sees too many
    // corners and refuses the outline instead of taking a cut one.
    for (size_t i = 0; i < tokens.size() && int(corners.size()) <= CustomShape::kMaxFileCorners; ++i) {
        const std::string& token = tokens[i];
        // The operator stays in force until the next letter, so "L 1 2 3 4" draws two lines. Each
        // pass of the loop thus meets either a letter or the first argument of a set.
        if (std::strchr(kPathCommands, token[0])) {
            op = token[0];
            continue;
        }
        // 1 for lower-case, relative commands and 0 for absolute ones. Multiplying the current
        // point by it gives the base: from x = 10, "h 5" goes to 15 and "H 5" to 5.
        const float r = std::islower(static_cast<unsigned char>(op)) ? 1.0f : 0.0f;
        const size_t left = tokens.size() - i;
        const auto t = [&](size_t k) { return tokenValue(tokens[i + k]); };
        const Vec3 base = current * r;
        const char kind = char(std::toupper(static_cast<unsigned char>(op)));
        const size_t needed = std::string("ML").find(kind) != std::string::npos ? 2
                              : kind == 'H' || kind == 'V'                      ? 1
                              : kind == 'C'                                     ? 6
                              : kind == 'S'                                     ? 4
                                                                                : 0;
        // The check on left keeps t() inside the token list when the data ends in the middle of a
        // set.
        if (needed == 0 || left < needed) {
            std::printf("Not sure what to do with operator %c\n", op);
            continue;
        }
        bool curve = false;
        switch (kind) {
        case 'M':
        case 'L':
            current = base + Vec3(t(0), t(1), 0);
            corners.push_back(current);
            // The loop's own step takes one token, so each case adds its argument count less one:
            // 1 here, 5 for C, 3 for S and nothing for H and V. It must come after the last t(),
            // which counts from i.
            i += 1;
            break;
        case 'H':
            current = Vec3(r * current.x + t(0), current.y, current.z);
            corners.push_back(current);
            break;
        case 'V':
            current = Vec3(current.x, r * current.y + t(0), current.z);
            corners.push_back(current);
            break;
        case 'C': {
            // In a relative curve the controls and the end are all measured from the curve's
            // start, not from one another. That is why current moves on only after appendCubic has
            // used it as p0.
            const Vec3 c1 = base + Vec3(t(0), t(1), 0), c2 = base + Vec3(t(2), t(3), 0);
            const Vec3 p3 = base + Vec3(t(4), t(5), 0);
            appendCubic(corners, current, c1, c2, p3);
            std::printf("Parsed cubic bezier\n");
            lastControl = c2;
            current = p3;
            curve = true;
            i += 5;
            break;
        }
        default: { // S, the smooth cubic
            // The first control mirrors the previous curve's second one about the current point:
            // at (10, 0) with the last control at (8, 3) it is (12, -3). After a line or move
            // there is nothing to mirror, so the current point serves.
            const Vec3 c1 = lastWasCurve ? current * 2.0f - lastControl : current;
            const Vec3 c2 = base + Vec3(t(0), t(1), 0), p3 = base + Vec3(t(2), t(3), 0);
            appendCubic(corners, current, c1, c2, p3);
            lastControl = c2;
            current = p3;
            curve = true;
            i += 3;
            break;
        }
        }
        lastWasCurve = curve;
    }
    return corners;
}

// The first path's or, without one, the first polygon's corners among the direct
// children of the root; "" or the reason.
std::string readOutline(TiXmlElement* root, std::vector<Vec3>& corners)
{
    TiXmlElement* path = nullptr;
    TiXmlElement* polygon = nullptr;
    int paths = 0, polygons = 0;
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        Loggin::instance()(LOG_ECHO, "SVG Element:  %s\n", child->Value());
        // The counter goes up only on a match, so the first element of the kind is kept while the
        // rest are merely counted for the log.
        if (Util::CICompare(child->ValueStr(), "polygon") && polygons++ == 0)
            polygon = child;
        if (Util::CICompare(child->ValueStr(), "path") && paths++ == 0)
            path = child;
    }
    Loggin::instance()(LOG_ECHO, "Found %i polygons and %i paths\n", polygons, paths);
    // A path wins over any polygon, wherever each stands. Its corners are not counted here: a path
    // without data gives an empty list, which importSVGShape turns down.
    if (path) {
        const char* d = path->Attribute("d");
        corners = pathCorners(d ? d : "");
        return "";
    }
    if (!polygon)
        return "Didn't find any Polygon elements in the SVG file.  We can't handle curved lines (paths) at the moment";
    const char* text = polygon->Attribute("points");
    const std::vector<float> numbers = polygonNumbers(text ? text : "");
    // Six numbers make three corners, the least an outline needs.
    if (numbers.size() < 6) {
        Loggin::instance()(LOG_ECHO, "Not enough values in this SVG file (%i)!\n", int(numbers.size()));
        return "Not enough values found in the file!";
    }
    // An odd last number has no partner and is dropped: seven numbers give three corners.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        corners.push_back(Vec3(numbers[i], numbers[i + 1], 0));
    return "";
}

} // namespace

Util::Result CustomDrawer::saveShape(const std::string& path)
{
    std::printf("saving a shape to file %s\n", path.c_str());
    TiXmlDocument document;
    // LinkEndChild hands the element to the document, which deletes it with its children; nothing
    // here may delete them.
    auto* shape = new TiXmlElement("shape");
    shape->LinkEndChild(Util::makeElementWithNameAndValue("offset", mShape.rowOffset));
    // The tag names differ from the fields: "spacing" holds columnAspect and "VSpacing"
    // verticalSpacing. Files already saved carry these names, so renaming a field must not change
    // its tag.
    shape->LinkEndChild(Util::makeElementWithNameAndValue("spacing", mShape.columnAspect));
    shape->LinkEndChild(Util::makeElementWithNameAndValue("VSpacing", mShape.verticalSpacing));
    const std::pair<const char*, uint8_t> flips[] = {{"colHFlip", mShape.colHFlip},
                                                      {"colVFlip", mShape.colVFlip},
                                                      {"rowHFlip", mShape.rowHFlip},
                                                      {"rowVFlip", mShape.rowVFlip}};
    for (const auto& [name, flip] : flips)
        shape->LinkEndChild(Util::makeElementWithNameAndValue(name, float(flip)));
    shape->LinkEndChild(Util::makeElementWithNameAndValue("colAngleDelta", mShape.colAngleDelta));
    shape->LinkEndChild(Util::makeElementWithNameAndValue("rowAngleDelta", mShape.rowAngleDelta));
    for (const Vec3& p : mPoints)
        shape->LinkEndChild(Util::makeElementWithNameAndValue("point", p));
    document.LinkEndChild(shape);
    const std::string listing = statementListing(mShape, mPoints);
    // XML forbids two hyphens in a row inside a comment. The listing keeps to that, as its numbers
    // have at most one minus sign each, and additions to it must do the same.
    document.LinkEndChild(new TiXmlComment(("\n" + listing).c_str()));
    TiXmlPrinter printer;
    document.Accept(&printer);
    const Util::Result written = Util::writeFileAtomically(path, printer.CStr(), int64_t(printer.Size()));
    if (!written.ok())
        Loggin::instance()(LOG_WARN, "Couldn't save the custom shape to %s: %s\n", path.c_str(),
                           written.message().c_str());
    std::printf("%s", listing.c_str());
    return written;
}

// Reports failure by what it returns: a file that cannot be read or has no shape element gives a
// shape without corners read from it. loadCustomShape therefore tests the corner count.
CustomShape CustomDrawer::readShapeFile(const std::string& path)
{
    std::printf("customdrawer READSHAPEFILE\n");
    CustomShape shape;
    shape.filePath = path;
    shape.isUserShape = true;
    shape.isSaved = false;
    if (Util::CIFind(path, ".svg") >= 0) {
        importSVGShape(path, shape);
        return shape;
    }
    std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(path);
    if (!document)
        return shape;
    TiXmlElement* element = document->FirstChildElement("shape");
    if (!element) {
        Loggin::instance()(LOG_WARN, "Didn't find the shape elemnt in custom shape file %s\n", path.c_str());
        return shape;
    }
    shape.fromXML(element);
    // Set once more so that these two hold whatever fromXML did to the shape; isSaved is left as
    // fromXML leaves it.
    shape.filePath = path;
    shape.isUserShape = true;
    return shape;
}

// Returns "" on success, otherwise the reason in words for the user. The shape is reset first and
// filled last, so after a failure it holds the defaults. An import brings corners alone; spacing,
// flips and angles stay at their defaults.
std::string CustomDrawer::importSVGShape(const std::string& path, CustomShape& shape)
{
    shape = CustomShape();
    std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(path);
    if (!document)
        return "Couldn't open the file";
    TiXmlElement* root = document->FirstChildElement();
    if (!root || !Util::CICompare(root->ValueStr(), "SVG"))
        return "No \"SVG\" tag found in document!";
    std::vector<Vec3> corners;
    const std::string failure = readOutline(root, corners);
    if (!failure.empty())
        return failure;
    // Outlines often repeat their first corner to close. The list is closed by itself, so the
    // repeat would make an edge of no length: a triangle given as four corners becomes three. The
    // tolerance is in the file's units, before scaling.
    if (corners.size() > 2 && (corners.back() - corners.front()).length() < 0.001f)
        corners.pop_back();
    if (corners.size() <= 2)
        return "Didn't find enough points in shape!";
    if (int(corners.size()) > CustomShape::kMaxFileCorners)
        return "The shape has too many points!";
    Vec3 low(999999, 999999, 0), high(-999999, -999999, 0);
    for (Vec3& p : corners) {
        // SVG's y axis points down and the editor's up. The flip has to come before the bounds are
        // taken, or the centre would be that of the mirrored outline.
        p.y = -p.y;
        low = Vec3(std::min(low.x, p.x), std::min(low.y, p.y), 0);
        high = Vec3(std::max(high.x, p.x), std::max(high.y, p.y), 0);
    }
    const Vec3 centre = (low + high) * 0.5f;
    const float extent = std::max(high.x - low.x, high.y - low.y);
    // One factor for both axes keeps the proportions, and outlines of at most 2 units keep their
    // size. Corners spanning 100 to 500 by 100 to 300 have an extent of 400 and a scale of 0.005,
    // so they end at -1 to 1 by -0.5 to 0.5.
    const float scale = extent > 2.0f ? 2.0f / extent : 1.0f;
    CustomShape read;
    for (const Vec3& p : corners)
        read.points.push_back(Vec3((p.x - centre.x) * scale, (p.y - centre.y) * scale, p.z * scale));
    // Tested on the scaled corners, since those are what would be installed.
    if (!read.layoutIsSound())
        return "The shape's points are no numbers!";
    shape = std::move(read);
    return "";
}

// The current shape is left alone until the file has been read and accepted; a false return means
// nothing was installed.
bool CustomDrawer::loadCustomShape(std::string path)
{
    Loggin::instance()(LOG_ECHO, "Loading custom drawer shape named %s\n", path.c_str());
    CustomShape shape;
    if (Util::CICompare(Util::getFileExtension(path), "svg")) {
        const std::string failure = importSVGShape(path, shape);
        if (!failure.empty()) {
            Util::showAlert("Sorry, we had an error opening your SVG file:  " + failure);
            return false;
        }
    } else {
        shape = readShapeFile(path);
        // Covers every failure of readShapeFile as well as files with too few corners. No alert is
        // shown here; loadShapeOrSay names the file when it gets false.
        if (shape.points.size() < 3)
            return false;
    }
    // The shape goes in first, so that the undo state made by recordEdit holds the new one.
    setShape(shape, false);
    recordEdit(false);
    return true;
}

bool CustomDrawer::loadShapeOrSay(const std::string& path)
{
    if (loadCustomShape(path))
        return true;
    Util::showAlert("There was a problem loading the preset file " + path);
    return false;
}

void CustomDrawer::loadShape(const std::string& path)
{
    std::printf("customdrawer LOADCUSTOMSHAPE\n");
    // An empty path is passed over without an alert.
    if (!path.empty())
        loadShapeOrSay(path);
}

// A dropped file takes the same way as a chosen one: by extension, svg is imported and anything
// else is read as a shape file.
void CustomDrawer::droppedFile(std::string path) { loadShapeOrSay(path); }
