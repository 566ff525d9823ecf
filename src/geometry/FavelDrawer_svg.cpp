// The SVG export of the display mode: the document as one SVG text, each layer a group
// with its transform, cells as polygons or as one path per colour group, image cels as
// embedded PNGs and outlines as filled quads. Numbers are written in the C form
// whatever the process locale, and names from the document are XML-escaped.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "foundation/Loggin.h"
#include "foundation/UtilCompression.h"
#include "foundation/UtilMath.h"
#include "io/ImageCodec.h"
#include "tools/MoveBuffer.h"

#include <tinyxml.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Appends value with the given decimals and a decimal point, as "%.*f" does in the C locale.
void appendFixed(std::string& out, double value, int decimals)
{
    // A value in float range has at most 39 digits before the point, so sign, point and three
    // decimals still fit in 64 characters.
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminator, so the text ends at the returned pointer.
    out.append(text, result.ptr);
}

// Appends each value after its lead-in text.
void appendNumbers(std::string& out, const double (&values)[4], int decimals, const std::array<const char*, 4>& leads)
{
    // A lead-in also closes the attribute before it, so the caller must close the quote left open
    // after the last value.
    for (size_t i = 0; i < 4; ++i) {
        out += leads[i];
        appendFixed(out, values[i], decimals);
    }
}

// Appends "X,Y" or, with a separator, "X<separator>Y".
void appendPoint(std::string& out, double x, double y, const char* separator = ",")
{
    appendFixed(out, x, 2);
    out += separator;
    appendFixed(out, y, 2);
}

// The output coordinate of a canvas coordinate; rounded (halves away from zero) when snapping.
double output(float canvas, float zoom, bool snap)
{
    // With snapping, canvas 1.25 at zoom 10 gives 12.5 and so 13, and -1.25 gives -13. This
    // symmetry lets callers negate y after rounding without moving the point.
    const double value = double(canvas) * double(zoom);
    return snap ? std::round(value) : value;
}

// Keeps only six characters for use after "#"; the cell and outline writers put the w component in
// a separate opacity property.
std::string hexColour(const QMath::Vec4& colour) { return colour.toZiz().substr(0, 6); }

// Maps bytes 0..255 to 0..1. A byte of 255 gives exactly 1.0, which the equality tests on opacity
// further down depend on.
QMath::Vec4 cellColour(const Favel& favel)
{
    return QMath::Vec4(favel.color[0] / 255.0f, favel.color[1] / 255.0f, favel.color[2] / 255.0f,
                       favel.color[3] / 255.0f);
}

std::string escaped(const std::string& text)
{
    std::string out;
    // The result goes into double-quoted attributes, where an unescaped quote or ampersand in a
    // layer name would break the XML.
    TiXmlBase::EncodeString(text, &out);
    return out;
}

// The render's frame as a frame number of the timeline.
int frameOf(const RenderData& rd) { return rd.frame > 0.0f ? int(rd.frame) : 0; }

bool gridShown(const Layer& layer) { return layer.mBuiltIn[Layer::GridRow].enabled; }

// The SVG ids made so far, so that repeated layer names and the per-layer "Favels"
// and "Outlines" groups stay unique: a repeat gets "-2", "-3", ... appended.
class SvgIds {
public:
    // Counts by the raw name and escapes the finished id, so callers pass names unescaped. Each
    // call uses up a number, so call it once per element written: "Sky" twice gives "Sky" and then
    // "Sky-2".
    std::string unique(const std::string& name)
    {
        const int seen = ++mSeen[name];
        return escaped(seen == 1 ? name : name + "-" + std::to_string(seen));
    }

private:
    std::map<std::string, int> mSeen;
};

// The ids of the export being written; saveSVG starts it afresh.
SvgIds& svgIds()
{
    // One instance serves the whole process, which spares the recursive layer calls a parameter
    // but means exports must run one after another.
    static SvgIds ids;
    return ids;
}

