// The display mode's life: construction, becoming current, its settings pane,
// its stored state and the small defaults of the interface.
#include "geometry/FavelDrawer.h"

#include "document/Cel.h"
#include "document/Document.h"
#include "document/FavelList.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/DrawerUIBase.h"

#include <tinyxml.h>

#include <algorithm>

namespace {
// Bytes of a state block before the mode's fields: the length and the version.
constexpr int kStateFramingBytes = 5;
} // namespace

// Drops the list held so far without copying its entries. A negative n gives an empty list, and
// capacity changes only once the new array exists, so an allocation that throws leaves the old
// list and its capacity matching.
void FavelDrawer::TileDrawList::alloc8(int n)
{
    const int size = std::max(n, 0);
    items.reset(new TileDrawRef[size_t(size)]);
    capacity = unsigned(size);
}

// Every mode's drawer is made at start-up; the draw-time line list grows only in
// the modes that draw lines.
FavelDrawer::FavelDrawer()
{
    std::fill(std::begin(mCornerLimits), std::end(mCornerLimits), 1.0f);
    // makePlain gives null where no widget can be made; setUI then puts a dummy in its place, so
    // mUI can be called without a null test from here on.
    setUI(DrawerPane::makePlain());
    // recalcLines is virtual, but a subclass is not built yet: this is the hexagon's table.
    recalcLines();
    mJitterCount = 5;
    calcJitter(1.0f);
}

FavelDrawer::~FavelDrawer()
{
    DrawerPane::release(mUI);
}

// Takes ownership of ui and releases the pane held before. Passing the pane already in use returns
// early, since releasing it first would leave mUI pointing at a deleted object.
void FavelDrawer::setUI(DrawerUIBase* ui)
{
    if (ui && ui == mUI)
        return;
    DrawerPane::release(mUI);
    mUI = ui ? ui : new DrawerUIDummy();
    mUI->setDrawer(this);
}

FavelDrawerWidget* FavelDrawer::getUIWidget()
{
    return DrawerPane::asWidget(mUI);
}

void FavelDrawer::selected()
{
    Loggin::instance()(LOG_ECHO, "Selected: to drawer %s\n", getName().c_str());
    DrawerPane::showCompanion(mUI, true);
    context().document().selectionChanged();
    // The companion widget and the document are told in either case; what follows draws with GL
    // and needs a context.
    if (!context().hasGLContext())
        return;
    drawInterfaceGL();
    mUI->drawGL();
    DrawerPane::showAndRepaint(mUI);
    mUI->updateGL();
}

void FavelDrawer::deselected()
{
    DrawerPane::showCompanion(mUI, false);
}

// Hidden here means not being the document's current drawer; whether the pane is visible plays no
// part.
bool FavelDrawer::isHidden()
{
    return context().document().getCurrentDrawer() != this;
}

void FavelDrawer::droppedFile(std::string path)
{
    Loggin::instance()(LOG_ECHO, "dropped file %s on %s drawer\n", path.c_str(), getName().c_str());
}

void FavelDrawer::mousePressEvent(float x, float y, bool right, bool doubleClick)
{
    // The conversion cuts toward zero, so 7.9 becomes 7 and -0.5 becomes 0.
    mMousePos = QMath::IVec2(int(x), int(y));
}

void FavelDrawer::mouseReleaseEvent(float x, float y, bool right)
{
    mMousePos = QMath::IVec2(int(x), int(y));
}

void FavelDrawer::mouseMoveEvent(float x, float y)
{
    mMousePos = QMath::IVec2(int(x), int(y));
}

bool FavelDrawer::selectBrush(unsigned int mode)
{
    return DrawerPane::selectBrush(mUI, mode);
}

bool FavelDrawer::nextBrush()
{
    return DrawerPane::nextBrush(mUI);
}

bool FavelDrawer::previousBrush()
{
    return DrawerPane::previousBrush(mUI);
}

// One row down is y - 1. With a row offset above 0.1 the step also goes one column left.
QMath::Vec3 FavelDrawer::downMovement()
{
    return getRowOffset() > 0.1f ? QMath::Vec3(-1, -1, 0) : QMath::Vec3(0, -1, 0);
}

// The caller receives a newly allocated element and must link it into a document or delete it.
TiXmlElement* FavelDrawer::toXML()
{
    auto* element = new TiXmlElement(getName());
    element->SetAttribute("version", "1");
    return element;
}

QMath::Vec3 FavelDrawer::wrapSpacingIn(DrawerContext& context, Cel* cel)
{
    if (cel) {
        const QMath::Vec3 spacing = cel->getWrapSpacing();
        // A cel whose spacing has a zero side, such as 16 by 0, gives a product of 0 and falls
        // through to the canvas size.
        if (spacing.x * spacing.y >= 1.0f)
            return spacing;
    }
    return context.document().getCanvasSize();
}

// ---- The current document as the geometry sees it

Layer* FavelDrawer::currentLayer()
{
    const Document& document = context().document();
    const int n = document.getCurrentLayer();
    // getLayer receives either an index within 0 to count - 1 or -1, never another value out of
    // range.
    return n >= 0 && n < document.getLayerCount() ? document.getLayer(n) : document.getLayer(-1);
}

