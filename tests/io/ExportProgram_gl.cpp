// The built program exports on a display of its own: Export Again on a document that
// has not been exported asks for a file and writes the picture through the export
// dialog, asked again it writes the same file without asking, and Export Image to a
// ".psd" file writes the layers. The export dialog's preview shows the cells and
// follows a drag.
// ImageMagick reads both files back. Export Image to ".csv" and ".xml" files writes the
// cells, which Python's CSV and XML readers read back, and to ".svg" the cells' polygons.
#include "document/Favels.h"
#include "document/Layer.h"
#include "io/MagickBridge.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Colour;
using testsupport::PaintedCell;

constexpr Colour kRed{230, 30, 30};
const QSize kExportDialogSize(538, 652);
constexpr Colour kGreen{30, 200, 40};
const std::vector<PaintedCell> kLower = {{1, 1, kRed}, {8, 5, kRed}, {14, 10, kRed}};
const std::vector<PaintedCell> kUpper = {{4, 2, kGreen}, {11, 8, kGreen}};

class ExportProgram : public testsupport::AutosavedProgramTest {
protected:
    // The two-layer document, saved for the program.
    void makeDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(16, {});
        testsupport::paintCells(app, kLower);
        ASSERT_NE(app.addLayer(Layer::LayerPlain), nullptr);
        testsupport::paintCells(app, kUpper);
        // In drawing order, as the layered export writes them.
        for (const int number : app.getLayerOrder(true))
            if (const Layer* layer = app.getLayer(number); layer && number >= 0)
                mLayerNames.push_back(layer->mStatic.name);
        ASSERT_EQ(mLayerNames.size(), 2u);
        saveDocument(app, "scene.fvd");
    }

    // The program on the document, its file dialogs answered with first, then second
    // (in a folder made here), once its canvas takes the keys.
    void startAnswering(const std::string& first, const std::string& second)
    {
        makeDocument();
        testfiles::writeFile(testfiles::inHome("out/.keep"), "");
        mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(first + "\n" + second));
        mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "PSD Export Options\nSVG Export Options");
        startOnDocument();
        ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    }

    // The program's output from here on.
    int now() const { return mDisplay.output().size(); }

    // Presses Return into the window of that size once it shows, until the report comes.
    bool returnInto(QSize window, const QString& report)
    {
        const int from = now();
        if (!testsupport::waitUntil(
                [&] { return x().focusWindowOf(mDisplay.processId(), window.width(), window.height()); }, 30000))
            return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            x().key("Return", true);
            x().key("Return", false);
            if (mDisplay.waitForOutput(report, 500, from))
                return true;
        }
        return false;
    }
    // OK in the export dialog, whose OK button has the focus.
    bool confirmExportDialog() { return returnInto(kExportDialogSize, "export...accepted!"); }

    static std::vector<Magick::Image> readWithMagick(const std::string& path, const std::string& coder)
    {
        MagickBridge::init();
        const std::string bytes = testfiles::readFile(path);
        std::vector<Magick::Image> images;
        EXPECT_TRUE(MagickBridge::readImages(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), coder,
                                             images))
            << path;
        return images;
    }

    // The painted cells that the exported picture does not show in their colours,
    // each looked up where the export area puts its centre.
    static std::vector<std::string> missingCells(Magick::Image& picture)
    {
        FavelApp& app = FavelApp::instance();
        const ImageData image = MagickBridge::toImageData(picture);
        const QMath::Vec4 area = app.getCroppedExportArea();
        std::vector<std::string> missing;
        for (const std::vector<PaintedCell>* layer : {&kLower, &kUpper})
            for (const PaintedCell& p : *layer) {
                const QMath::Vec3 world = app.getPosForFavel(p.x, p.y);
                const int px = int((world.x - area.x) / area.z * float(image.width));
                const int py = int((area.y - world.y) / area.w * float(image.height));
                const unsigned char* rgba = image.pixels + (int64_t(py) * image.width + px) * 4;
                const bool near = px >= 0 && py >= 0 && px < image.width && py < image.height &&
                                  std::abs(rgba[0] - p.colour.r) <= 12 && std::abs(rgba[1] - p.colour.g) <= 12 &&
                                  std::abs(rgba[2] - p.colour.b) <= 12;
                if (!near)
                    missing.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
            }
        return missing;
    }

    // The painted cells as "column,row,rrggbb" in the order of the CSV export.
    static std::string paintedCells()
    {
        std::vector<PaintedCell> all(kLower);
        all.insert(all.end(), kUpper.begin(), kUpper.end());
        std::sort(all.begin(), all.end(), [](const PaintedCell& a, const PaintedCell& b) {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        });
        std::string text;
        for (const PaintedCell& p : all)
            text += QString::asprintf("%i,%i,%02x%02x%02x ", p.x, p.y, p.colour.r, p.colour.g, p.colour.b).toStdString();
        return text;
    }

    // What the Python script prints for the file.
    static std::string python(const char* script, const std::string& path)
    {
        QProcess process;
        process.start("python3", {"-c", script, QString::fromStdString(path)});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return "python3 failed: " + process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().trimmed().toStdString() + " ";
    }

    std::vector<std::string> mLayerNames;
};

