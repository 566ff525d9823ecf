// The Texture panel without a canvas: the thumbnail grid's shape, the value
// controls, the choice of the current slot, the library and its cached
// thumbnails, and the pan a drag gives.
#include "TexturePanelFixture.h"

#include "foundation/UtilFiles.h"

#include <QDateTime>
#include <QFile>

#include <cmath>

namespace {

// Checks what the panel does through the widgets themselves: a test sets a value or picks a cell,
// Qt's signals run the panel's handlers at once, and the test reads the result from the store, the
// controls or the disk. Slot 0 is there from the start, so the first added image becomes slot 1.
// Images are added to the store directly, which is why updateTextures or setupPreviewTable follows
// before the grid is read. The library tests work on a small folder tree of their own, and the pan
// test needs neither panel nor store.
TEST_F(TexturePanel, ThumbnailsTakeTheirSizeFromTheColumnCount)
{
    store().addImage(writeImage("a.png", 30, 20));
    // The edge does not shrink steadily with the column count: 1, 4, 5 and 12 columns all give 48.
    // A change to the sizing has to be checked against each pair.
    const std::pair<unsigned, int> cases[] = {{1, 48}, {2, 120}, {3, 72}, {4, 48}, {5, 48}, {6, 32}, {12, 48}};
    for (auto [columns, edge] : cases) {
        SCOPED_TRACE(columns);
        // Slot n sits at row n / columns, column n % columns. Slot 1 is therefore at (1, 0) in a
        // one-column grid and at (0, 1) in the others.
        panel->setupPreviewTable(columns, 3);
        EXPECT_EQ(ui().mTextureTableWidget->iconSize(), QSize(edge, edge));
        EXPECT_EQ(ui().mTextureTableWidget->columnWidth(0), edge + 12);
        // The wide slot's thumbnail is fitted and padded into the square.
        const QTableWidgetItem* item = ui().mTextureTableWidget->item(1 / int(columns), 1 % int(columns));
        ASSERT_NE(item, nullptr);
        const QImage thumbnail = item->icon().pixmap(QSize(edge, edge)).toImage();
        ASSERT_EQ(thumbnail.size(), QSize(edge, edge));
        EXPECT_EQ(thumbnail.pixelColor(edge / 2, edge / 2), QColor(Qt::red));
        // The 30 by 20 picture keeps its proportions: at edge 48 it becomes 48 by 32, which leaves
        // 8 transparent rows above and 8 below.
        EXPECT_EQ(thumbnail.pixelColor(edge / 2, 0).alpha(), 0) << "padding above the wide picture";
    }
}

TEST_F(TexturePanel, AStripOfATextureStillGetsAThumbnail)
{
    // Scaled to 48 pixels wide, this picture would be 0.08 pixels high, so plain rounding would
    // leave no row at all.
    store().addImage(writeImage("strip.png", 600, 1));
    panel->updateTextures();
    const QTableWidgetItem* item = ui().mTextureTableWidget->item(0, 1);
    ASSERT_NE(item, nullptr);
    const QImage thumbnail = item->icon().pixmap(QSize(48, 48)).toImage();
    ASSERT_EQ(thumbnail.size(), QSize(48, 48));
    // One row centred in 48 starts at (48 - 1) / 2 = 23 in whole numbers, hence row 23 and not 24.
    EXPECT_EQ(thumbnail.pixelColor(24, 23), QColor(Qt::red)) << "a one-pixel line across the middle";
}

TEST_F(TexturePanel, GridShapePreferencesAreClampedAndWrittenBack)
{
    // Columns are held to 1..12 and rows to 1..100, each on its own: 13 x 200 becomes 12 x 100,
    // while -4 x 50 changes only the columns.
    struct Case {
        int cols, rows, columns, visibleRows;
    } cases[] = {{0, 0, 1, 1}, {13, 200, 12, 100}, {-4, 50, 1, 50}, {6, 1, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
        Prefs& prefs = Prefs::instance();
        prefs.TextureCols = c.cols;
        prefs.TextureRows = c.rows;
        // The panel is made after the preferences are set, so construction and updateUI both meet
        // the raw values.
        TextureTab fresh(nullptr);
        fresh.updateUI();
        EXPECT_EQ(fresh.mColumns, c.columns);
        EXPECT_EQ(fresh.mMaxVisibleRows, c.visibleRows);
        // The preferences must hold the clamped numbers too, not just the panel's own members.
        EXPECT_EQ(prefs.TextureCols, c.columns);
        EXPECT_EQ(prefs.TextureRows, c.visibleRows);
    }
}

TEST_F(TexturePanel, RotationTypedIntoTheSpinBoxWrapsIntoOneTurn)
{
    // Whole turns are added or taken away: 725 - 720 = 5 and -725 + 1080 = 355. 360 itself stays
    // 360 and does not become 0, so both ends of the range are valid values.
    const std::pair<double, float> cases[] = {{725, 5}, {-30, 330}, {360, 360}, {12.5, 12.5f}, {-725, 355}};
    for (auto [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        ui().mRotationSpinner->setValue(typed);
        EXPECT_FLOAT_EQ(store().favtures[0].rotation, stored);
        // The slider holds whole degrees, so 12.5 in the slot shows as 12.
        EXPECT_EQ(ui().mRotationSlider->value(), int(stored));
    }
}

TEST_F(TexturePanel, AnEmptyGridCellMakesSlotZeroCurrent)
{
    store().addImage(writeImage("a.png", 4, 4));
    panel->updateTextures();
    // Adding an image makes its slot current. Without that, the fall back to slot 0 below would
    // prove nothing.
    ASSERT_EQ(store().getCurrentIndex(), 1);
    ZwDropTable* table = ui().mTextureTableWidget;
    // Slots 0 and 1 fill only the first two of the four columns, so this cell has no slot behind
    // it.
    table->setCurrentCell(0, 3);
    EXPECT_EQ(store().getCurrentIndex(), 0);
    // The grid's selection has to move as well, or it would mark a cell other than the store's
    // current slot.
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);

    // A filled cell makes its slot current, and changing it records nothing.
    table->setCurrentCell(0, 1);
    EXPECT_EQ(store().getCurrentIndex(), 1);
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(TexturePanel, ValueControlsWriteTheCurrentSlot)
{
    store().addImage(writeImage("a.png", 4, 4));
    panel->updateTextures();
    ui().mScaleSpinner->setValue(2.5);
    ui().mOpacitySpinner->setValue(0.25);
    const Texturer::Favture& slot = store().favtures[1];
    EXPECT_FLOAT_EQ(slot.scale, 2.5f);
    EXPECT_FLOAT_EQ(slot.opacity, 0.25f);
    // The slider moves in steps and only comes near the typed value, hence the wide tolerance. The
    // slot above has the exact one.
    EXPECT_NEAR(ui().mOpacitySlider->adjustedValue(), 0.25f, 0.01f);
    EXPECT_EQ(store().favtures[0].scale, Texturer::Favture().scale) << "slot 0 untouched";

    // The slot's values come back into the controls when another slot is chosen and back.
    ui().mTextureTableWidget->setCurrentCell(0, 0);
    EXPECT_DOUBLE_EQ(ui().mScaleSpinner->value(), double(Texturer::Favture().scale));
    ui().mTextureTableWidget->setCurrentCell(0, 1);
    EXPECT_DOUBLE_EQ(ui().mScaleSpinner->value(), 2.5);
}

TEST_F(TexturePanel, TheDetailsBoxShowsTheControlsAndGrowsThePanel)
{
    // Measured while the box is still unchecked, as the growth is checked against this height.
    const int without = panel->minimumHeight();
    // isHidden tells whether the widget itself was hidden. isVisible would be false here in either
    // state, because the panel is never shown.
    EXPECT_TRUE(ui().mControlPanel->isHidden());
    ui().mAdvancedBox->setChecked(true);
    EXPECT_FALSE(ui().mControlPanel->isHidden());
    EXPECT_EQ(panel->minimumHeight(), without + ui().mControlPanel->height());
}

// Adds a library tree that mixes names the listing takes with names it must pass over. writeImage
// saves PNG data whatever the extension, so photo.jpg holds PNG bytes and is still expected to get
// a thumbnail.
class TextureLibrary : public TexturePanel {
protected:
    void SetUp() override
    {
        TexturePanel::SetUp();
        for (const char* name : {"lib/Good.png", "lib/photo.jpg", "lib/Upper.PNG", "lib/Cap.JPG", "lib/.hidden.png",
                                 "lib/old_thumbnail.png", "addons/sub/inner.png", "addons/top.png"})
            writeImage(name, 20, 10);
        testfiles::writeFile(testfiles::inHome("lib/notes.txt"), "text");
        QDir().mkpath(QString::fromStdString(testfiles::inHome("lib/folder")));
    }
};

TEST_F(TextureLibrary, IsReadWhenThePanelIsFirstShownUnlessReadBefore)
{
    const std::string lib = testfiles::inHome("lib");
    // The shipped library, as the program finds it beside its Resources.
    const QString savedDirectory = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
    // A shared_ptr runs its deleter even when it holds a null pointer. This one puts the working
    // directory back on every way out of the test, including the early return of a failed ASSERT.
    const std::shared_ptr<void> restore(nullptr, [&](void*) { QDir::setCurrent(savedDirectory); });
    for (const bool readBefore : {false, true}) {
        SCOPED_TRACE(readBefore);
        TextureTab fresh(nullptr);
        const ZwGridComboBox& box = *fresh.mUi->mLibraryBox;
        EXPECT_EQ(box.mCount, 0) << "a panel never shown makes no thumbnails";
        EXPECT_TRUE(fresh.mLibraryPaths.empty());
        if (readBefore)
            fresh.loadLibrary(folders());
        fresh.show();
        ASSERT_FALSE(fresh.mLibraryPaths.empty());
        EXPECT_EQ(box.mCount, int(fresh.mLibraryPaths.size()));
        // rfind with position 0 asks whether the path starts with lib. That must be true just when
        // the test's own folders were loaded before the first show.
        EXPECT_EQ(fresh.mLibraryPaths.front().rfind(lib, 0) == 0, readBefore)
            << "showing keeps a library read before, else reads the shipped one";
        const std::vector<std::string> shown = fresh.mLibraryPaths;
        fresh.hide();
        fresh.show();
        EXPECT_EQ(box.mCount, int(shown.size())) << "shown again, the library is not read again";
    }
}

TEST_F(TextureLibrary, ListsLowerCaseImagesOfTheFolderAndTheAddOnsSubfolders)
{
    panel->loadLibrary(folders());
    const std::string lib = testfiles::inHome("lib"), addons = testfiles::inHome("addons");
    // The order is part of the check: the library folder comes before the add-ons, and an add-on
    // folder's own files before those of its subfolders. Left out are upper-case extensions, the
    // hidden file, the name ending in _thumbnail, the text file and the folder.
    EXPECT_EQ(panel->mLibraryPaths,
              (std::vector<std::string>{lib + "/Good.png", lib + "/photo.jpg", addons + "/top.png",
                                        addons + "/sub/inner.png"}));
    // The add-on in a subfolder gets its thumbnail in a subfolder of its own.
    EXPECT_TRUE(Util::fileExists(testfiles::inHome("thumbs/sub/inner_thumbnail.png")));
    // The longer side becomes 128 even for a smaller picture: 20 by 10 is enlarged to 128 by 64.
    EXPECT_EQ(QImage(QString::fromStdString(testfiles::inHome("thumbs/Good_thumbnail.png"))).size(), QSize(128, 64));
    EXPECT_EQ(ui().mLibraryBox->currentIndex(), 0);
}

TEST_F(TextureLibrary, AFreshThumbnailIsReusedAndAnOlderOneRebuilt)
{
    panel->loadLibrary(folders());
    const QString good = QString::fromStdString(testfiles::inHome("thumbs/Good_thumbnail.png"));
    const QString photo = QString::fromStdString(testfiles::inHome("thumbs/photo_thumbnail.png"));
    // Stand-ins the loader would not make: a fresh one stays, an older one is made again.
    for (const QString& path : {good, photo}) {
        // The loader's thumbnails have a longer side of 128, so a size of 5 by 5 shows that a file
        // was left alone.
        QImage marker(5, 5, QImage::Format_RGBA8888);
        marker.fill(Qt::blue);
        ASSERT_TRUE(marker.save(path, "PNG"));
    }
    QFile old(photo);
    // ReadWrite opens the file without emptying it, and setFileTime needs an open file.
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    const QString image = QString::fromStdString(testfiles::inHome("lib/photo.jpg"));
    // A minute before the image's own time makes this thumbnail stale. The other marker was saved
    // after its image and counts as fresh.
    ASSERT_TRUE(old.setFileTime(QFileInfo(image).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
    old.close();

    panel->loadLibrary(folders());
    EXPECT_EQ(QImage(good).size(), QSize(5, 5));
    EXPECT_EQ(QImage(photo).size(), QSize(128, 64));
}

TEST_F(TextureLibrary, ThumbnailsOfExtremeShapesKeepAPixelEachWay)
{
    // Clears the library images, so that the four paths expected below are these two and the two
    // add-ons.
    QDir(QString::fromStdString(testfiles::inHome("lib"))).removeRecursively();
    writeImage("lib/wide.png", 600, 1);
    writeImage("lib/tall.png", 1, 600);
    panel->loadLibrary(folders());
    ASSERT_EQ(panel->mLibraryPaths.size(), 4u);
    // 600 by 1 scaled to 128 wide would be about 0.2 high. The short side is held at 1.
    EXPECT_EQ(QImage(QString::fromStdString(testfiles::inHome("thumbs/wide_thumbnail.png"))).size(), QSize(128, 1));
    EXPECT_EQ(QImage(QString::fromStdString(testfiles::inHome("thumbs/tall_thumbnail.png"))).size(), QSize(1, 128));
}

TEST(TexturePan, ADragMovesThePanInTheTexturesFrame)
{
    // At scale 1, 100 pixels are one unit of pan: right lowers panX and down raises panY. The
    // scale divides this, so scale 10 gives 0.1. At rotation 90 a sideways drag lands on panY, and
    // the small panX left over is expected as it stands, since the tolerance is too tight to take
    // 0 for it.
    struct Case {
        float rotation, scale;
        int dx, dy;
        float panX, panY;
    } cases[] = {
        {0, 1, 100, 0, -1.0f, 0.0f},
        {0, 10, 100, 0, -0.1f, 0.0f},
        {90, 1, 100, 0, -0.0001157f, -1.0f},
        {0, 1, 0, 100, 0.0f, 1.0f},
        // A vanishing scale pans as scale 1 does.
        {0, 0, 100, 0, -1.0f, 0.0f},
        {0, 0.0001f, 100, 0, -1.0f, 0.0f},
        {0, -2, 100, 0, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << ", scale " << c.scale << ", drag " << c.dx
                                        << ", " << c.dy);
        Texturer::Favture slot;
        slot.rotation = c.rotation;
        slot.scale = c.scale;
        slot.panX = slot.panY = 0;
        TextureTab::panSlot(slot, c.dx, c.dy);
        EXPECT_NEAR(slot.panX, c.panX, 2e-6);
        EXPECT_NEAR(slot.panY, c.panY, 2e-6);
        EXPECT_TRUE(std::isfinite(slot.panX) && std::isfinite(slot.panY));
    }
}

} // namespace
