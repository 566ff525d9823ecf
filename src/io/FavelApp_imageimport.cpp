// Images turned into the current cel's cell colours: an imported image sized onto
// the canvas, and an image that already sits on the canvas under a transform
// (an image cel made cells again). Callers record the undo state.
#include "document/Favels.h"

#include "document/Cel.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using QMath::Vec3;

namespace {

constexpr double kRandomUnit = 1.0 / 2147483648.0;

int64_t gridCells() { return int64_t(FavelApp::FAVEL_WIDTH) * FavelApp::FAVEL_HEIGHT; }

Favel& cellAt(FavelCells cells, int column, int row) { return cells[column + int64_t(row) * FavelApp::FAVEL_WIDTH]; }

void setColour(Favel& cell, uint32_t rgba)
{
    std::memcpy(cell.color, &rgba, 4);
    cell.texID = 0;
}

uint32_t pixelAt(const ImageData& image, int x, int y)
{
    uint32_t rgba = 0;
    std::memcpy(&rgba, image.pixels + (int64_t(y) * image.width + x) * 4, 4);
    return rgba;
}

// Every painted cell's colour cleared but those of the top-left keptWidth x
// keptHeight cells, which the caller writes whole; cells never written stay unstored.
void clearColours(FavelCells cells, int keptWidth, int keptHeight)
{
    std::vector<int64_t> painted;
    const int width = cells->width();
    const auto collect = [&](int x, int y, const Favel& cell) {
        if (cell.colorWord() != 0)
            painted.push_back(x + int64_t(y) * width);
    };
    cells->forEach(keptWidth, width, 0, keptHeight, collect);
    cells->forEach(0, width, keptHeight, cells->height(), collect);
    for (const int64_t i : painted)
        std::memset(cells[i].color, 0, 4);
}

// The current cel's cells for a conversion, which also turns the document's glow
// off; null when the image gives nothing to convert or there are no cells, and then
// nothing changes. The caller clears the colours it does not write.
FavelCells conversionCells(FavelApp& app, const ImageData& image)
{
    if (!image.valid)
        return FavelCells();
    if (!image.hasPixels() || !ImageCodec::sizeAllowed(image.width, image.height)) {
        Loggin::instance()(LOG_ECHO, "Can't turn an image of %i x %i pixels into favels\n", image.width, image.height);
        return FavelCells();
    }
    Cel* cel = app.getCurrentCel();
    const FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells || !app.getCurrentDrawer()) {
        Util::debuggerBreak("No favels available for image import\n");
        return FavelCells();
    }
    app.getDocData().glowOff = 1;
    return cells;
}

// Pixel (i, j) into cell (i, j) over the top-left width x height pixels.
void copyPixels(FavelCells cells, const ImageData& image, int width, int height)
{
    Loggin::instance()(LOG_ECHO, "importing to size:  %i, %i\n", width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            setColour(cellAt(cells, i, j), pixelAt(image, i, j));
}

// Colour sums (bytes or fractions, as the caller adds them) and sample counts per
// cell index below the table's size.
class SampleTable {
public:
    explicit SampleTable(int64_t cells) : mSums(size_t(cells) * 4, 0.0f), mCounts(size_t(cells), 0) {}
    ~SampleTable()
    {
        Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "colorSum", reinterpret_cast<unsigned long>(mSums.data()),
                           "imageConversion");
        Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "sampleCount",
                           reinterpret_cast<unsigned long>(mCounts.data()), "imageConversion");
    }
    SampleTable(const SampleTable&) = delete;
    SampleTable& operator=(const SampleTable&) = delete;

    bool holds(int index) const { return index >= 0 && size_t(index) < mCounts.size(); }
    void add(int index, uint32_t rgba, float unit)
    {
        ++mCounts[size_t(index)];
        for (int c = 0; c < 4; ++c)
            mSums[size_t(index) * 4 + size_t(c)] += float((rgba >> (8 * c)) & 0xFFu) * unit;
    }
    int count(int index) const { return mCounts[size_t(index)]; }
    float mean(int index, int channel) const
    {
        return mSums[size_t(index) * 4 + size_t(channel)] / float(mCounts[size_t(index)]);
    }

private:
    std::vector<float> mSums;
    std::vector<int> mCounts;
};