// The opaque cells of the CSV file as "column,row,rrggbb".
const char* const kReadCSV = R"(
import csv, sys
rows = [r for r in csv.reader(open(sys.argv[1])) if r and not r[0].startswith('#')][1:]
print(' '.join('%d,%d,%02x%02x%02x' % tuple(int(v) for v in r[:5]) for r in rows if int(r[5]) > 0))
)";
// The opaque cells of the XML file as "column,row,rrggbb", after their count.
const char* const kReadXML = R"(
import sys, xml.etree.ElementTree as tree
cells = tree.parse(sys.argv[1]).getroot().find('favels').findall('favel')
print(len(cells), ' '.join('%s,%s,%s' % (c.find('idx').text, c.find('idy').text, c.find('color').text[:6])
                           for c in cells if c.find('color').text[6:] != '00'))
)";

// The SVG file's view box width, then its polygons as "x y rrggbb", their centres in
// output units with y pointing up.
const char* const kReadSVG = R"(
import sys, re, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
print(root.get('viewBox').split()[2])
for p in root.iter('{http://www.w3.org/2000/svg}polygon'):
    xy = [tuple(float(v) for v in pair.split(',')) for pair in p.get('points').split()]
    print(sum(x for x, y in xy) / len(xy), -sum(y for x, y in xy) / len(xy),
          re.search('fill:#([0-9a-f]{6})', p.get('style')).group(1))
)";

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += part + " ";
    return text;
}

TEST_F(ExportProgram, ExportAgainAsksOnceThenRewritesAndAPSDHoldsTheLayers)
{
    const std::string png = testfiles::inHome("out/scene.png"), psd = testfiles::inHome("out/scene.psd");
    startAnswering(png, psd);

    ASSERT_TRUE(pressOnce({"Control_L", "Shift_L", "e"}, "Unattended file dialog answered:  Export Document")) << output();
    ASSERT_TRUE(confirmExportDialog()) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Export finished!", testsupport::ProgramOnDisplay::kTimeoutMs,
                                       mDisplay.output().lastIndexOf("Unattended file dialog answered")))
        << output();
    std::vector<Magick::Image> written = readWithMagick(png, "PNG");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(joined(missingCells(written.front())), "");

    // Confirmed by the export: the same file again, without a dialog.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(png)));
    const int before = now();
    ASSERT_TRUE(pressOnce({"Control_L", "Shift_L", "e"}, "Export finished!")) << output();
    EXPECT_EQ(mDisplay.output().indexOf("Unattended file dialog", before), -1) << output();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(png)));

    ASSERT_TRUE(pressOnce({"Control_L", "e"}, "Unattended file dialog answered:  Export Document")) << output();
    ASSERT_TRUE(confirmExportDialog()) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended dialog accepted:  PSD Export Options", 30000, before)) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Export finished!", testsupport::ProgramOnDisplay::kTimeoutMs,
                                       mDisplay.output().lastIndexOf("Unattended file dialog answered")))
        << output();
    std::vector<Magick::Image> layers = readWithMagick(psd, "PSD");
    // The merged picture, then the background and each layer by name.
    std::vector<std::string> names;
    for (size_t i = 1; i < layers.size(); ++i)
        names.push_back(layers[i].label());
    std::vector<std::string> expected = {"Background"};
    expected.insert(expected.end(), mLayerNames.begin(), mLayerNames.end());
    EXPECT_EQ(joined(names), joined(expected));
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(joined(missingCells(layers.front())), "") << "the merged picture";
}

// The centre of the red cells' pixels inside the rectangle of the screen; none
// when it shows too few of them.
std::optional<QPointF> redCentre(const QImage& screen, const QRect& inside)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            if (std::abs(c.red() - kRed.r) <= 12 && std::abs(c.green() - kRed.g) <= 12 &&
                std::abs(c.blue() - kRed.b) <= 12) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    if (n < 30)
        return std::nullopt;
    return QPointF(sx / n, sy / n);
}