// Moves every point of a closed polyline (its repeated last point removed) sideways
// by bleed along the normal of its neighbours' chord, in place and in order, so that
// later points see their moved predecessors.
void bleedLoop(std::vector<QMath::Vec3>& points, float sense, float bleed)
{
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at the
        // first point.
        const QMath::Vec3 d = points[(k + 1) % n] - points[(k + n - 1) % n];
        const float l = d.length();
        // Coinciding neighbours give no chord and so no normal; the point stays where it is
        // instead of being divided by zero.
        if (l == 0.0f)
            continue;
        // With sense 1 the shift is to the right of travel, y pointing up. In the counterclockwise
        // square (0,0), (1,0), (1,1), (0,1) the first chord is (1,-1), so the first point moves by
        // about -0.71 bleed on both axes, away from the square.
        points[k].x += d.y / l * sense * bleed;
        points[k].y -= d.x / l * sense * bleed;
    }
}

// One polyline as a subpath "M x,y L x,y ... z", bled outwards (sense 1) or inwards;
// polylines too short to enclose anything write nothing.
void appendSubpath(std::string& out, std::vector<QMath::Vec3> points, bool hole, const ExportSettings& settings,
                   float zoom)
{
    // The first point is repeated at the end, so a triangle already has four points.
    if (points.size() < 4)
        return;
    QMath::Vec3 d = points[1] - points[0];
    const float len = d.length();
    if (len < 0.001f)
        return;
    d.x /= len;
    d.y /= len;
    const QMath::Vec3 mid = (points[0] + points[1]) * 0.5f;
    // A probe just left of the first edge's middle tells the winding. For the edge (0,0) to (1,0)
    // it lies at (0.5, 0.01); if that is inside, outwards is to the right, which is sense 1.
    const QMath::Vec3 test(mid.x - d.y * 0.01f, mid.y + d.x * 0.01f, mid.z);
    float sense = Util::pointInsidePolygon(test, points.data(), int(points.size())) ? 1.0f : -1.0f;
    // A hole's edge moves into the hole, so a positive bleed widens the filled area on both its
    // outer and inner borders.
    if (hole)
        sense = -sense;
    // The repeated point must go before bleeding, or the first and last points would take each
    // other as neighbours. It is put back afterwards from the moved first point.
    points.pop_back();
    bleedLoop(points, sense, settings.svgBleed);
    points.push_back(points.front());
    for (size_t j = 0; j < points.size(); ++j) {
        out += j == 0 ? "M " : "L ";
        // Canvas y points up and SVG y down, hence the minus. The bleed was added before this
        // scaling, so it is in canvas units here.
        appendPoint(out, output(points[j].x, zoom, settings.svgSnap), -output(points[j].y, zoom, settings.svgSnap));
        out += ' ';
    }
    out += " z\n";
}

} // namespace

// SVG paints in document order, so the background comes first, then the layer tree from index -1,
// and the floating cells last, on top.
std::string FavelDrawer::saveSVG(RenderData rd, ExportSettings settings)
{
    // Without this reset a second export would continue the old counts and its ids would differ
    // from the first.
    svgIds() = SvgIds();
    const float z = rd.zoom;
    const QMath::Vec3 topLeft = getCanvasTopLeft();
    const QMath::Vec3 size = _getCanvasSize();
    std::string out = "<svg id=\"Favels SVG Export\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
    // Left, top, width and height in output units: a top left of (-10, 8) and a size of 20 by 16
    // at zoom 2 give -20, -16, 40, 32.
    const double box[4] = {topLeft.x * z, -(topLeft.y * z), size.x * z, size.y * z};
    appendNumbers(out, box, 0, {"viewBox=\"", " ", " ", " "});
    out += "\" xml:space=\"preserve\">\n";
    if (rd.backgroundColor.w != 0.0f) {
        appendNumbers(out, box, 2, {"<rect x=\"", "\" y=\"", "\" width=\"", "\" height=\""});
        out += "\" id=\"Background\" style=\"fill:#" + hexColour(rd.backgroundColor) +
               ";stroke-width:0;stroke:rgb(0,0,0)\" />\n";
    }
    out += getLayerSVG(-1, rd, settings);
    out += getFloatingCellsSVG(rd, settings);
    out += "</svg>";
    std::printf("File string:  %i bytes\n", int(out.size()));
    return out;
}

