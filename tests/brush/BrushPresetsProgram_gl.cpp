// The program in its own process on a pixel layer: the presets menu opens at the mouse
// with the presets' previews, a preset chosen from it changes the brush bar's icon, and
// quitting writes the three tools' brushes to "currentBrushes.xml", read back here by
// Qt's XML reader rather than the program's.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

bool grey(QRgb c) { return std::abs(qRed(c) - qGreen(c)) <= 2 && std::abs(qGreen(c) - qBlue(c)) <= 2; }

// The brush bar's icon: a 40 x 40 grey picture whose corners are the dark level of
// uncovered pixels and whose middle is lit. Its corner, searched for in the box.
std::optional<QPoint> findBrushIcon(const QImage& shot, QRect box)
{
    const auto dark = [&](int x, int y) {
        const QRgb c = shot.pixel(x, y);
        return grey(c) && std::abs(qRed(c) - 25) <= 3;
    };
    box = box.intersected(QRect(0, 0, shot.width() - 40, shot.height() - 40));
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!dark(x, y) || !dark(x + 39, y) || !dark(x, y + 39) || !dark(x + 39, y + 39) || dark(x - 1, y) ||
                dark(x, y - 1))
                continue;
            bool allGrey = true, lit = false;
            for (int v = 0; v < 40 && allGrey; ++v)
                for (int u = 0; u < 40 && allGrey; ++u) {
                    const QRgb c = shot.pixel(x + u, y + v);
                    allGrey = grey(c);
                    lit = lit || qRed(c) > 200;
                }
            if (allGrey && lit)
                return QPoint(x, y);
        }
    return std::nullopt;
}

int differing(const QImage& a, const QImage& b, QRect box, QRect* changed = nullptr)
{
    int count = 0;
    QRect bounds;
    box = box.intersected(a.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                bounds |= QRect(x, y, 1, 1);
            }
    if (changed)
        *changed = bounds;
    return count;
}

// The brushes of a brush file by their names, each as its elements' texts.
std::map<QString, std::map<QString, QString>> readBrushes(const QByteArray& file, QString& problem)
{
    // The file is a sequence of top-level elements; the reader wants one root.
    QXmlStreamReader xml("<file>" + file + "</file>");
    std::map<QString, std::map<QString, QString>> brushes;
    std::map<QString, QString> fields;
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Brush"))
            fields.clear();
        else if (xml.isStartElement())
            element = xml.name().toString();
        else if (xml.isCharacters() && !xml.isWhitespace())
            fields[element] = xml.text().toString();
        else if (xml.isEndElement() && xml.name() == QLatin1String("Brush"))
            brushes[fields["Name"]] = fields;
    }
    problem = xml.hasError() ? xml.errorString() : QString();
    return brushes;
}

class BrushPresetsProgram : public testsupport::AutosavedProgramTest {
protected:
    // A 16 x 12 canvas with one pixel layer; J opens the presets menu at the mouse.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(24, {});
        app.getDocData().pixelsPerCell = 4;
        ASSERT_NE(app.addPixelLayer(false), nullptr);
        Cel* cel = app.getCurrentCel();
        ASSERT_TRUE(cel && cel->mType == Cel::ImageCel);
        ImageData image = ImageData::blank(16 * 4, 12 * 4);
        image.valid = true;
        cel->setImage(image);
        app.removeLayer(0);
        app.setCel(0, 0);
        saveDocument(app, "pixels.fvd");
        testsupport::ProgramOnDisplay::useKeys("<BrushPresetsMenu>J</BrushPresetsMenu>");
    }

    // Reads the output until every shipped preset's preview has been put on the menu.
    bool previewsOnTheMenu()
    {
        const QRegularExpression grain("Preview for Grain is [1-9][0-9]* x [1-9]");
        return testsupport::waitUntil([&] {
            mDisplay.readFor(100);
            return grain.match(mDisplay.output()).hasMatch();
        }, 60000);
    }
};

TEST_F(BrushPresetsProgram, TheMenuShowsThePreviewsAPresetChangesTheIconAndQuitWritesTheBrushes)
{
    // The Brush page shown, at the right: the presets menu is its own, under the window's style.
    ASSERT_NO_FATAL_FAILURE(startOnDocument({"Brush"}, QPoint(940, 200)));
    // The bar's icon is drawn with the stroke buffer, which the first stroke makes.
    ASSERT_NO_FATAL_FAILURE(strokeAcrossCentre());
    ASSERT_TRUE(previewsOnTheMenu()) << output();
    const QRect bar(x().windowX(), x().windowY(), 700, 90);
    const QImage before = testsupport::settledScreen(
        mDisplay, [&](const QImage& shot) { return findBrushIcon(shot, bar).has_value(); });
    const std::optional<QPoint> icon = findBrushIcon(before, bar);
    ASSERT_TRUE(icon) << "no brush icon in the bar";

    // The menu at the mouse, near the canvas's top left so that it opens down and right.
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    const QPoint mouse = canvas.topLeft() + QPoint(20, 20);
    x().moveTo(mouse.x(), mouse.y());
    const QImage resting = mDisplay.screenshot();
    ASSERT_TRUE(mDisplay.pressUntil("j", "Used Akt shortcut for pressing J")) << output();
    const QRect below(mouse.x(), 0, 260, 1024);
    QRect changed;
    const QImage menu = mDisplay.screenshotShowing(
        [&](const QImage& shot) { return differing(resting, shot, below, &changed) > 0 && changed.height() > 200; });
    differing(resting, menu, below, &changed);
    EXPECT_GT(changed.height(), 200) << "five entries, each as high as its preview";
    EXPECT_GT(changed.width(), 240) << "the previews' column is 240 pixels wide";
    int lit = 0;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x < changed.left() + 240 && x <= changed.right(); ++x)
            lit += menu.pixel(x, y) != resting.pixel(x, y) && qGray(menu.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(lit, 500) << "the previews' strokes show in the icon column";

    // Soft Round, the second entry.
    for (const char* key : {"Down", "Down", "Return"}) {
        x().key(key, true);
        x().key(key, false);
    }
    ASSERT_TRUE(mDisplay.waitForOutput("Presets menu item selected!")) << output();
    const QRect iconBox(*icon, QSize(40, 40));
    const QImage after = mDisplay.screenshotShowing(
        [&](const QImage& shot) { return differing(before, shot, iconBox) > 20; });
    EXPECT_GT(differing(before, after, iconBox), 20) << "the bar's icon shows the soft brush";

    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "s"}, "Menu item:  actionSave")) << output();
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "lockfile removal:  0")) << output();
    ASSERT_EQ(mDisplay.waitForExit(), 0) << output();
    QFile file(QString::fromStdString(testsupport::ProgramOnDisplay::dataFolder() + "currentBrushes.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString problem;
    const auto brushes = readBrushes(file.readAll(), problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(brushes.size(), 3u);
    for (const char* name : {"paint", "erase", "select"})
        EXPECT_EQ(brushes.count(name), 1u) << name;
    EXPECT_EQ(brushes.at("paint").at("Hardness"), "0") << "the paint tool keeps the chosen preset";
    EXPECT_EQ(brushes.at("paint").at("PenPressure"), "4");
}

} // namespace