// One jitter draw in [0, 1).
double jitter() { return double(Util::randomInt()) * kRandomUnit; }

// Where the image stands on the canvas: the canvas corner and size, and the factors
// that keep the image's aspect, anchored at the top-left corner.
struct Placement {
    Vec3 topLeft;
    Vec3 size;
    float a = 1.0f;
    float b = 1.0f;
};

Placement placement(FavelApp& app, const ImageData& image)
{
    Placement p;
    p.topLeft = app.getCurrentDrawer()->getCanvasTopLeft();
    p.size = app.getCanvasSize();
    const double aspect = double(image.width) / image.height;
    const float r = float(aspect / (double(std::max(1.0f, p.size.x)) / std::max(1.0f, p.size.y)));
    p.a = r < 1.0f ? 1.0f / r : 1.0f;
    p.b = std::max(1.0f, r);
    return p;
}

// Whole cells over an extent, truncated, at most the grid's; none for an extent
// below one cell or not a number (a scale from a script may be anything).
int cellsOver(float extent, int grid) { return extent >= 1.0f ? int(std::min(extent, float(grid))) : 0; }

// The canvas's width and height in cells for the image at the scale.
void scaledSize(const ImageData& image, float scale, FavelDrawer& drawer, int& width, int& height)
{
    width = cellsOver(float(image.width) * scale / drawer.getColumnWidth(), FavelApp::FAVEL_WIDTH);
    height = cellsOver(float(image.height) * scale / drawer.getRowHeight(), FavelApp::FAVEL_HEIGHT);
}

// The display mode's overhang on the present canvas corrects a size near it, which
// is then kept to 2 .. the grid size.
void correctForOverhang(FavelApp& app, FavelDrawer& drawer, int& width, int& height)
{
    const DocData& doc = app.getDocData();
    const Vec3 cs = app.getCanvasSize();
    const float cw = drawer.getColumnWidth(), rh = drawer.getRowHeight();
    const float ex = (cw * float(doc.x1 - doc.x0) - cs.x) / cw, ey = (rh * float(doc.y1 - doc.y0) - cs.y) / rh;
    if (ex >= -3.0f && ex < 3.0f)
        width = int(double(width) + ex + 0.9);
    if (ey >= -3.0f && ey < 3.0f)
        height = int(double(height) + ey + 0.9);
    width = std::min(std::max(width, 2), FavelApp::FAVEL_WIDTH);
    height = std::min(std::max(height, 2), FavelApp::FAVEL_HEIGHT);
}

// A canvas sized in pixels keeps its rectangle; any other takes the size.
void fittedSize(const DocData& doc, int& width, int& height)
{
    if (doc.sizeInPixels) {
        width = std::min(int(doc.x1), FavelApp::FAVEL_WIDTH);
        height = std::min(int(doc.y1), FavelApp::FAVEL_HEIGHT);
    }
}
void fitCanvas(FavelApp& app, int width, int height)
{
    if (!app.getDocData().sizeInPixels)
        app.setCanvasSize(width, height);
}

// Each cell takes the bilinear sample under its centre.
void sampleAtCentres(FavelApp& app, FavelCells cells, const ImageData& image, int width, int height)
{
    const Placement p = placement(app, image);
    if (p.size.x <= 0.0f || p.size.y <= 0.0f)
        return;
    FavelDrawer& drawer = *app.getCurrentDrawer();
    // Row by row, as the image's pixels lie, a tile's run of cells at a time.
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width;) {
            int run = 0;
            Favel* cell = cells->rowRun(i, j, run);
            for (const int end = std::min(width, i + run); i < end; ++i, ++cell) {
                const Vec3 centre = drawer.getPosForFavel(i, j);
                const float u = (centre.x - p.topLeft.x) / p.size.x * p.a;
                const float v = -(centre.y - p.topLeft.y) / p.size.y * p.b;
                setColour(*cell, image.samplePixel(float(image.width) * u, float(image.height) * v,
                                                   ImageData::SAMPLE_BILINEAR));
            }
        }
    }
}