// Children are written inside their parent's group, so the transforms accumulate through nesting
// and each layer writes only its own. The rd and settings passed down are unchanged.
std::string FavelDrawer::getLayerSVG(int index, RenderData rd, ExportSettings settings)
{
    Document& doc = context().document();
    Layer* layer = doc.getLayer(index);
    // A layer skipped here takes its whole subtree with it.
    if (!layer || (!layer->isVisible() && !settings.includeHiddenLayers))
        return std::string();
    // A group layer may lack a cel and still has to be written for its children; another layer
    // without a cel at this frame writes nothing.
    const bool group = layer->mType == Layer::LayerGroup || layer->mType == Layer::LayerRoot;
    Cel* cel = layer->getCelAtFrame(frameOf(rd));
    if (!cel && !group)
        return std::string();

    const float z = rd.zoom;
    Layer::DynamicProps props = layer->dynamicDataf(rd.frame);
    props.x *= z;
    // Flipping y mirrors the plane, which also reverses the sense of rotation, so the angle
    // changes sign too. The pivot below is scaled and flipped in the same way.
    props.y = -(props.y * z);
    props.angle = -props.angle;
    const QMath::Vec3 pivot(layer->mStatic.pivot.x * z, -(layer->mStatic.pivot.y * z), layer->mStatic.pivot.z * z);
    QMath::Matrix m = props.getTransform(pivot);
    const bool imageCel = cel && cel->mType == Cel::ImageCel;
    if (imageCel) {
        // The image element is written at its pixel size, so its matrix has to carry the zoom and
        // the y flip that cells get in their coordinates.
        QMath::Matrix flip;
        flip[0] = z;
        flip[5] = -z;
        m = m * (flip * cel->getImageTransform(0));
    }
    const std::string name = layer->mStatic.name;
    std::string out = "<g id=\"" + svgIds().unique(name) + "\" transform=\"matrix(";
    // These elements are the two axes and the translation of the 4x4 matrix, in the order SVG's
    // matrix(a, b, c, d, e, f) expects.
    for (const int element : {0, 1, 4, 5, 12, 13}) {
        appendFixed(out, m[element], 3);
        out += element == 13 ? ")\"" : ", ";
    }
    out += layer->mStatic.visible ? ">\n" : " display=\"none\">\n";
    // Children come before the layer's own cel, which therefore paints over them.
    for (const int child : layer->mChildren)
        out += getLayerSVG(child, rd, settings);
    if (!cel)
        return out + "</g>";

    ImageData* image = imageCel ? cel->image() : nullptr;
    if (image && image->pixels && image->width > 0 && image->height > 0) {
        unsigned int length = 0;
        std::unique_ptr<unsigned char[]> png(
            Util::compressImage(image->pixels, image->width, image->height, "png", length));
        out += "<image id=\"" + svgIds().unique(name) + "\" x=\"0\" y=\"0\" width=\"" + std::to_string(image->width) +
               "\" height=\"" + std::to_string(image->height) + "\" xlink:href=\"data:image/png;base64," +
               Util::convertDataToBase64(png.get(), int(length)) + "\"/>\n";
    }
    Cel* shown = cel->resolve();
    // The layer's group is already open, so every return from here on has to close it.
    if (!cel->favels() || !shown)
        return out + "</g>";
    const bool outlined = !shown->outlines.cells.empty();
    if (outlined)
        out += "<g id=\"" + svgIds().unique("Favels") + "\">\n";
    out += getCelBodiesSVG(*cel, *layer, rd, settings);
    // Closes the "Favels" group when there are outlines, otherwise the layer's own group; in the
    // outlined case the layer's group is closed after "Outlines".
    out += "</g>\n";
    if (outlined)
        out += "<g id=\"" + svgIds().unique("Outlines") + "\">\n" + getOutlinesSVG(shown->outlines, rd, settings) +
               "</g>\n</g>\n";
    return out;
}

