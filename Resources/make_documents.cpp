// Makes the documents shipped in Resources/Templates, Resources/Samples and
// Resources/tests with the program's own edits and writer. Templates and samples get
// their preview strip (one 256-pixel square per frame, side by side) and their
// description; the self-test documents get their reference image, the document read
// back and rendered off screen at its export size; the script self-test gets the
// pictures its exports should show. Run it from the source tree on an X display (scripts/make-documents.sh does
// both) after changing a document here, the file format or the rendering; the same
// program always writes the same files.
//
//     make_documents <output folder>   writes <output>/Templates/…, <output>/Samples/… and <output>/tests/…
#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilMath.h"
#include "io/ImageFiles.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "mainwindow/SelfTests.h"

#include <GL/glew.h>

#include <QApplication>
#include <QDir>
#include <QGLFormat>
#include <QGLWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct SampleDocument {
    const char* folder;
    const char* name;
    // Null for a self-test document, which has a reference image in its place.
    const char* description;
    std::function<void(FavelApp&)> build;
};

void paint(Cel* cel, int x, int y, QMath::Vec4 rgba)
{
    Favel& cell = cel->favels()[x + y * FavelApp::FAVEL_WIDTH];
    const float channels[4] = {rgba.x, rgba.y, rgba.z, rgba.w};
    for (int i = 0; i < 4; ++i)
        cell.color[i] = uint8_t(std::lround(std::fmin(std::fmax(channels[i], 0.0f), 1.0f) * 255.0f));
}

QMath::Vec4 mix(QMath::Vec4 a, QMath::Vec4 b, float t)
{
    return QMath::Vec4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 1.0f);
}

// The hexagon mode's template: an empty canvas of 24 by 18 cells in a soft glow.
void favelsClassic(FavelApp& app) { app.setCanvasSize(24, 18); }

// A sky from orange to violet over a dark sea, the sun half set between them.
void honeycombSunset(FavelApp& app)
{
    const int width = 24, height = 18, horizon = 11;
    app.setCanvasSize(width, height);
    Cel* cel = app.getCurrentCel();
    const QMath::Vec4 violet(0.35f, 0.18f, 0.55f, 1), orange(1.0f, 0.55f, 0.2f, 1);
    const QMath::Vec4 sea(0.05f, 0.12f, 0.25f, 1), sun(1.0f, 0.85f, 0.35f, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = float(x - width / 2), dy = float(y - horizon) * 1.2f;
            if (y < horizon && dx * dx + dy * dy < 20.0f)
                paint(cel, x, y, sun);
            else if (y < horizon)
                paint(cel, x, y, mix(violet, orange, float(y) / float(horizon - 1)));
            else
                paint(cel, x, y, mix(sea, violet, (x + y) % 5 == 0 ? 0.35f : 0.0f));
        }
    cel->recalcBounds();
}

// Eight frames of a ring of six colours turning one step a frame round a white centre.
void spinningHexagons(FavelApp& app)
{
    // 17 cells of 16 pixels: wide enough for a 256-pixel preview.
    const int side = 17, frames = 8, centre = side / 2;
    app.setCanvasSize(side, side);
    app.addFrame(frames - 1);
    const QMath::Vec4 colors[] = {{1, 0.25f, 0.25f, 1}, {1, 0.7f, 0.2f, 1}, {0.95f, 0.95f, 0.3f, 1},
                                  {0.3f, 0.85f, 0.4f, 1}, {0.3f, 0.55f, 1, 1},   {0.7f, 0.35f, 0.95f, 1}};
    for (int frame = 0; frame < frames; ++frame) {
        Cel* cel = frame == 0 ? app.getCurrentCel() : app.createCelAt(0, frame, true);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float dx = float(x - centre), dy = float(y - centre);
                const float radius = std::sqrt(dx * dx + dy * dy);
                if (radius < 1.5f) {
                    paint(cel, x, y, QMath::Vec4(1, 1, 1, 1));
                } else if (radius < 7.5f) {
                    const float turn = std::atan2(dy, dx) / (2.0f * float(M_PI)) + 0.5f + float(frame) / frames;
                    paint(cel, x, y, colors[int(std::floor(turn * 6.0f)) % 6]);
                }
            }
        cel->recalcBounds();
    }
    app.setCel(0, 0);
}


// The self-test documents: small, 8 pixels to a cell, one frame each (the self-test
// exports an animation as a sprite sheet, which the offscreen render does not make).

constexpr int kBandsWidth = 12, kBandsHeight = 9;

// The colour of the bands' cell, transparent for every seventh.
QMath::Vec4 bandColor(int x, int y)
{
    const QMath::Vec4 colors[] = {{0.9f, 0.2f, 0.2f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.2f, 0.7f, 0.4f, 1},
                                  {0.2f, 0.4f, 0.9f, 1}};
    return (x + 3 * y) % 7 != 0 ? colors[((x + y) / 3) % 4] : QMath::Vec4(0, 0, 0, 0);
}

