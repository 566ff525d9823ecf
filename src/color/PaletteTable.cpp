/*
 * Turns mouse input on the swatch grid into changes of the document's palette. A press or double
 * click finds the entry under the cell and either applies it as the painting colour, fills the
 * empty cell, or opens the shared colour picker on it. While the picker is open its signals write
 * a live preview straight into the entry; mEditCell and mSavedColor hold what accept and cancel
 * need to finish or undo that preview. Drags run through enter, move and drop, with mDragStartCell
 * carrying the origin from the first to the last.
 */
#include "color/PaletteTable.h"

#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "color/PaintingColor.h"
#include "color/PaletteWindow.h"
#include "document/Favels.h"
#include "document/Locator.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

using QMath::IVec2;
using QMath::Vec4;

namespace {

FavelApp& app() { return FavelApp::instance(); }
Palette& docPalette() { return app().getPalette(); }

// Alpha is forced to 1, so a picker colour with transparency still gives a solid swatch.
Vec4 opaque(const QColor& c) { return quantizeColor(Vec4(float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f)); }

} // namespace

PaletteTable::PaletteTable(QWidget* parent) : QTableWidget(parent)
{
    // The press, not the release, picks the colour. A double click therefore runs cellWasClicked
    // for its first press before cellDoubleClicked sees the cell.
    connect(this, &QTableWidget::cellPressed, this, &PaletteTable::cellWasClicked);
    connect(this, &QTableWidget::cellDoubleClicked, this, &PaletteTable::cellDoubleClicked);
}

void PaletteTable::attach(ColorPickerHost& pickers, PaletteWindow* window)
{
    mPickers = &pickers;
    mWindow = window;
    // The picker is shared, so its signals reach this table even when another client opened it.
    // The three slots each test isClient() first for that reason.
    ColorPicker* picker = pickers.getColorPicker();
    connect(picker, &ColorPicker::currentColorChanged, this, &PaletteTable::colorChanged);
    connect(picker, &ColorPicker::rejected, this, &PaletteTable::cancelColor);
    connect(picker, &ColorPicker::accepted, this, &PaletteTable::acceptColor);
}

bool PaletteTable::isClient() const { return mPickers && mPickers->mColorPickerClient == this; }

// Being the client is not enough: accepting or cancelling here leaves mColorPickerClient set, so
// the picker's visibility tells a running edit from a finished one.
bool PaletteTable::currentlySettingColor() const { return isClient() && mPickers->pickerIsVisible(); }

IVec2 PaletteTable::getCellAtPos(int x, int y) const
{
    // rowAt and columnAt give -1 beyond the last row or column. If either one misses, both
    // coordinates become -1, so a caller can test a single value.
    const int row = rowAt(y), column = columnAt(x);
    if (row < 0 || column < 0)
        return IVec2(-1, -1);
    return IVec2(column, row);
}

void PaletteTable::addPaintingColorAt(IVec2 cell)
{
    Loggin::instance()(LOG_ECHO, "Adding current color to palette\n");
    app().editPalette("Add to Palette", [&](Palette& p) {
        // addColor may return null, in which case no cell is assigned. An entry it does return is
        // moved to the chosen cell inside the same edit.
        if (PaletteEntry* entry = p.addColor(quantizeColor(PaintingColor::get(app())))) {
            entry->gridX = cell.x;
            entry->gridY = cell.y;
        }
    });
}

void PaletteTable::cellWasClicked(int row, int column)
{
    Loggin::instance()(LOG_ECHO, "Clicked on cell at %i, %i\n", column, row);
    const PaletteEntry* entry = docPalette().atGridPos(IVec2(column, row));
    if (!entry) {
        addPaintingColorAt(IVec2(column, row));
        return;
    }
    // Shift mixes the swatch half and half with the painting colour: red (1, 0, 0) over blue (0,
    // 0, 1) gives (0.5, 0, 0.5).
    Vec4 pick(entry->color.x, entry->color.y, entry->color.z, 1.0f);
    if (app().shiftDown())
        pick = (pick + PaintingColor::get(app())) * 0.5f;
    PaintingColor::apply(app(), pick);
}