int changedPixels(const QImage& a, const QImage& b, const QRect& inside)
{
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

TEST_F(ExportProgram, TheExportDialogPreviewsTheCellsFollowsADragAndItsOKWrites)
{
    const std::string png = testfiles::inHome("out/dialog.png");
    startAnswering(png, png);
    const QImage canvas = mDisplay.screenshot();
    ASSERT_TRUE(pressOnce({"Control_L", "e"}, "Reconfiguring export dialog for SVG mode = 0")) << output();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return x().focusWindowOf(mDisplay.processId(), kExportDialogSize.width(), kExportDialogSize.height()); },
        30000))
        << output();
    const QRect dialog(x().windowX(), x().windowY(), kExportDialogSize.width(), kExportDialogSize.height());
    // The dialog has painted over most of the canvas behind it, and its preview has
    // settled: two screenshots in a row show the red cells in one place.
    std::optional<QPointF> settled;
    const QImage shown = mDisplay.screenshotShowing([&](const QImage& s) {
        const std::optional<QPointF> centre = redCentre(s, dialog);
        const bool same = centre && settled && *centre == *settled;
        settled = centre;
        return changedPixels(canvas, s, dialog) > dialog.width() * dialog.height() / 2 && same;
    });
    const std::optional<QPointF> before = redCentre(shown, dialog);
    ASSERT_TRUE(before) << "the preview shows the red cells";

    const QPoint grab = dialog.topLeft() + QPoint(dialog.width() / 2, 200);
    x().moveTo(grab.x(), grab.y());
    x().button(1, true);
    for (int step = 1; step <= 5; ++step)
        x().moveTo(grab.x() + 6 * step, grab.y() + 4 * step);
    x().button(1, false);
    // Waits for the end of the drag: a loaded machine may show the preview at one of
    // the moves on the way first.
    const QImage dragged = mDisplay.screenshotShowing([&](const QImage& s) {
        const std::optional<QPointF> now = redCentre(s, dialog);
        return now && std::abs(now->x() - before->x() - 30.0) <= 3.0 && std::abs(now->y() - before->y() - 20.0) <= 3.0;
    });
    const std::optional<QPointF> after = redCentre(dragged, dialog);
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->x() - before->x(), 30.0, 3.0) << "the picture follows the pointer";
    EXPECT_NEAR(after->y() - before->y(), 20.0, 3.0);

    ASSERT_TRUE(confirmExportDialog()) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Export finished!", testsupport::ProgramOnDisplay::kTimeoutMs)) << output();
    std::vector<Magick::Image> written = readWithMagick(png, "PNG");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(joined(missingCells(written.front())), "");
}

TEST_F(ExportProgram, ExportImageToCSVAndXMLWritesTheCells)
{
    const std::string csv = testfiles::inHome("out/cells.csv"), xml = testfiles::inHome("out/scene.xml");
    startAnswering(csv, xml);
    for (const std::string& path : {csv, xml}) {
        ASSERT_TRUE(pressOnce({"Control_L", "e"}, "Unattended file dialog answered:  Export Document")) << output();
        EXPECT_TRUE(testsupport::waitUntil([&] { return QFile::exists(QString::fromStdString(path)); }, 60000))
            << path << output();
    }
    EXPECT_EQ(python(kReadCSV, csv), paintedCells());
    EXPECT_EQ(python(kReadXML, xml), std::to_string(16 * 12) + " " + paintedCells());
}

TEST_F(ExportProgram, ExportImageToSVGWritesAPolygonOnEachPaintedCell)
{
    const std::string svg = testfiles::inHome("out/scene.svg");
    startAnswering(svg, svg);
    ASSERT_TRUE(pressOnce({"Control_L", "e"}, "Unattended file dialog answered:  Export Document")) << output();
    ASSERT_TRUE(confirmExportDialog()) << output();
    ASSERT_TRUE(mDisplay.waitForOutput("Unattended dialog accepted:  SVG Export Options")) << output();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(QString::fromStdString(svg)); }, 60000)) << output();
    QProcess process;
    process.start("python3", {"-c", kReadSVG, QString::fromStdString(svg)});
    ASSERT_TRUE(process.waitForFinished(30000) && process.exitCode() == 0) << process.readAllStandardError().toStdString();
    std::istringstream read(process.readAllStandardOutput().toStdString());
    FavelApp& app = FavelApp::instance();
    float viewWidth = 0;
    read >> viewWidth;
    // The view box width is written whole: the scale is good to a part in a few hundred.
    const float scale = viewWidth / app.getCanvasArea().z;
    struct Found {
        float x, y;
        std::string colour;
    };
    std::vector<Found> polygons;
    for (Found f; read >> f.x >> f.y >> f.colour;)
        polygons.push_back(f);
    EXPECT_EQ(polygons.size(), kLower.size() + kUpper.size());
    std::vector<std::string> missing;
    for (const std::vector<PaintedCell>* layer : {&kLower, &kUpper})
        for (const PaintedCell& p : *layer) {
            const QMath::Vec3 centre = app.getPosForFavel(p.x, p.y);
            const std::string colour = QString::asprintf("%02x%02x%02x", p.colour.r, p.colour.g, p.colour.b).toStdString();
            const bool shown = std::any_of(polygons.begin(), polygons.end(), [&](const Found& f) {
                return std::abs(f.x / scale - centre.x) < 0.25f && std::abs(f.y / scale - centre.y) < 0.25f &&
                       f.colour == colour;
            });
            if (!shown)
                missing.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
        }
    EXPECT_EQ(joined(missing), "") << output();
}

} // namespace