// Diagonal bands of four colours over a 12 by 9 canvas, every seventh cell left empty;
// columns from .. to - 1 hold the bands shifted right by shift.
void paintBands(Cel* cel, int from = 0, int to = kBandsWidth, int shift = 0)
{
    for (int y = 0; y < kBandsHeight; ++y)
        for (int x = from; x < to; ++x)
            if (bandColor(x - shift, y).w > 0.0f)
                paint(cel, x, y, bandColor(x - shift, y));
    cel->recalcBounds();
}

void smallCanvas(FavelApp& app, bool glow)
{
    app.setCanvasSize(kBandsWidth, kBandsHeight);
    DocData& doc = app.getDocData();
    doc.pixelsPerCell = 8;
    doc.glowOff = glow ? 0 : 1;
}

// The bands in the hexagon mode without glow: cells, their outlines and the grid.
void classicCells(FavelApp& app)
{
    smallCanvas(app, false);
    paintBands(app.getCurrentCel());
}

// The same bands under a strong glow.
void glowingCells(FavelApp& app)
{
    smallCanvas(app, true);
    app.setGlow(0.6f);
    paintBands(app.getCurrentCel());
}

// White over the canvas's middle, on a layer at half opacity.
void paintHalfWhite(FavelApp& app, Layer* layer)
{
    Cel* cel = layer->getCelAtFrame(0);
    for (int y = 2; y < 7; ++y)
        for (int x = 3; x < 9; ++x)
            paint(cel, x, y, QMath::Vec4(1, 1, 1, 1));
    cel->recalcBounds();
    Layer::DynamicProps props = layer->dynamicData(0, false);
    props.opacity = 0.5f;
    props.opacityKey = true;
    app.setDynamicLayerProperty(Layer::OpacityRow, layer->mNumber, 0, props, true);
}

// The bands under a second layer at half opacity that covers the canvas's middle in white.
void layeredCells(FavelApp& app)
{
    smallCanvas(app, false);
    const int bottom = app.getCurrentLayer();
    paintBands(app.getCurrentCel());
    paintHalfWhite(app, app.addLayer(Layer::LayerPlain));
    app.setCel(bottom, 0);
}

// What the script self-test's edits leave of the classic cells: the bands nudged three
// columns right, the three columns on the right cleared.
void editedCells(FavelApp& app)
{
    smallCanvas(app, false);
    paintBands(app.getCurrentCel(), 3, kBandsWidth - 3, 3);
}

// The layered cells with the white layer moved under the bands.
void reorderedCells(FavelApp& app)
{
    smallCanvas(app, false);
    paintHalfWhite(app, app.getLayer(app.getCurrentLayer()));
    paintBands(app.addLayer(Layer::LayerPlain)->getCelAtFrame(0));
}

const SampleDocument kDocuments[] = {
    {"Templates", "Favels Classic", "A blank canvas of 24 by 18 hexagonal cells, ready to paint.\n", favelsClassic},
    {"Samples", "Honeycomb Sunset", "A still picture: a sky in two colours blended row by row, and the sun "
                                    "setting into the sea.\n", honeycombSunset},
    {"Samples", "Spinning Hexagons", "An animation of eight frames: each frame is its own cel, and the ring "
                                     "turns one step a frame.\n", spinningHexagons},
    {"tests", "classic-cells", nullptr, classicCells},
    {"tests", "glowing-cells", nullptr, glowingCells},
    {"tests", "layered-cells", nullptr, layeredCells},
};

// The script self-test's references: the pictures its exports should show, drawn here
// without the script commands, written beside Resources/tests/scripting/DoUnitTest.fvs.
struct ScriptReference {
    const char* name;
    std::function<void(FavelApp&)> build;
};

const ScriptReference kScriptReferences[] = {
    {"edits", editedCells},
    {"layers", reorderedCells},
};

bool writeBytes(const std::string& path, const char* bytes, int64_t size)
{
    if (Util::writeFileAtomically(path, bytes, size).ok())
        return true;
    std::fprintf(stderr, "Couldn't write %s\n", path.c_str());
    return false;
}

// One 256-pixel square a frame, side by side, top row first.
ImageData previewStrip(FavelApp& app)
{
    const int frames = app.getNumAnimationFrames(), edge = 256;
    ImageData strip = ImageData::blank(edge * frames, edge);
    for (int frame = 0; frame < frames && strip.hasPixels(); ++frame) {
        RenderData render;
        render.name = "Preview strip";
        render.frame = float(frame);
        const ImageData square = app.drawPreview(edge, render, true);
        if (!square.hasPixels() || square.width != edge || square.height != edge)
            return ImageData();
        for (int y = 0; y < edge; ++y)
            std::copy_n(square.pixels + int64_t(edge - 1 - y) * edge * 4, edge * 4,
                        strip.pixels + (int64_t(y) * strip.width + int64_t(frame) * edge) * 4);
    }
    return strip;
}