// Each cell takes the mean of the points of a 3 x 3 grid per cell whose jittered
// position falls into it; the points read the image scaled to the cells.
void averageJittered(FavelApp& app, FavelCells cells, const ImageData& scaled, const ImageData& image, int width,
                     int height)
{
    const Placement p = placement(app, image);
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const float cw = drawer.getColumnWidth(), rh = drawer.getRowHeight();
    Loggin::instance()(LOG_ECHO, "importing to size:  %i, %i (sampled)\n", width, height);
    SampleTable table(int64_t(FavelApp::FAVEL_WIDTH) * height);
    for (int x = 0; x < 3 * width; ++x) {
        for (int y = 0; y < 3 * height; ++y) {
            const double ra = jitter(), rb = jitter();
            const float u = float(double(x) / (3.0 * width)), v = float(double(y) / (3.0 * height));
            const float px = float(p.topLeft.x + u * p.size.x + 0.2 * cw * ra);
            const float py = float(v * p.size.y - p.topLeft.y + 0.2 * rh * rb);
            const int k = drawer.getFavelIndex(Vec3(px, py, 0.0f));
            if (table.holds(k))
                table.add(k, scaled.samplePixel(float(scaled.width) * u * p.a, float(scaled.height) * v * p.b,
                                                ImageData::SAMPLE_NEAREST),
                          1.0f);
        }
    }
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            const int k = i + j * FavelApp::FAVEL_WIDTH;
            uint32_t rgba = 0;
            if (table.count(k) > 0)
                for (int c = 0; c < 4; ++c)
                    rgba |= uint32_t(table.mean(k, c)) << (8 * c);
            setColour(cells[k], rgba);
        }
    }
}

// The canvas rectangle kept to the grid.
void canvasRange(const DocData& doc, int& x0, int& x1, int& y0, int& y1)
{
    x0 = std::max(0, int(doc.x0));
    y0 = std::max(0, int(doc.y0));
    x1 = std::min(int(doc.x1), FavelApp::FAVEL_WIDTH);
    y1 = std::min(int(doc.y1), FavelApp::FAVEL_HEIGHT);
}

// Every cell of a super-shape takes the pixel under the super-shape's centre.
void sampleSupershapes(FavelApp& app, FavelCells cells, const ImageData& image, const QMath::Matrix& toImage)
{
    FavelDrawer& drawer = *app.getCurrentDrawer();
    int x0, x1, y0, y1;
    canvasRange(app.getDocData(), x0, x1, y0, y1);
    for (int i = x0; i < x1; ++i) {
        for (int j = y0; j < y1; ++j) {
            const Vec3 p = drawer.getPosForFavel(i, j);
            const Vec3 q = drawer.getSupershapePos(drawer.getSupershapeIndex(Vec3(p.x, -p.y, p.z)));
            const Vec3 pixel = toImage.xformPt(q);
            setColour(cellAt(cells, i, j), image.samplePixel(pixel.x, pixel.y, ImageData::SAMPLE_NEAREST));
        }
    }
}

// Four jittered samples per canvas unit each way, averaged per super-shape and
// painted over its footprint.
void averageSupershapes(FavelApp& app, FavelCells cells, const ImageData& image, const QMath::Matrix& toImage)
{
    FavelDrawer& drawer = *app.getCurrentDrawer();
    const Vec3 tl = drawer.getCanvasTopLeft(), cs = app.getCanvasSize();
    SampleTable table(gridCells());
    const double nx = 4.0 * cs.x, ny = 4.0 * cs.y;
    for (int x = 0; x < nx; ++x) {
        for (int y = 0; y < ny; ++y) {
            const double ra = jitter(), rb = jitter();
            const float px = float(tl.x + (x / nx) * cs.x + 0.1 * ra);
            const float py = float((y / ny) * cs.y - tl.y + 0.1 * rb);
            const int k = drawer.getSupershapeIndex(Vec3(px, py, 0.0f)).index;
            if (!table.holds(k))
                continue;
            const Vec3 pixel = toImage.xformPt(Vec3(px, -py, 0.0f));
            table.add(k, image.samplePixel(pixel.x, pixel.y, ImageData::SAMPLE_NEAREST), 1.0f / 255.0f);
        }
    }
    int x0, x1, y0, y1;
    canvasRange(app.getDocData(), x0, x1, y0, y1);
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            const int b = i + j * FavelApp::FAVEL_WIDTH;
            if (table.count(b) > 0) {
                uint8_t bytes[4];
                for (int c = 0; c < 4; ++c)
                    bytes[c] = uint8_t(255.0f * std::min(std::max(table.mean(b, c), 0.0f), 1.0f));
                const Vec3 c = drawer.getSupershapePos(ZizIndex(b));
                for (const WrapZiz& listed : app.getFavelgon(Vec3(c.x, -c.y, c.z), 1)->entries)
                    std::memcpy(cells[listed.favel->index].color, bytes, 4);
            }
            cells[b].texID = 0;
        }
    }
}

} // namespace

