// The "Palette" page offscreen: the table's rows, the preset menus from the two
// preset folders, saving, managing and loading presets, exports by extension, keys,
// the trash and the swatch painter.
#include "color/ColorPickerHost.h"
#include "color/PaletteTable.h"
#include "color/PaletteWindow.h"
#include "document/Locator.h"
#include "foundation/UserFolders.h"
#include "layers/ZwDropButton.h"
#include "panels/DragOrigin.h"
#include "mainwindow/StyleSheets.h"
#include "panels/StyleSheetEditor.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <memory>

using QMath::IVec2;
using QMath::Vec4;
using testsupport::ModalAnswerer;

namespace {

Palette& palette() { return FavelApp::instance().getPalette(); }

void place(IVec2 cell, Vec4 colour)
{
    PaletteEntry* entry = palette().addColor(colour);
    entry->gridX = cell.x;
    entry->gridY = cell.y;
}

const char* const kTwoColours = "GIMP Palette\nName: t\n#\n255 0 0\n0 0 255\n";

// Shows a submenu as its title in brackets and does not go into it, so a test can compare one
// level of a menu as a list.
QStringList titles(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions())
        out << (action->menu() ? "[" + action->menu()->title() + "]" : action->text());
    return out;
}

// Searches depth first and returns the first action with this text, or null. Submenus are
// included, so a preset can be found from the options menu that holds the preset menu.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inside = actionNamed(action->menu(), text))
                return inside;
    }
    return nullptr;
}

} // namespace

class PalettePage : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        palette() = Palette();
        mPreviousFolder = QDir::currentPath();
        // The built-in presets of this test: a.gpl, b.txt, c.gpl, Retro/ and Retro/Consoles/.
        const std::string root = testfiles::inHome("program/");
        testfiles::writeFile(root + "Resources/ColorPalettes/a.gpl", kTwoColours);
        testfiles::writeFile(root + "Resources/ColorPalettes/b.txt", "not a palette");
        testfiles::writeFile(root + "Resources/ColorPalettes/c.gpl", "GIMP Palette\n#\n0 255 0\n");
        testfiles::writeFile(root + "Resources/ColorPalettes/Retro/d.gpl", kTwoColours);
        testfiles::writeFile(root + "Resources/ColorPalettes/Retro/Consoles/e.gpl", kTwoColours);
        // The built-in presets are looked up relative to the working directory, which belongs to
        // the whole process. The files must be there before the page is created, and TearDown has
        // to set the old directory again.
        QDir::setCurrent(QString::fromStdString(root));
        // Presets saved by an earlier test would otherwise add a submenu of their own.
        QDir(QString::fromStdString(userFolder())).removeRecursively();
        mPickers = std::make_unique<ColorPickerHost>(nullptr);
        mPage = std::make_unique<PaletteWindow>(nullptr, *mPickers);
        app().clearUndo();
    }

    void TearDown() override
    {
        mPage.reset();
        mPickers.reset();
        QDir(QString::fromStdString(userFolder())).removeRecursively();
        QDir::setCurrent(mPreviousFolder);
        palette() = Palette();
        SmallDocument::TearDown();
    }

    static std::string userFolder() { return Util::addOnsDirectory() + "Color Palettes/"; }
    PaletteTable& table() { return *mPage->table(); }
    void run(const QString& text) { mPage->menuAction(actionNamed(mPage->mOptionsMenu, text)); }
    // Sends the key straight to the page, so the test does not depend on which widget has the
    // focus.
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(mPage.get(), &event);
    }

    QString mPreviousFolder;
    std::unique_ptr<ColorPickerHost> mPickers;
    std::unique_ptr<PaletteWindow> mPage;
};

TEST_F(PalettePage, TheTableFillsItsHeightAndKeepsARowBelowTheLowestSwatch)
{
    table().setFixedHeight(300);
    mPage->updateUI();
    EXPECT_EQ(table().rowCount(), 10);
    EXPECT_EQ(table().columnCount(), 10);
    place(IVec2(3, 20), Vec4(1, 0, 0, 1));
    mPage->updateUI();
    // Rows 0 to 20 are 21 rows, and one empty row is kept below them, which makes 22. For row 5000
    // the same sum exceeds the grid, so the count stops at kRows.
    EXPECT_EQ(table().rowCount(), 22);
    place(IVec2(0, 5000), Vec4(0, 1, 0, 1));
    mPage->updateUI();
    EXPECT_EQ(table().rowCount(), PaletteLimits::kRows) << "the table ends at row 1023";
}

