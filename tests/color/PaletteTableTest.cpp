// The palette's swatch table offscreen: clicks pick and add colours, a double click
// edits a swatch through the shared picker, drags move, copy and blend swatches, and
// dropped files import by their kind.
#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "color/PaletteTable.h"
#include "color/PaletteWindow.h"
#include "document/Locator.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <memory>

using QMath::IVec2;
using QMath::Vec4;
using testsupport::ModalAnswerer;

namespace {

// The palette belongs to the application object and so outlives each test. Assigning a new Palette
// to this reference resets it for everything that uses the application.
Palette& palette() { return FavelApp::instance().getPalette(); }

Vec4 at(IVec2 cell)
{
    const PaletteEntry* entry = palette().atGridPos(cell);
    // An empty cell gives -1 in each channel, which no quantised colour can equal, so a comparison
    // with a missing swatch fails instead of passing by chance.
    return entry ? entry->color : Vec4(-1, -1, -1, -1);
}

// Writes to the model directly and not through the table, so no undo step is recorded. The tests
// that expect an empty undo list after placing swatches rely on this.
void place(IVec2 cell, Vec4 colour)
{
    PaletteEntry* entry = palette().addColor(colour);
    entry->gridX = cell.x;
    entry->gridY = cell.y;
}

} // namespace

class SwatchTable : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        palette() = Palette();
        // The alpha of 0.5 differs from that of the opaque swatches, so a test can see that
        // picking a colour leaves the painting alpha alone.
        app().mForegroundColor = Vec4(1, 1, 1, 0.5f);
        // The window takes a reference to the picker host, so the host has to exist first and must
        // be destroyed after the window, as TearDown does.
        mPickers = std::make_unique<ColorPickerHost>(nullptr);
        mWindow = std::make_unique<PaletteWindow>(nullptr, *mPickers);
        table().setRowCount(8);
        // Comes last so that the steps a test reads from records() are only its own.
        app().clearUndo();
    }

    void TearDown() override
    {
        mWindow.reset();
        mPickers.reset();
        palette() = Palette();
        app().setShift(false);
        SmallDocument::TearDown();
    }

    PaletteTable& table() { return *mWindow->table(); }
    ColorPicker& picker() { return *mPickers->getColorPicker(); }

    // A drop at the cell's centre; a drag from inside the table starts at from.
    bool drop(IVec2 from, IVec2 to, QMimeData& data, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The model counts row first, so y comes before x here, while cells are written as
        // (column, row).
        const QPoint at = table().visualRect(table().model()->index(to.y, to.x)).center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        // Qt delivers a drop only to the widget that took the drag's entry.
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(table().viewport(), &enter);
        // No real drag runs, so the start cell that a press and a move would have set is written
        // by hand. (-1,-1) stands for a drag that did not begin on a cell of the table.
        table().mDragStartCell = from;
        QDropEvent event(at, actions, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(table().viewport(), &event);
        return event.isAccepted();
    }

    bool dropFile(const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        return drop(IVec2(-1, -1), IVec2(0, 0), data);
    }

    std::unique_ptr<ColorPickerHost> mPickers;
    std::unique_ptr<PaletteWindow> mWindow;
};

TEST_F(SwatchTable, AClickPicksASwatchOrAddsThePaintingColour)
{
    place(IVec2(0, 0), Vec4(0, 0, 0, 1));
    struct Case {
        const char* name;
        bool shift, mask;
        Vec4 foreground;
        float grey;
    } cases[] = {
        {"plain", false, false, Vec4(0, 0, 0, 0.5f), 1.0f},
        {"Shift: the mean with white", true, false, Vec4(0.5f, 0.5f, 0.5f, 0.5f), 1.0f},
        {"Shift on a mask: the grey", true, true, Vec4(1, 1, 1, 0.5f), 0.5f},
    };
    // The clicked swatch is black. A plain click takes its colour, Shift takes the mean with the
    // white painting colour, (1 + 0) / 2 = 0.5, and on a mask layer only the grey is averaged. The
    // foreground is set again in each round because the click before changed it.
    for (const Case& c : cases) {
        app().mForegroundColor = Vec4(1, 1, 1, 0.5f);
        app().mForegroundGrey = 1.0f;
        app().getLayer(0)->mType = c.mask ? Layer::LayerMask : Layer::LayerPlain;
        app().setShift(c.shift);
        table().cellWasClicked(0, 0);
        EXPECT_EQ(app().mForegroundColor, c.foreground) << c.name;
        EXPECT_FLOAT_EQ(app().mForegroundGrey, c.grey) << c.name;
    }
    app().getLayer(0)->mType = Layer::LayerPlain;
    app().setShift(false);
    EXPECT_TRUE(records().empty());

    app().mForegroundColor = Vec4(0.2f, 0.4f, 0.6f, 0.3f);
    // The click handler takes row and then column, so this is cell (3,2). The cell is empty, so
    // the painting colour is added there, opaque in spite of its alpha of 0.3, as one undo step.
    table().cellWasClicked(2, 3);
    EXPECT_EQ(at(IVec2(3, 2)), quantizeColor(Vec4(0.2f, 0.4f, 0.6f, 1)));
    EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, "Add to Palette", false, ""}}));
}

