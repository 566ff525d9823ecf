/*
 * Keeps one shared list of debug marks that the drawing tools fill and the canvas replays. The
 * pixel and layer variants convert their positions step by step to canvas coordinates and end in
 * record, which drops the element while a Muter is alive; text goes straight into the list because
 * it may extend the last entry. The two replay functions leave the list as it is, so marks show
 * again on each replay until clear runs. drawToScreen issues immediate-mode OpenGL calls and needs
 * a current context with the canvas transform already set.
 */
#include "render/VisualDebug.h"

#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/UtilCanvasText.h"

#include <GL/glew.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace VDB {
namespace {

// A depth, not a flag, so the end of an inner muting scope doesn't unmute the outer one.
int gMuteLevel = 0;
std::vector<Element> gElements;

void record(Element element)
{
    if (!isMuted())
        gElements.push_back(std::move(element));
}

// The transform is applied when a mark is recorded, so moving the layer later leaves marks already
// in the list where they were.
QMath::Vec3 layerToCanvas(QMath::Vec3 position)
{
    return FavelApp::instance().mCurrentLayerTransform.xformPt(position);
}

// The layer position of a pixel of the current image, or false without one.
bool pixelToLayer(QMath::Vec3 pixel, QMath::Vec3& out)
{
    // Without an image, out stays unwritten; callers must test the result before they use it.
    const ImageData* image = PixelBrush::currentImage();
    if (!image)
        return false;
    out = PixelBrush::pixelToLocal(pixel, image->width, image->height, PixelBrush::currentImageTransform());
    return true;
}

} // namespace

Muter::Muter()
{
    ++gMuteLevel;
}

Muter::~Muter()
{
    --gMuteLevel;
}

bool isMuted()
{
    return gMuteLevel > 0;
}

void clear()
{
    // A muted scope can't wipe marks recorded outside it either.
    if (!isMuted())
        gElements.clear();
}

const std::vector<Element>& elements()
{
    // This is the live list: recording may reallocate it and clear empties it, so don't hold
    // element references across either.
    return gElements;
}

void drawPoint(QMath::Vec3 position, QMath::Vec4 colour)
{
    Element e;
    e.kind = Element::Point;
    e.from = position;
    e.colour = colour;
    record(e);
}

void drawLine(QMath::Vec3 from, QMath::Vec3 to, QMath::Vec4 colour)
{
    Element e;
    e.kind = Element::Line;
    e.from = from;
    e.to = to;
    e.colour = colour;
    record(e);
}

void drawPointX(QMath::Vec3 position, QMath::Vec3 colour)
{
    drawPoint(layerToCanvas(position), QMath::Vec4(colour, 1.0f));
}

void drawLineX(QMath::Vec3 from, QMath::Vec3 to, QMath::Vec3 colour)
{
    drawLine(layerToCanvas(from), layerToCanvas(to), QMath::Vec4(colour, 1.0f));
}

void drawPointPX(QMath::Vec3 pixel, QMath::Vec4 colour)
{
    QMath::Vec3 local;
    if (pixelToLayer(pixel, local))
        drawPoint(layerToCanvas(local), colour);
}

void drawLinePX(QMath::Vec3 from, QMath::Vec3 to, QMath::Vec3 colour)
{
    QMath::Vec3 a, b;
    if (pixelToLayer(from, a) && pixelToLayer(to, b))
        drawLineX(a, b, colour);
}

void drawText(const std::string& text, QMath::Vec4 colour)
{
    if (isMuted() || text.empty())
        return;
    // Only the very last element can be continued, so a point or line recorded in between makes
    // the next text start a new line.
    bool continuing = !gElements.empty() && gElements.back().kind == Element::Text &&
                      !gElements.back().text.empty() && gElements.back().text.back() != '\n';
    for (char c : text) {
        // A continued line keeps the colour it began with; the new colour applies from the next
        // line on.
        if (!continuing) {
            Element e;
            e.kind = Element::Text;
            e.colour = colour;
            gElements.push_back(e);
            continuing = true;
        }
        gElements.back().text += c;
        if (c == '\n')
            continuing = false;
    }
}

void drawFormat(const char* format, ...)
{
    if (isMuted() || !format || std::strlen(format) > 1000)
        return;
    char buffer[4096];
    va_list args;
    va_start(args, format);
    // The output is cut at 4,095 characters if the arguments expand beyond the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    drawText(buffer, QMath::Vec4(0.7f, 0.7f, 0.7f, 1.0f));
}

void drawText(int x, int y)
{
    int line = 0;
    for (const Element& e : gElements) {
        // The counter advances for text only, so points and lines in the list leave no gaps.
        if (e.kind == Element::Text)
            Util::drawText(e.colour, x, y + 14 * line++, "%s", e.text.c_str());
    }
}

void drawToScreen()
{
    glPointSize(4.0f);
    glLineWidth(2.0f);
    int batch = -1;
    for (const Element& e : gElements) {
        if (e.kind == Element::Text)
            continue;
        // One glBegin takes a single primitive type, so the open batch must end when the kind
        // changes; -1 means none is open. Skipped text doesn't break a run of lines.
        if (e.kind != batch) {
            if (batch >= 0)
                glEnd();
            batch = e.kind;
            glBegin(batch == Element::Point ? GL_POINTS : GL_LINES);
        }
        glColor4f(e.colour.x, e.colour.y, e.colour.z, e.colour.w);
        glVertex3f(e.from.x, e.from.y, e.from.z);
        if (e.kind == Element::Line)
            glVertex3f(e.to.x, e.to.y, e.to.z);
    }
    if (batch >= 0)
        glEnd();
}

} // namespace VDB