void PaletteTable::cellDoubleClicked(int row, int column)
{
    // With Shift held the second click counts as one more mixing click, so fast clicking keeps
    // blending towards the swatch and doesn't open the picker.
    if (app().shiftDown()) {
        cellWasClicked(row, column);
        return;
    }
    Loggin::instance()(LOG_ECHO, "Double Clicked on cell at %i, %i\n", column, row);
    const IVec2 cell(column, row);
    if (!docPalette().atGridPos(cell))
        addPaintingColorAt(cell);
    // Looked up again because the cell may just have been filled; it can still be empty if
    // addColor returned nothing.
    const PaletteEntry* entry = docPalette().atGridPos(cell);
    if (!entry || !mPickers)
        return;
    // A running edit is accepted while mEditCell and mSavedColor still describe it; the
    // assignments below overwrite both.
    if (currentlySettingColor()) {
        std::printf("Palette double clicked while already setting color\n");
        acceptColor();
    }
    mEditCell = cell;
    mSavedColor = entry->color;
    // The cell, the old colour and the client are set before the picker is touched, since
    // colorChanged depends on them as soon as the picker reports a colour.
    mPickers->mColorPickerClient = this;
    ColorPicker* picker = mPickers->getColorPicker();
    picker->setInitialColor(mSavedColor);
    picker->generateVariants();
    mPickers->showColorPicker(false, false);
}

void PaletteTable::colorChanged(const QColor& color)
{
    if (!isClient())
        return;
    std::printf("PW color change!\n");
    // The preview bypasses editPalette and writes the entry directly; acceptColor makes the real
    // edit later. The entry is looked up on each signal, so a swatch that has gone meanwhile is
    // skipped.
    if (PaletteEntry* entry = docPalette().atGridPos(mEditCell)) {
        entry->color = opaque(color);
        Util::forceOccasionalRedraw("Color Palette Changed");
        Util::updateGUIValues(true);
    }
}

void PaletteTable::acceptColor()
{
    if (!isClient())
        return;
    std::printf("PW accept color!\n");
    PaletteEntry* entry = docPalette().atGridPos(mEditCell);
    if (!entry)
        return;
    // The entry holds the last previewed colour. The old one is put back first so that
    // changePaletteColor meets the palette as it was before the preview and makes the whole change
    // in one step.
    const Vec4 chosen = entry->color;
    entry->color = mSavedColor;
    app().changePaletteColor(mEditCell, chosen);
    PaintingColor::apply(app(), chosen);
}

void PaletteTable::cancelColor()
{
    if (!isClient())
        return;
    std::printf("PW cancel color!\n");
    // Nothing went through editPalette during the preview, so writing the saved colour back is
    // enough to undo it.
    if (PaletteEntry* entry = docPalette().atGridPos(mEditCell)) {
        entry->color = mSavedColor;
        Util::updateGUIValues(true);
        app().postRedraw("Color Palette Changed", true);
    }
}

void PaletteTable::setColor(QMath::Vec3 color)
{
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 becomes 127.
    const int r = int(color.x * 255), g = int(color.y * 255), b = int(color.z * 255);
    const int line = r + 2 * g + b > 2 ? 0 : 255;
    setStyleSheet(QString::asprintf("background-color: rgb(%i, %i, %i);\n gridline-color:  rgb(%i, %i, %i)", r, g, b,
                                    line, line, line));
}

void PaletteTable::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    // PaletteDelegate reads this cell to draw the plus sign on an empty cell.
    mHoverCell = getCellAtPos(event->pos().x(), event->pos().y());
}

void PaletteTable::leaveEvent(QEvent* event)
{
    QTableWidget::leaveEvent(event);
    mHoverCell = IVec2(-1, -1);
    // Repaints the cells so that the plus sign of the last hovered cell goes away.
    viewport()->update();
}