TEST_F(SwatchTable, MouseEventsOnTheCellsPickAndEdit)
{
    place(IVec2(1, 0), Vec4(1, 0, 0, 1));
    const QPoint at = table().visualRect(table().model()->index(0, 1)).center();
    // Mouse events go to the viewport, because a Qt scroll area receives them there and not on the
    // table itself.
    const auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table().viewport(), &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(app().mForegroundColor, Vec4(1, 0, 0, 0.5f));
    send(QEvent::MouseButtonDblClick);
    EXPECT_TRUE(table().currentlySettingColor());
    EXPECT_EQ(picker().mInitialColor, Vec4(1, 0, 0, 1));
    picker().reject();
    EXPECT_TRUE(records().empty());
}

TEST_F(SwatchTable, EditingASwatchIsOneStepOnAcceptAndNoneOnCancel)
{
    place(IVec2(1, 0), Vec4(1, 0, 0, 1));
    const QColor blue(0, 0, 255);
    // The cancelled round comes first and has to restore the red swatch, since the undo after the
    // accepted round must lead back to red.
    for (const bool accept : {false, true}) {
        table().cellDoubleClicked(0, 1);
        ASSERT_TRUE(table().currentlySettingColor());
        picker().setRGB(Vec4(0, 0, 1, 1));
        // The preview is written into the palette itself. Hence cancelling has to put the old
        // colour back, and accepting has to record the colour from before the preview: otherwise
        // undo would return blue.
        EXPECT_EQ(at(IVec2(1, 0)), Vec4(0, 0, 1, 1)) << "the swatch previews the picker's colour";
        EXPECT_TRUE(records().empty());
        if (accept)
            picker().accept();
        else
            picker().reject();
        EXPECT_FALSE(table().currentlySettingColor());
    }
    EXPECT_EQ(at(IVec2(1, 0)), Vec4(0, 0, 1, 1));
    EXPECT_EQ(app().mForegroundColor.z, 1.0f) << "an accepted colour becomes the painting colour";
    EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, "Modify Palette Color", false, ""}}));
    app().undo(false);
    EXPECT_EQ(at(IVec2(1, 0)), Vec4(1, 0, 0, 1));

    // A cancelled edit leaves the palette as it was.
    app().clearUndo();
    table().cellDoubleClicked(0, 1);
    picker().setRGB(Vec4(0, 1, 0, 1));
    picker().reject();
    EXPECT_EQ(at(IVec2(1, 0)), Vec4(1, 0, 0, 1));
    EXPECT_TRUE(records().empty());
}

TEST_F(SwatchTable, PickerSignalsReachOnlyItsCurrentClient)
{
    place(IVec2(1, 0), Vec4(1, 0, 0, 1));
    table().cellDoubleClicked(0, 1);
    int other = 0;
    // The shared picker tells its clients apart by address. Pointing it at another object makes
    // the table a past client, so neither the preview nor the accepted colour may reach the
    // swatch.
    mPickers->mColorPickerClient = &other;
    picker().setRGB(Vec4(0, 1, 0, 1));
    picker().accept();
    EXPECT_EQ(at(IVec2(1, 0)), Vec4(1, 0, 0, 1));
    EXPECT_TRUE(records().empty());
}

