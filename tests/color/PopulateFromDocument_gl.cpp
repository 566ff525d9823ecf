// "Populate from Document" on the started application: the current frame is rendered
// without glow, whatever the document's glow, and its colours become the palette once
// the image-to-palette dialog is accepted.
#include "color/ColorPickerHost.h"
#include "color/Palette.h"
#include "color/PaletteWindow.h"
#include "document/Cel.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Both SetUp and TearDown empty the palette and open a new file, so no colour from before can
// satisfy the checks, and neither the painted canvas nor the new palette is left behind.
class PopulateFromDocument : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        app().getPalette() = Palette();
    }
    void TearDown() override
    {
        app().getPalette() = Palette();
        app().newFile();
    }
};

TEST_F(PopulateFromDocument, TheRenderedFramesColoursBecomeThePaletteWithTheGlowKept)
{
    ASSERT_TRUE(app().canRenderOffscreen());
    const FavelCells cells = app().getCurrentCel()->favels();
    ASSERT_TRUE(cells);
    const DocData& doc = app().getDocData();
    // The whole canvas red, its left half blue.
    for (int y = doc.y0; y < doc.y1; ++y)
        for (int x = doc.x0; x < doc.x1; ++x) {
            // The integers are copied byte by byte, so on a little-endian machine 0xFFFF0000 lands
            // as 00 00 FF FF (red 0, blue 255, opaque) and 0xFF0000FF as FF 00 00 FF (red). With
            // x0 = 0 and x1 = 10, columns 0 to 4 turn blue and 5 to 9 red.
            const uint32_t rgba = x < (doc.x0 + doc.x1) / 2 ? 0xFFFF0000u : 0xFF0000FFu;
            // Rows are FAVEL_WIDTH cells apart, whatever the width of the document.
            std::memcpy(cells[x + y * FavelApp::FAVEL_WIDTH].color, &rgba, 4);
        }
    // The colours were written straight into the cell array, so the bounds are worked out again
    // before the update is posted.
    app().getCurrentCel()->recalcBounds();
    app().postCelUpdate();
    app().getDocData().glowOff = 0;

    ColorPickerHost pickers(nullptr);
    PaletteWindow page(nullptr, pickers);
    QAction* populate = nullptr;
    for (QAction* action : page.mOptionsMenu->actions())
        populate = action->text() == "Populate from Document" ? action : populate;
    ASSERT_NE(populate, nullptr);
    // The answerer has to exist before menuAction(), which returns only once the dialog has been
    // answered.
    testsupport::ModalAnswerer answerer(QMessageBox::Ok);
    QString title;
    // Only the first non-empty title is kept, so a later message box cannot overwrite it.
    answerer.setInspector([&](QDialog& dialog) { title = title.isEmpty() ? dialog.windowTitle() : title; });
    page.menuAction(populate);
    EXPECT_EQ(title, "Image To Palette");
    EXPECT_EQ(app().getDocData().glowOff, 0) << "the glow comes back";
    bool red = false, blue = false;
    for (const auto& entry : app().getPalette().entries()) {
        const QMath::Vec4 c = entry->color;
        red = red || (c.x > 0.9f && c.y < 0.1f && c.z < 0.1f);
        blue = blue || (c.z > 0.9f && c.x < 0.1f && c.y < 0.1f);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

} // namespace