// Without colour grouping, every cell inside the document bounds is written row by row. With it,
// each colour group becomes either one merged path or a run of polygons.
std::string FavelDrawer::getCelBodiesSVG(Cel& cel, Layer& layer, const RenderData& rd, const ExportSettings& settings)
{
    const FavelCells cells = cel.favels();
    const int width = GridLimits::width;
    std::string out;
    if (!settings.svgGroupColors) {
        const DocData& doc = docData();
        // The upper bounds y1 and x1 are exclusive, and the 64-bit index keeps the row product
        // from overflowing int.
        for (int y = doc.y0; y < doc.y1; ++y)
            for (int x = doc.x0; x < doc.x1; ++x)
                out += getFavelBodySVG(&cells[int64_t(y) * width + x], rd, settings);
        return out;
    }
    const float layerOpacity = layer.dynamicDataf(rd.frame).opacity;
    const bool halftone = layer.mStatic.halftone;
    for (const std::vector<int>& group : context().colorGroupsForCel(cel, settings.svgCombine ? 0.01f : 0.1f)) {
        if (group.empty())
            continue;
        // A merged path has a single fill, so the group's first cell stands for all of them.
        const QMath::Vec4 colour = cellColour(cells[group.front()]);
        const float opacity = colour.w * layerOpacity;
        // Merging loses the single cells, so it is ruled out when each needs its own grid stroke,
        // or when halftone shrinks each one, which happens at opacities other than 1.
        const bool onePath = settings.svgCombine && group.size() >= 2 && !gridShown(layer) &&
                             (!halftone || opacity == 1.0f);
        const std::vector<std::vector<QMath::Vec3>> lines =
            onePath ? getMultipleLinesForFavelGroup(group) : std::vector<std::vector<QMath::Vec3>>();
        // If no lines came back, the group falls through to separate polygons below. Otherwise the
        // first line is the outer border and the later ones are treated as holes.
        if (!lines.empty()) {
            out += "<path d=\"";
            for (size_t i = 0; i < lines.size(); ++i)
                appendSubpath(out, lines[i], i > 0, settings, rd.zoom);
            out += "\" style=\"fill:#" + hexColour(colour) + ";fill-opacity:";
            appendFixed(out, opacity, 2);
            out += "\"/>\n";
            continue;
        }
        if (group.size() >= 2)
            out += "<g>\n";
        for (const int index : group)
            out += getFavelBodySVG(&cells[index], rd, settings);
        if (group.size() >= 2)
            out += "</g>\n";
    }
    return out;
}

std::string FavelDrawer::getOutlinesSVG(const OutlineMap& map, const RenderData& rd, const ExportSettings& settings)
{
    std::string out;
    // Limits the loop both to the lines the grid shape has and to the slots stored per cell.
    const int slotCount = std::min(numLines(), int(kLineSlots));
    for (const auto& [cell, data] : map.cells) {
        // Lines are numbered across the grid with kLineSlots numbers per cell, so adding the slot
        // gives the line number that getOutlineGeometry takes.
        const int base = (cell.y * GridLimits::width + cell.x) * kLineSlots;
        for (int slot = 0; slot < slotCount; ++slot) {
            const Outline& line = data.lines[slot];
            if (line.width != 0)
                out += getOutlineSVG(getOutlineGeometry(base + slot, line), rd, settings);
        }
    }
    return out;
}

std::string FavelDrawer::getFloatingCellsSVG(const RenderData& rd, const ExportSettings& settings)
{
    MoveBuffer& floating = context().floatingCells();
    if (!floating.hasContent())
        return std::string();
    Util::debuggerBreak("Should just drop movebuffer");
    const bool outlined = !floating.outlines.cells.empty();
    std::string out = "<g>\n";
    // These ids continue the layers' count, so after one outlined layer the group is named
    // "Favels-2", provided no layer bears that name.
    if (outlined)
        out += "<g id=\"" + svgIds().unique("Favels") + "\">\n";
    for (Favel& favel : floating.favels)
        out += getFavelBodySVG(&favel, rd, settings);
    out += "</g>\n";
    if (outlined)
        out += "<g id=\"" + svgIds().unique("Outlines") + "\">\n" + getOutlinesSVG(floating.outlines, rd, settings) +
               "</g>\n</g>\n";
    return out;
}