void FavelApp::importImage(ImageData image, ImportMode mode, float scale)
{
    ScopedBlock block("importImage");
    const FavelCells cells = conversionCells(*this, image);
    if (!cells)
        return;
    FavelDrawer& drawer = *getCurrentDrawer();
    int width = 0, height = 0;
    if (mode == OneToOne) {
        width = std::min(FAVEL_WIDTH, image.width);
        height = std::min(FAVEL_HEIGHT, image.height);
        clearColours(cells, width, height);
        setCanvasSize(width, height);
        copyPixels(cells, image, width, height);
    } else if (mode == Scaled) {
        scaledSize(image, scale, drawer, width, height);
        correctForOverhang(*this, drawer, width, height);
        fittedSize(getDocData(), width, height);
        clearColours(cells, width, height);
        fitCanvas(*this, width, height);
        Loggin::instance()(LOG_ECHO, "importing to size:  %i, %i (scaled to %.2f)\n", width, height, double(scale));
        sampleAtCentres(*this, cells, image, width, height);
    } else {
        scaledSize(image, scale, drawer, width, height);
        // Too small a scale leaves no cell to sample; the canvas still takes its least size.
        const ImageData scaled = width > 0 && height > 0 ? Util::scaleImage(image, width, height, true) : ImageData();
        fittedSize(getDocData(), width, height);
        clearColours(cells, width, height);
        fitCanvas(*this, width, height);
        averageJittered(*this, cells, scaled, image, width, height);
    }
    getCurrentCel()->recalcBounds();
    postCelUpdate();
    adjustCanvasSize();
}

void FavelApp::derasterizeImage(ImageData image, ImportMode mode, QMath::Matrix transform)
{
    ScopedBlock block("derasterizeImage");
    const FavelCells cells = conversionCells(*this, image);
    if (!cells)
        return;
    clearColours(cells, 0, 0);
    const QMath::Matrix toImage = transform.inverse();
    if (mode == OneToOne)
        copyPixels(cells, image, std::min(FAVEL_WIDTH, image.width), std::min(FAVEL_HEIGHT, image.height));
    else if (mode == Scaled)
        sampleSupershapes(*this, cells, image, toImage);
    else
        averageSupershapes(*this, cells, image, toImage);
    Cel* cel = getCurrentCel();
    cel->recalcBounds();
    cel->dirtyCache();
    postCelUpdate();
}

bool FavelApp::importImageOneToOne(std::string path)
{
    const ImageData image = Util::loadImage(path, false);
    if (!image.valid || !image.hasPixels()) {
        Util::showAlert("Favels couldn't load the image " + Util::escapeForAlert(path) + " for some reason :-/");
        return false;
    }
    Cel* cel = getCurrentCel();
    const FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells) {
        Util::debuggerBreak("No favels available for image import\n");
        return false;
    }
    if (image.width > FAVEL_WIDTH || image.height > FAVEL_HEIGHT)
        Util::showAlert(Util::stringWithFormat("One-to-one import requres an image %i pixels wide and %i pixels tall "
                                               "or smaller.  Your image will be cropped.",
                                               FAVEL_WIDTH, FAVEL_HEIGHT));
    const int width = std::min(FAVEL_WIDTH, image.width), height = std::min(FAVEL_HEIGHT, image.height);
    CelRecordScope record(*this, *cel, "Import Image");
    setCanvasSize(width, height);
    // Only the colours: the cells keep their textures and the rest of the grid stays.
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const uint32_t rgba = pixelAt(image, i, j);
            std::memcpy(cellAt(cells, i, j).color, &rgba, 4);
        }
    cel->recalcBounds();
    record.finish();
    postCelUpdate();
    return true;
}