TEST_F(PalettePage, TheOptionsBelowTheTableShowTheirWholeTexts)
{
    // The interface's own sheets.
    struct NoSheets : StyleSheetTarget {
        void setPlatformStylesheet(const std::string&) override {}
        void setColorStylesheet(const std::string&) override {}
        void setMainStylesheet(const std::string&) override {}
    } noSheets;
    StyleSheetEditor editor{noSheets};
    QMath::Vec4 mask, highlight;
    StyleSheets sheets{*mPage, editor, {mask, highlight}, [] {}, FAVELS_SOURCE_DIR "/"};
    sheets.reload(sheets.standardSchemePath(), nullptr);
    mPage->show();
    // Showing the page only queues some of the layout work. Delivering the posted events makes the
    // widths read below the final ones.
    QCoreApplication::sendPostedEvents();
    for (const char* name : {"mAutoFillBox", "mRGBRadio", "mHSVRadio"}) {
        const auto* option = mPage->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(option) << name;
        EXPECT_GE(option->width(), option->sizeHint().width()) << option->text().toStdString();
    }
}

TEST_F(PalettePage, PresetMenusFollowTheFolders)
{
    // b.txt is left out because only the palette files count. A nested folder gets its own submenu
    // beside its parent, titled with its path. The four paths are a, c, d and e.
    EXPECT_EQ(titles(mPage->mPresetMenu), (QStringList{"a", "c", "[Retro]", "[Retro/Consoles]"}));
    EXPECT_EQ(mPage->mPresetPaths.size(), 4u);
    run("c");
    ASSERT_EQ(palette().entries().size(), 1u);
    EXPECT_EQ(palette().entries()[0]->color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, "Load Palette", false, ""}}));
}

TEST_F(PalettePage, SavedPresetsKeepTheFileNameAndNeverLeaveTheirFolder)
{
    place(IVec2(0, 0), Vec4(1, 0, 0, 1));
    {
        // The block ends this answerer before the second one below is created, so only one at a
        // time answers dialogs.
        ModalAnswerer answer;
        answer.setText("My.Colors");
        run("Save Preset...");
    }
    // The part after the dot is dropped as an extension, so "My.Colors" is saved as My.fvp. The
    // menu gains the preset at once, without a new page.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(userFolder() + "My.fvp")));
    EXPECT_TRUE(titles(mPage->mPresetMenu).contains("[Saved Presets]"));
    ASSERT_NE(actionNamed(mPage->mPresetMenu, "My"), nullptr);
    EXPECT_EQ(actionNamed(mPage->mPresetMenu, "My")->objectName(), "UserPreset");

    ModalAnswerer answer;
    answer.setText("../x");
    run("Save Preset...");
    // Two places are checked: the parent folder, where the path would lead, and the preset folder,
    // where a name stripped of its path would end up. The user must be told of the separator
    // instead.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(userFolder() + "../x.fvp")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(userFolder() + "x.fvp")));
    ASSERT_FALSE(answer.texts().isEmpty());
    EXPECT_TRUE(answer.texts().back().contains("folder separator"));
}

TEST_F(PalettePage, ManagePresetsDeletesTheEntriesTheUserRemoved)
{
    testfiles::writeFile(userFolder() + "one.fvp", "x");
    testfiles::writeFile(userFolder() + "two.fvp", "x");
    ModalAnswerer answer;
    answer.setInspector([](QDialog& dialog) {
        // The null check lets the inspector pass over a dialog that has no such list. takeItem
        // hands the item to the caller, so it has to be deleted here; the page then removes the
        // file whose entry is gone.
        if (auto* list = dialog.findChild<QListWidget*>("mItemList")) {
            list->setCurrentRow(0);
            delete list->takeItem(0);
        }
    });
    run("Manage Presets...");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(userFolder() + "one.fvp")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(userFolder() + "two.fvp")));
}

TEST_F(PalettePage, ExportsPickTheFormatByExtension)
{
    place(IVec2(0, 0), Vec4(1, 0, 0, 1));
    for (const char* name : {"colors.GPL", "colors.txt"}) {
        const std::string path = testfiles::inHome(name);
        ModalAnswerer answer;
        answer.setFiles({QString::fromStdString(path)});
        run("Export Palette...");
        const std::string written = testfiles::readFile(path);
        // rfind with position 0 tests only the start of the text. The GIMP header must be there
        // for the .GPL name, whatever its case, and must be absent for .txt, which still has to
        // contain something.
        EXPECT_EQ(written.rfind("GIMP Palette", 0) == 0, std::string(name) == "colors.GPL") << name;
        EXPECT_FALSE(written.empty()) << name;
    }
}

TEST_F(PalettePage, DeleteRemovesTheCurrentSwatchAndOtherKeysLeaveIt)
{
    place(IVec2(2, 1), Vec4(1, 0, 0, 1));
    mPage->updateUI();
    // Row 1, column 2, which is the swatch placed at (2,1). The table was updated first so that it
    // has that row.
    table().setCurrentCell(1, 2);
    key(Qt::Key_A);
    EXPECT_EQ(palette().entries().size(), 1u);
    key(Qt::Key_Delete);
    EXPECT_TRUE(palette().entries().empty());
    EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, "Remove Color", false, ""}}));
}