std::string FavelDrawer::getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings)
{
    Document& doc = context().document();
    Cel* cel = doc.getCelForFavel(favel);
    Layer* layer = cel ? doc.getLayer(cel->mProperties.layer) : nullptr;
    if (!layer)
        return std::string();
    const Layer::DynamicProps props = layer->dynamicDataf(rd.frame);
    const float gw = gridShown(*layer) ? props.gridWidth : 0.0f;
    const QMath::Vec4 colour = cellColour(*favel);
    const float alpha = colour.w;
    // A fully transparent cell is still written when its grid line shows, unless the layer hides
    // the grid on empty cells.
    if (alpha == 0.0f && (gw == 0.0f || layer->mStatic.hideGridOnEmpty))
        return std::string();

    const bool halftone = layer->mStatic.halftone;
    const float s = settings.zoom;
    const QMath::Vec3 topLeft = getCanvasTopLeft(), size = _getCanvasSize();
    const QMath::Vec3 centre = getPosForFavel(favel->x, favel->y);
    std::string out = "<polygon points=\"";
    for (int i = 0; i < getNumPoints(); ++i) {
        QMath::Vec3 corner = getFavelPoint(i, favel->x, favel->y);
        // Corners are offsets from the centre, so scaling them shrinks the cell in place: layer
        // opacity 0.5 with cell alpha 0.5 leaves a quarter of the size.
        if (halftone)
            corner = corner * (props.opacity * alpha);
        const QMath::Vec3 p = centre + corner;
        // Cells reaching over the canvas edge are flattened against it. As y points up, topLeft.y
        // is the upper limit and the height is subtracted for the lower one.
        const float x = std::clamp(p.x, topLeft.x, topLeft.x + size.x);
        const float y = std::clamp(p.y, topLeft.y - size.y, topLeft.y);
        appendPoint(out, output(x, s, settings.svgSnap), -output(y, s, settings.svgSnap));
        out += ' ';
    }
    out += "\" style=\"fill:#" + hexColour(colour) + ";";
    // Halftone already shows opacity as size, so its fill stays solid. An opacity of 1 is left out
    // below because it is SVG's default.
    const float fillOpacity = halftone ? 1.0f : props.opacity * alpha;
    if (fillOpacity != 1.0f) {
        out += "fill-opacity:";
        appendFixed(out, fillOpacity, 2);
    }
    // Zoom 10 and grid width 0.1 give a stroke of 2; with halftone and alpha 0.5 that becomes 0.5.
    float strokeWidth = s * gw * 2.0f * (halftone ? alpha * 0.5f : 1.0f);
    QMath::Vec4 stroke = mLineColor;
    float strokeOpacity = mLineColor.w;
    // Without a grid line the cell is stroked in its own colour, spreading it by half the bleed on
    // each side. The bleed is in output units here, and zero means no stroke.
    if (strokeWidth == 0.0f) {
        stroke = colour;
        strokeWidth = settings.svgBleed;
        strokeOpacity = alpha;
    }
    if (strokeWidth != 0.0f) {
        out += ";stroke:#" + hexColour(stroke) + ";stroke-width:";
        appendFixed(out, strokeWidth, 2);
        out += ";stroke-opacity:";
        appendFixed(out, strokeOpacity, 2);
    }
    return out + "\" />\n";
}

std::string FavelDrawer::getOutlineSVG(OutlineGeometry geometry, RenderData rd, ExportSettings settings)
{
    const float z = rd.zoom;
    const QMath::Vec3 p1 = geometry.start, p2 = geometry.end;
    // Outlines shorter than a hundredth of an output unit are dropped.
    if ((p2 - p1).length() * z < 0.01f)
        return std::string();
    // The width byte is a fraction of the miter: 51 gives 0.2, and 255 reaches the miter's full
    // length.
    const float w = geometry.outline.width / 255.0f;
    const QMath::Vec3 m1 = geometry.startMiter, m2 = geometry.endMiter;
    const auto at = [&](float v) { return settings.svgSnap ? std::round(double(v)) : double(v); };
    std::string out = "<polygon points=\"";
    // The corners run start, start plus miter, end plus miter, end, going round the quad so that
    // its sides do not cross. Snapping rounds the finished output coordinate, miter included.
    appendPoint(out, at(p1.x * z), at(-p1.y * z), ", ");
    out += "  ";
    appendPoint(out, at(p1.x * z + m1.x * z * w), at(-p1.y * z - m1.y * z * w), ", ");
    out += ", ";
    appendPoint(out, at(p2.x * z + m2.x * z * w), at(-p2.y * z - m2.y * z * w), ", ");
    out += ",  ";
    appendPoint(out, at(p2.x * z), at(-p2.y * z), ", ");
    const QMath::Vec4 colour(geometry.outline.color[0] / 255.0f, geometry.outline.color[1] / 255.0f,
                             geometry.outline.color[2] / 255.0f, geometry.outline.color[3] / 255.0f);
    out += "\" style=\"fill:#" + hexColour(colour) + ";fill-opacity:";
    appendFixed(out, colour.w, 2);
    return out + "\"/>\n";
}