int FavelDrawer::currentWrapMode()
{
    Layer* layer = currentLayer();
    return layer ? layer->mStatic.tilingMode : 0;
}

FavelCells FavelDrawer::currentCells()
{
    Cel* cel = context().document().getCurrentCel();
    return cel ? cel->favels() : nullptr;
}

const DocData& FavelDrawer::docData() { return context().document().docData(); }

FavelDrawer::CellContext FavelDrawer::cellContext()
{
    const DocData& doc = docData();
    CellContext context;
    context.cells = currentCells();
    context.wraps = currentWrapMode() == 1;
    context.x0 = doc.x0;
    context.y0 = doc.y0;
    context.x1 = doc.x1;
    context.y1 = doc.y1;
    // The demo size can only lower the upper bounds: with x1 at 100 and a demo width of 20 the
    // limit is 20, while an x1 of 10 stays 10.
    if (mDemoMode) {
        const QMath::IVec2 demo = getDemoCanvasSize();
        context.x1 = std::min(context.x1, demo.x);
        context.y1 = std::min(context.y1, demo.y);
    }
    return context;
}

// The upper bounds are exclusive: with x0 = 0 and x1 = 10, column 9 is inside and column 10 is
// not. The demo limit of cellContext isn't applied here.
bool FavelDrawer::insideDocument(QMath::IVec2 cell)
{
    const DocData& doc = docData();
    return cell.x >= doc.x0 && cell.x < doc.x1 && cell.y >= doc.y0 && cell.y < doc.y1;
}

// ---- State block

size_t FavelDrawer::beginStateBlock(Util::ByteWriter& out, unsigned char version)
{
    // Kept as an offset, not a pointer, because the buffer may move as fields are appended. The
    // four bytes grown next hold the place of the length until finishStateBlock fills them in.
    const size_t start = out.size();
    out.grow(4);
    Util::writeByte(char(version), out);
    return start;
}

// The pane is refreshed even for a mode that isn't current; the main viewport is redrawn only for
// the current one.
void FavelDrawer::showLoadedState(const char* reason)
{
    mUI->updateUI();
    mUI->drawGL();
    if (!isHidden())
        Util::redrawMainViewport(reason, true, false);
}

void FavelDrawer::finishStateBlock(Util::ByteWriter& out, size_t start)
{
    // The length is the one field in the machine's own (little-endian) order.
    const uint32_t length = uint32_t(out.size() - start);
    // Taken only after the last field is written, so no later growth can invalidate it. The length
    // counts its own four bytes and the version: a block of 300 bytes starts with 44, 1, 0, 0.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out.data() + start);
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(length >> (8 * i));
}

void FavelDrawer::saveState(Util::ByteWriter& out)
{
    // The inner call runs first and its start offset feeds the outer one. With no fields between
    // them the block is 5 bytes: 5, 0, 0, 0 and version 0.
    finishStateBlock(out, beginStateBlock(out, 0));
}

bool FavelDrawer::loadData(const char* data, int& offset, int length)
{
    // length is the end of the data counted from data, not the bytes remaining: length 12 with
    // offset 8 leaves 4 and fails. A failure leaves offset where it was.
    if (!data || offset < 0 || length - offset < kStateFramingBytes)
        return false;
    // The base block carries no fields, so every version reads alike.
    offset += kStateFramingBytes;
    return true;
}

void FavelDrawer::write(Util::ByteWriter& out, float value)
{
    Util::writeFloat32(value, out);
}

void FavelDrawer::write(Util::ByteWriter& out, int value)
{
    Util::oldWriteInt32(value, out);
}

void FavelDrawer::write(Util::ByteWriter& out, unsigned char value)
{
    Util::writeByte(char(value), out);
}

void FavelDrawer::write(Util::ByteWriter& out, QMath::Vec4 value)
{
    for (int i = 0; i < 4; ++i)
        write(out, value[i]);
}

// On short input the read overloads return false before touching value, so the caller's earlier
// setting survives.
bool FavelDrawer::read(Util::ByteReader& in, float& value)
{
    if (!in.canRead(4))
        return false;
    value = Util::readFloat32(in);
    return true;
}

bool FavelDrawer::read(Util::ByteReader& in, int& value)
{
    if (!in.canRead(4))
        return false;
    // Must stay the counterpart of oldWriteInt32 in write(int); changing one alone would misread
    // stored states.
    value = Util::oldReadInt32(in);
    return true;
}

bool FavelDrawer::read(Util::ByteReader& in, unsigned int& value)
{
    if (!in.canRead(4))
        return false;
    value = Util::readUInt32(in);
    return true;
}

bool FavelDrawer::read(Util::ByteReader& in, unsigned char& value)
{
    if (!in.canRead(1))
        return false;
    value = uint8_t(Util::readByte(in));
    return true;
}

bool FavelDrawer::read(Util::ByteReader& in, QMath::Vec4& value)
{
    // All four floats are checked for at once, so a truncated block can't leave the vector half
    // filled.
    if (!in.canRead(16))
        return false;
    for (int i = 0; i < 4; ++i)
        value[i] = Util::readFloat32(in);
    return true;
}