TEST_F(PalettePage, TheTrashTakesDraggedSwatchesInOneStep)
{
    place(IVec2(0, 0), Vec4(1, 0, 0, 1));
    place(IVec2(1, 2), Vec4(0, 1, 0, 1));
    place(IVec2(4, 4), Vec4(0, 0, 1, 1));
    QMimeData swatches;
    // The dragged swatches are locators written one after another, each with row before column:
    // the second names cell (1,2).
    swatches.setData("LocatorData", QByteArray((Locator(Locator::ColorSwatch, 0, 0, -1).toString() +
                                                Locator(Locator::ColorSwatch, 2, 1, -1).toString())
                                                   .c_str()));
    QMimeData handle;
    handle.setData("LocatorData", QByteArray(Locator(Locator::LoopStart, 0, 0, 0).toString().c_str()));
    ZwDropButton* trash = mPage->mUi->mTrashButton;
    // The events below come from no real drag, so this names the palette's table as their source
    // for as long as it is in scope.
    const DragOrigin::SyntheticSource ours(mPage->mUi->mPaletteTable);
    const auto dropOnTrash = [&](QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(trash, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drop is sent even when the entry was refused, so the unchanged count of three also
        // shows that the trash ignores a drop of the wrong kind.
        QCoreApplication::sendEvent(trash, &drop);
        return enter.isAccepted();
    };
    EXPECT_FALSE(dropOnTrash(handle));
    EXPECT_EQ(palette().entries().size(), 3u);
    EXPECT_TRUE(dropOnTrash(swatches));
    ASSERT_EQ(palette().entries().size(), 1u);
    EXPECT_EQ(palette().entries()[0]->gridX, 4);
    // Two swatches give two records with a common text. The flag is true on the first and false on
    // the last, which joins them into the one step that the user undoes.
    EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, "Remove Color", true, "Remove Color Swatch"},
                                              {UndoField::ModifyPalette, "Remove Color", false, "Remove Color Swatch"}}));
}

TEST_F(PalettePage, TheDelegatePaintsSwatchesOpaqueAndThePlusOnAHoveredEmptyCell)
{
    place(IVec2(0, 0), Vec4(1, 0, 0, 1));
    // Set on the entry directly, because addColor would have made the colour opaque.
    palette().atGridPos(IVec2(0, 0))->color.w = 0.5f;
    table().setRowCount(4);
    table().setColumnCount(10);
    QAbstractItemDelegate* delegate = table().itemDelegate();
    const auto paintCell = [&](int column, int row) {
        QImage image(28, 28, QImage::Format_ARGB32);
        // The black ground shows up if a cell is not painted, and would darken a swatch that was
        // blended with its alpha: red at 0.5 would come out near 127 instead of 255.
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 28, 28);
        delegate->paint(&painter, option, table().model()->index(row, column));
        return image;
    };
    EXPECT_EQ(paintCell(0, 0).pixel(14, 14), qRgba(255, 0, 0, 255)) << "alpha 0.5 is painted opaque";
    // The hover cell is set by hand in place of a mouse move. The plus must appear only where no
    // swatch is, and leaving the table must set the cell back to (-1,-1).
    table().mHoverCell = IVec2(1, 0);
    EXPECT_EQ(paintCell(1, 0).pixel(13, 13), qRgba(255, 255, 255, 255)) << "the plus";
    table().mHoverCell = IVec2(0, 0);
    EXPECT_EQ(paintCell(0, 0).pixel(13, 13), qRgba(255, 0, 0, 255)) << "no plus on a swatch";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&table(), &leave);
    EXPECT_EQ(table().mHoverCell, IVec2(-1, -1));
}

TEST_F(PalettePage, SelectingThePaintingColourFindsItsSwatch)
{
    place(IVec2(3, 2), Vec4(0, 1, 0, 1));
    place(IVec2(0, 0), Vec4(0, 1, 0, 1));
    palette().atGridPos(IVec2(0, 0))->color.w = 0.5f;
    table().setRowCount(4);
    table().setColumnCount(10);
    // Starts on the other green swatch, so the test fails if the selection does not move. The
    // painting alpha of 0.3 matches neither swatch, so it cannot take part in the search.
    table().setCurrentCell(0, 0);
    app().mForegroundColor = Vec4(0, 1, 0, 0.3f);
    mPage->selectCurrentFavelsColor();
    EXPECT_EQ(table().currentRow(), 2);
    EXPECT_EQ(table().currentColumn(), 3);
}