void PaletteTable::dragEnterEvent(QDragEnterEvent* event)
{
    QObject* source = event->source();
    std::printf("drag enter PaletteTable.  Source:  %s\n",
                source ? source->objectName().toLocal8Bit().constData() : "<none>");
    // Cleared first, so a drag from elsewhere doesn't inherit the origin of an earlier swatch
    // drag.
    mDragStartCell = IVec2(-1, -1);
    if (source == this) {
        // For a drag that began here the current cell is still the pressed one. It must be stored
        // now, because dragMoveEvent moves the current cell along with the pointer. A drag from an
        // empty cell is refused.
        mDragStartCell = IVec2(currentColumn(), currentRow());
        if (docPalette().atGridPos(mDragStartCell))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void PaletteTable::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    setCurrentCell(index.row(), index.column());
    if (QTableWidgetItem* cellItem = item(index.row(), index.column()))
        cellItem->setSelected(true);
}

void PaletteTable::dropEvent(QDropEvent* event)
{
    // Commits a previewed colour before the entries are looked up below, so the drop works on the
    // accepted palette.
    if (currentlySettingColor())
        acceptColor();
    const QModelIndex at = indexAt(event->pos());
    if (at.isValid())
        setCurrentCell(at.row(), at.column());
    // If the drop point is outside the cells, the current cell stands in, which is the last one
    // dragMoveEvent passed over.
    const IVec2 drop(currentColumn(), currentRow());
    std::printf("Drop on palette table from %i, %i.  Now at %i, %i!\n", mDragStartCell.x, mDragStartCell.y, drop.x,
                drop.y);
    if (event->mimeData()->hasUrls()) {
        dropFile(event);
        return;
    }
    PaletteEntry* source = docPalette().atGridPos(mDragStartCell);
    PaletteEntry* target = docPalette().atGridPos(drop);
    // A swatch dropped on an occupied cell makes a gradient between the two; on an empty cell it
    // is moved or copied, within the row limit.
    if (source && target) {
        app().editPalette("Create Gradient", [&](Palette& p) { p.generateGradient(source, target, false); });
        event->acceptProposedAction();
    } else if (source && drop.x >= 0 && drop.y >= 0 && drop.y < PaletteLimits::kRows) {
        // Ctrl, the copy modifier, copies the swatch.
        const bool copy = event->keyboardModifiers() & Qt::ControlModifier;
        app().editPalette("Modify Palette", [&](Palette& p) {
            // A move changes the grid position of the existing entry, while a copy asks addColor
            // for a new solid one, which may be refused with null.
            PaletteEntry* moved = copy ? p.addColor(quantizeColor(Vec4(source->color.x, source->color.y, source->color.z, 1)))
                                       : source;
            if (moved) {
                moved->gridX = drop.x;
                moved->gridY = drop.y;
            }
        });
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
    app().postRedraw("Color Palette Changed", true);
    viewport()->update();
    Util::updateGUIValues(true);
}

void PaletteTable::dropFile(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is used. One that isn't a local file gives an empty path and is dropped
    // below.
    if (urls.isEmpty())
        return;
    const QString local = Util::unmangleYosemiteFilename(urls.first().toLocalFile());
    const std::string path = local.toStdString();
    if (path.empty())
        return;
    Loggin::instance()(LOG_ECHO, "We're dropping %s to the color palette\n", path.c_str());
    if (Util::whatTypeIs(path) == Util::FILE_TYPE_IMAGE) {
        const ImageData image = Util::loadImage(path, false);
        // Pictures go through the window's import dialog; if the user cancels it, the drop isn't
        // accepted here.
        if (image.pixels && mWindow && mWindow->importPaletteFromImage(image))
            event->acceptProposedAction();
        return;
    }
    const std::string extension = Util::getFileExtension(path);
    for (const char* known : {"aco", "fvp", "gpl"})
        if (Util::CICompare(extension, known)) {
            app().importPalette(path);
            event->acceptProposedAction();
            return;
        }
}

QMimeData* PaletteTable::mimeData(const QList<QTableWidgetItem*> items) const
{
    QMimeData* data = QTableWidget::mimeData(items);
    // The base class can return null when it has nothing to encode, yet the swatch formats below
    // must still be attached.
    if (!data)
        data = new QMimeData();
    std::string locators;
    for (const QTableWidgetItem* cellItem : items)
        locators += Locator(Locator::ColorSwatch, cellItem->row(), cellItem->column(), -1).toString();
    // Cells without a QTableWidgetItem don't appear in items, so the current cell is named
    // instead.
    if (locators.empty())
        locators = Locator(Locator::ColorSwatch, currentRow(), currentColumn(), -1).toString();
    // The order differs between the two formats: this one holds column then row, the locators take
    // row then column.
    data->setData("ColorPaletteIndex", QByteArray(Util::swf("%i %i", currentColumn(), currentRow()).c_str()));
    data->setData("LocatorData", QByteArray(locators.c_str()));
    return data;
}