// The written document read back and rendered as the self-test's reference.
bool writeReference(FavelApp& app, const std::string& base)
{
    if (app.read(base + ".fvd", false) && writeOffscreenRender(app, base + "-ref.png"))
        return true;
    std::fprintf(stderr, "Couldn't make the reference image of %s\n", base.c_str());
    return false;
}

bool make(FavelApp& app, const SampleDocument& document, const std::string& output)
{
    Util::seedRandom(1);
    app.newFile();
    document.build(app);
    // No history, script log or view of the making goes into the file.
    app.stripToTemplate(false);
    const std::string folder = output + "/" + document.folder + "/";
    QDir().mkpath(QString::fromStdString(folder));
    const std::string base = folder + document.name;
    Util::ByteWriter bytes;
    if (!document.description)
        return app.writeDocument(bytes) && writeBytes(base + ".fvd", bytes.data(), int64_t(bytes.size())) &&
               writeReference(app, base);
    const ImageData strip = previewStrip(app);
    if (!app.writeDocument(bytes) || !strip.hasPixels()) {
        std::fprintf(stderr, "Couldn't make %s: %s\n", document.name,
                     strip.hasPixels() ? "the writer failed" : "no preview of 256 pixels");
        return false;
    }
    return writeBytes(base + ".fvd", bytes.data(), int64_t(bytes.size())) &&
           writeBytes(base + ".txt", document.description, int64_t(std::strlen(document.description))) &&
           Util::saveImage(strip.pixels, strip.width, strip.height, base + ".png", 1.0f, false, true);
}

// The bands as a picture of one pixel a cell, for the self-test's import; rows top first.
bool writeBandsPicture(const std::string& path)
{
    ImageData picture = ImageData::blank(kBandsWidth, kBandsHeight);
    for (int y = 0; y < kBandsHeight; ++y)
        for (int x = 0; x < kBandsWidth; ++x) {
            const QMath::Vec4 c = bandColor(x, y);
            const float channels[4] = {c.x, c.y, c.z, c.w};
            for (int i = 0; i < 4; ++i)
                picture.pixels[(y * kBandsWidth + x) * 4 + i] = uint8_t(std::lround(channels[i] * 255.0f));
        }
    return Util::saveImage(picture, path);
}

// Each reference rendered off screen, and the self-test's sprite sheet of two frames of
// the classic cells side by side.
bool makeScriptReferences(FavelApp& app, const std::string& output)
{
    const std::string folder = output + "/tests/scripting/";
    QDir().mkpath(QString::fromStdString(folder));
    for (const ScriptReference& reference : kScriptReferences) {
        Util::seedRandom(1);
        app.newFile();
        reference.build(app);
        if (!writeOffscreenRender(app, folder + reference.name + "-ref.png"))
            return false;
    }
    const ImageData cells = Util::loadImage(output + "/tests/classic-cells-ref.png");
    ImageData sheet = ImageData::blank(cells.width * 2, cells.height);
    for (int y = 0; y < cells.height && sheet.hasPixels(); ++y)
        for (int frame = 0; frame < 2; ++frame)
            std::copy_n(cells.pixels + int64_t(y) * cells.width * 4, cells.width * 4,
                        sheet.pixels + (int64_t(y) * sheet.width + int64_t(frame) * cells.width) * 4);
    if (sheet.hasPixels() && Util::saveImage(sheet, folder + "sheet-ref.png") && writeBandsPicture(folder + "bands.png"))
        return true;
    std::fprintf(stderr, "Couldn't write the script self-test's sprite sheet or picture\n");
    return false;
}

// A clock that stands still: the new log's first events, stamped with the time since
// it started, read 0 however long the making took.
class StillClock : public quickprof::Clock {
public:
    uint64_t microseconds() const override { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_documents <output folder>\n");
        return 2;
    }
    const std::string output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString();
    QGLFormat format;
    format.setVersion(2, 1);
    format.setProfile(QGLFormat::CompatibilityProfile);
    QGLWidget context(format);
    context.resize(64, 64);
    context.makeCurrent();
    glewExperimental = GL_TRUE;
    if (!context.isValid() || glewInit() != GLEW_OK) {
        std::fprintf(stderr, "make_documents needs an X display with OpenGL 2.1\n");
        return 1;
    }
    FavelApp& app = FavelApp::instance();
    Prefs::loadAtStartup();
    app.earlyInit();
    app.init();
    app.setGLContext(0);
    const StillClock still;
    quickprof::setClock(&still);
    for (const SampleDocument& document : kDocuments)
        if (!make(app, document, output))
            return 1;
    if (!makeScriptReferences(app, output))
        return 1;
    quickprof::setClock(nullptr);
    return 0;
}