TEST_F(SwatchTable, DraggedSwatchesBlendMoveOrCopy)
{
    struct Case {
        const char* name;
        IVec2 to;
        Qt::KeyboardModifiers keys;
        const char* undo; // null: nothing recorded
        bool sourceStays;
    } cases[] = {
        {"onto a swatch in its row: a gradient", IVec2(5, 0), Qt::NoModifier, "Create Gradient", true},
        {"onto an empty cell: a move", IVec2(2, 3), Qt::NoModifier, "Modify Palette", false},
        {"with Ctrl: a copy", IVec2(2, 3), Qt::ControlModifier, "Modify Palette", true},
    };
    // The target decides the action: an occupied cell in the same row gives a gradient, an empty
    // one a move, or a copy with Ctrl. The palette is rebuilt for each case because the drop
    // changes it.
    for (const Case& c : cases) {
        palette() = Palette();
        place(IVec2(0, 0), Vec4(0, 0, 0, 1));
        place(IVec2(5, 0), Vec4(1, 1, 1, 1));
        app().clearUndo();
        QMimeData data;
        // The mime data stays empty: a drop of swatches goes by the start cell that drop() sets.
        drop(IVec2(0, 0), c.to, data, c.keys);
        EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, c.undo, false, ""}})) << c.name;
        EXPECT_EQ(palette().atGridPos(IVec2(0, 0)) != nullptr, c.sourceStays) << c.name;
        EXPECT_EQ(at(c.to).x, c.to.x == 5 ? 1.0f : 0.0f) << c.name;
        if (c.to.x == 5) {
            // The inner cells run in fifths from black to white. Truncation can lower a channel by
            // up to 1/255, about 0.004, which the tolerance of 0.01 covers.
            for (int x = 1; x < 5; ++x)
                EXPECT_NEAR(at(IVec2(x, 0)).x, x / 5.0f, 0.01f) << c.name << " cell " << x;
        }
    }
    // A drag that did not start on a swatch changes nothing.
    palette() = Palette();
    app().clearUndo();
    QMimeData data;
    EXPECT_FALSE(drop(IVec2(-1, -1), IVec2(1, 1), data));
    EXPECT_TRUE(palette().entries().empty());
    EXPECT_TRUE(records().empty());
}

TEST_F(SwatchTable, DroppedFilesImportByExtensionAndImagesOnlyOnOK)
{
    // The capital extension checks that case does not matter. The text file below holds a line
    // that could pass for a colour, yet it is refused because the kind is chosen by the extension.
    const std::string gpl = testfiles::inHome("drop/colors.GPL");
    testfiles::writeFile(gpl, "GIMP Palette\nName: t\n#\n255 0 0 red\n0 255 0 green\n");
    const std::string text = testfiles::inHome("drop/notes.txt");
    testfiles::writeFile(text, "255 0 0\n");
    EXPECT_FALSE(dropFile(text));
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(dropFile(gpl));
    EXPECT_EQ(palette().entries().size(), 2u);
    EXPECT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, "Import Palette", false, ""}}));

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    const std::string png = testfiles::inHome("drop/blue.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(png)));
    for (const bool ok : {false, true}) {
        app().clearUndo();
        // Has to exist before the drop, since the import dialog is modal and dropFile does not
        // return until it is answered. Cancel leaves the drop unaccepted and records nothing.
        ModalAnswerer answer(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        EXPECT_EQ(dropFile(png), ok);
        EXPECT_EQ(answer.dialogsSeen(), 1);
        EXPECT_EQ(records().size(), ok ? 1u : 0u);
    }
}

namespace {
// The using declaration makes the protected mimeData public, so the test can ask for the drag data
// without starting a drag.
struct DragTable : PaletteTable {
    using PaletteTable::mimeData;
    using PaletteTable::PaletteTable;
};
} // namespace

TEST_F(SwatchTable, DragDataNamesTheCurrentCellAsAColourSwatch)
{
    DragTable drag(nullptr);
    drag.setRowCount(8);
    drag.setColumnCount(10);
    drag.setCurrentCell(4, 3);
    // The item list is empty, so the data must come from the current cell. The caller owns the
    // result.
    std::unique_ptr<QMimeData> data(drag.mimeData({}));
    // The two formats count differently: the index text is column and then row, the locator row
    // and then column. Both name column 3, row 4.
    EXPECT_EQ(data->data("ColorPaletteIndex"), QByteArray("3 4"));
    const Locator named(data->data("LocatorData").toStdString());
    EXPECT_EQ(named, Locator(Locator::ColorSwatch, 4, 3, -1));
}
