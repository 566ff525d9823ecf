/*
 * Holds the state of the pie menu and turns mouse events into actions. Ring 0 is the colour ring,
 * refilled with swatches at each showing; the rings after it carry actions and come from a
 * template read from XML. A press stores the pressed item through setClickedItem, which also
 * starts and ends hold actions; the release runs the item, or selects it in editor preview, and
 * then drops the press. Items find their menu through RadialMenu::instance(), so hit tests and
 * activation refer to the newest menu alive.
 */
#include "commands/RadialMenu.h"

#include "color/Palette.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilGUIHooks.h"
#include "render/GLTexture.h"
#include "tools/ToolBase.h"

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Vec3;
using QMath::Vec4;

namespace {

// The menus alive, the newest last; the application keeps one.
// Never destroyed: the application, made before the first menu, deletes its menu
// while statics made after it are already gone.
std::vector<RadialMenu*>& liveMenus()
{
    static auto* menus = new std::vector<RadialMenu*>;
    return *menus;
}

const IVec2 kNoItem(-1, -1);
const char kDefaultMenu[] = "./Resources/RadialMenu/Default.xml";

// Cursor kinds of the main window.
constexpr int kArrowCursor = 1;
constexpr int kSwatchCursor = 9;
constexpr int kSwatchMixCursor = 10;
constexpr int kDragCursor = 29;

// Eight sample hues for the editor's colour ring, 8-bit RGBA.
std::vector<Vec4> sampleColors()
{
    std::vector<Vec4> colors;
    for (int i = 0; i < 8; ++i) {
        // Hue in sixths of the wheel, in steps of 36 degrees. For i = 3, h is 1.8 and x is 0.2;
        // sector 1 gives (0.2, 1, 0, 1), stored as (51, 255, 0, 255).
        const float h = float(i * 36) / 60.0f;
        const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
        const Vec4 sector[] = {{1, x, 0, 1}, {x, 1, 0, 1}, {0, 1, x, 1}, {0, x, 1, 1}, {x, 0, 1, 1}, {1, 0, x, 1}};
        colors.push_back(sector[int(h) % 6] * 255.0f);
    }
    return colors;
}

std::vector<Vec4> recentColors()
{
    std::vector<Vec4> colors;
    for (uint32_t word : FavelApp::instance().getPalette().recentColors())
        colors.push_back(unpackRGBA8(word) * 255.0f);
    return colors;
}

// With shift down the colour is mixed half and half with the foreground: (200, 100, 0) over (100,
// 100, 100) gives (150, 100, 50). A mono channel takes the mean of the three, here 100. Otherwise
// the foreground keeps its own alpha.
void chooseColor(const Vec4& color)
{
    FavelApp& app = FavelApp::instance();
    Vec4 c = color;
    if (app.shiftDown())
        c = (c + app.mForegroundColor) * 0.5f;
    if (app.usingMonoChannelColors())
        app.mForegroundGrey = (c.x + c.y + c.z) / 3.0f;
    else
        app.mForegroundColor = Vec4(c.x, c.y, c.z, app.mForegroundColor.w);
    app.updateToolActionPreview();
}

} // namespace

RadialMenu::RadialMenu()
{
    mTimeShown = 0.0f;
    mShowTime = 0.0f;
    liveMenus().push_back(this);
}

RadialMenu::~RadialMenu()
{
    // Removal by value, not from the back: menus may die in another order than they were made, and
    // instance() then falls back to the newest one left.
    std::vector<RadialMenu*>& menus = liveMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

RadialMenu* RadialMenu::instance() { return liveMenus().empty() ? nullptr : liveMenus().back(); }

// Counts in steps of ten microseconds before turning to float: 2,500,000 microseconds become
// 250,000 steps, or 2.5 seconds.
float RadialMenu::now() { return float(quickprof::Profiler::instance().getTimeMicroseconds() / 10) * 1e-5f; }

// Zero until the menu is due, then a start at half strength and a linear rise to full at an eighth
// of a second: t = 0.0625 gives 0.75.
float RadialMenu::fadeAlpha(float t)
{
    if (t <= 0.0f)
        return 0.0f;
    return t <= 0.125f ? 0.5f + 0.5f * std::min(1.0f, 8.0f * t) : 1.0f;
}

void RadialMenu::setup()
{
    if (mLoaded)
        return;
    // Set before loading, since in editor preview loadFromTemplate reaches show(), which calls
    // setup() again; the flag ends that loop.
    mLoaded = true;
    // A colour ring with default radii exists before any file is read, so the menu has a ring 0
    // even if both reads fail.
    mRings.assign(1, RadialMenuRing());
    mRings[0].mR1 = 65.0f;
    mRings[0].mR2 = 110.0f;
    if (!readXMLFile(Loggin::logDirectory() + "radialMenu.xml"))
        loadDefaultMenu();
}

// The file is parsed into a local template first, so a failed read leaves the present rings
// untouched.
bool RadialMenu::readXMLFile(const std::string& path)
{
    RadialMenuTemplate t;
    if (!t.readFile(path))
        return false;
    loadFromTemplate(t);
    return true;
}

bool RadialMenu::saveAsXML(const std::string& path) const { return toTemplate().saveFile(path); }

bool RadialMenu::loadDefaultMenu() { return readXMLFile(kDefaultMenu); }

// Of the colour ring just the two radii are stored; its swatches are made anew from the palette.
// The other rings are stored from index 1 on, matching the way loadFromTemplate appends them after
// ring 0.
RadialMenuTemplate RadialMenu::toTemplate() const
{
    RadialMenuTemplate t;
    if (!mRings.empty()) {
        t.colorRingR1 = mRings[0].mR1;
        t.colorRingR2 = mRings[0].mR2;
    }
    for (size_t i = 1; i < mRings.size(); ++i)
        t.rings.push_back(mRings[i].toTemplate());
    return t;
}

void RadialMenu::loadFromTemplate(const RadialMenuTemplate& t)
{
    mRings.assign(1, RadialMenuRing());
    mRings[0].mR1 = t.colorRingR1;
    mRings[0].mR2 = t.colorRingR2;
    for (const RadialMenuRingTemplate& ring : t.rings)
        mRings.emplace_back(ring);
    // The old indices may not fit the new rings, so the press is forgotten.
    mClickedItem = kNoItem;
    removeColorPaletteButtons();
    addColorPaletteButtons();
    updateEnabledness();
    // Entering preview again drops the editor's selection and centres the menu for the new outer
    // radius.
    if (mEditorPreview)
        setEditorPreviewMode(true);
}

void RadialMenu::addColorPaletteButtons()
{
    if (!mRings.empty())
        mRings[0].mItems = colorRingItems(mEditorPreview ? sampleColors() : recentColors());
}

void RadialMenu::removeColorPaletteButtons()
{
    if (!mRings.empty())
        mRings[0].mItems.clear();
}

// Starts at ring 1 because the swatches aren't governed by availability. In editor preview the
// action items count as enabled, so that an action that can't run now can still be pressed and
// replaced.
void RadialMenu::updateEnabledness()
{
    for (size_t r = 1; r < mRings.size(); ++r) {
        for (RadialMenuItem& item : mRings[r].mItems) {
            const Akt::Action action = Akt::Action(item.mAction);
            item.mEnabled = mEditorPreview || Akt::actionIsAvailable(action);
            item.mHold = Akt::isMomentaryAction(action);
            item.mDraggable = Akt::actionIsDraggable(action);
            if (item.mDraggable)
                item.mDragPercent = Akt::getDragPercent(action);
        }
    }
}

RadialMenuItem* RadialMenu::getItem(int ring, int item)
{
    if (ring < 0 || item < 0 || ring >= int(mRings.size()) || item >= int(mRings[size_t(ring)].mItems.size()))
        return nullptr;
    return &mRings[size_t(ring)].mItems[size_t(item)];
}

RadialMenuItem* RadialMenu::getClickedItem() { return getItem(mClickedItem.x, mClickedItem.y); }

void RadialMenu::setClickedItem(int ring, int item)
{
    // What has to be released or started is copied out as numbers before any action runs, so
    // nothing below depends on pointers into the rings. Zero means nothing to do. Pressing the
    // same item again neither ends nor restarts its hold action.
    const RadialMenuItem* before = getClickedItem();
    const RadialMenuItem* after = getItem(ring, item);
    const int released = before && before != after && before->mHold ? before->mAction : 0;
    const int started = after && after != before && after->mHold ? after->mAction : 0;
    // Stored first: ending a hold action may hide the menu, which comes back here.
    mClickedItem = IVec2(ring, item);
    // In editor preview the press is recorded but no action is started or released.
    if (mEditorPreview)
        return;
    if (released)
        Akt::releaseAction(Akt::Action(released), true);
    if (started)
        Akt::doAction(Akt::Action(started), 1.0f);
}

void RadialMenu::setEditorPreviewMode(bool on)
{
    if (!on) {
        mEditorPreview = false;
        hide();
        return;
    }
    // Set before show(), which chooses sample or recent colours and the enabled state by this
    // flag.
    mEditorPreview = true;
    if (mRings.empty())
        setup();
    mEditorSelection = kNoItem;
    // The centre lies one outer radius from both axes, the middle of the square of twice that size
    // the editor renders.
    const float m = getMaxRadius();
    show(Vec3(m, m, 0.0f), false);
    // Dated a second back, so the fade is already complete and mouseIsOn accepts hits at once.
    mTimeShown = 1.0f;
    mShowTime = now() - 1.0f;
}

RadialMenuItem* RadialMenu::getEditorItem()
{
    return mEditorPreview ? getItem(mEditorSelection.x, mEditorSelection.y) : nullptr;
}

// Hidden rings don't count, so hiding the outer ring shrinks the result and moves the preview's
// centre.
float RadialMenu::getMaxRadius() const
{
    float r = 100.0f;
    for (const RadialMenuRing& ring : mRings)
        if (ring.mVisible)
            r = std::max(r, ring.mR2);
    return std::floor(r);
}

void RadialMenu::clearRing(int ring)
{
    if (ring < 0 || ring >= int(mRings.size()))
        return;
    for (RadialMenuItem& item : mRings[size_t(ring)].mItems)
        item.mAction = Akt::None;
}

void RadialMenu::clearItem(int ring, int item)
{
    if (RadialMenuItem* it = getItem(ring, item))
        it->mAction = Akt::None;
}

void RadialMenu::clear()
{
    for (int r = 1; r < int(mRings.size()); ++r)
        clearRing(r);
}

// The layout must be loaded before the swatches and states are filled in. These are refreshed at
// each showing, because recent colours and the availability of actions change in between.
void RadialMenu::show(Vec3 pos, bool delayed)
{
    setup();
    removeColorPaletteButtons();
    addColorPaletteButtons();
    updateEnabledness();
    CanvasWidget::show(pos, delayed);
    // Added after the base call. While mShowTime lies ahead, mouseIsOn answers false and update()
    // gives a negative mTimeShown, for which fadeAlpha returns 0.
    if (delayed)
        mShowTime += 0.25f;
    mMouseHeld = false;
    mMouseOffset = Vec3();
    mHovered = false;
    mClickedItem = kNoItem;
}

void RadialMenu::update(float) { mTimeShown = now() - mShowTime; }

void RadialMenu::hide()
{
    mMouseOffset = Vec3();
    mVisible = false;
    mMouseHeld = false;
    mHovered = false;
    // Comes last: it may release a hold action, which then finds the menu already hidden.
    setClickedItem(-1, -1);
}

bool RadialMenu::mouseIsOn(Vec3 offset)
{
    if (mShowTime > now())
        return false;
    // While the button is held the whole canvas counts as on the menu, so a drag may leave the
    // rings. Otherwise the distance from the centre must fall within a visible ring.
    if (mMouseHeld)
        return true;
    const float d = std::hypot(offset.x, offset.y);
    return std::any_of(mRings.begin(), mRings.end(),
                       [d](const RadialMenuRing& ring) { return ring.mVisible && ring.spans(d); });
}

// Hidden rings are passed over. Where several items match, the last one found wins, so a later
// ring takes precedence over an earlier one.
IVec2 RadialMenu::hoveredItem(bool requireEnabled) const
{
    IVec2 found = kNoItem;
    for (size_t r = 0; r < mRings.size(); ++r) {
        if (!mRings[r].mVisible)
            continue;
        for (size_t i = 0; i < mRings[r].mItems.size(); ++i)
            if (mRings[r].mItems[i].isUnderMouse(requireEnabled))
                found = IVec2(int(r), int(i));
    }
    return found;
}

bool RadialMenu::click(bool down)
{
    const bool hit = mouseIsOn(mMouseOffset);
    if (down && !hit && !mEditorPreview) {
        // Read before hide() clears it, as it is the return value of a press that closes the menu.
        const bool hovered = mHovered;
        hide();
        return hovered;
    }
    // A release ends the held state wherever it happens; a press starts it only on a ring.
    if (!down || hit)
        mMouseHeld = down;
    if (down) {
        if (hit) {
            const IVec2 pressed = hoveredItem(true);
            if (pressed != kNoItem)
                setClickedItem(pressed.x, pressed.y);
        }
        return true;
    }
    const RadialMenuItem* clicked = getClickedItem();
    // The item runs only if the mouse is still over it; a pressed draggable item counts as under
    // the mouse anywhere. States are refreshed afterwards because the action may have changed what
    // is available.
    if (clicked && clicked->isUnderMouse(false)) {
        if (!mEditorPreview && clicked->mEnabled) {
            clicked->activate();
            updateEnabledness();
        } else if (mEditorPreview && mClickedItem.x > 0) {
            // Reached for rings above 0, so a swatch can't become the editor's selection.
            mEditorSelection = mClickedItem;
            mLastEditorSelection = mClickedItem;
        }
    }
    // Also ends a hold action, whether or not the mouse is still over its item.
    setClickedItem(-1, -1);
    return true;
}

void RadialMenu::mouseMove(Vec3 pos)
{
    const RadialMenuItem* clicked = getClickedItem();
    if (clicked && clicked->mDraggable && !mEditorPreview) {
        // Vertical travel since the previous move, at 0.15 steps per unit. Ten units give 1.5: one
        // step is sent and 0.5 stays for later moves. Truncation towards zero keeps the sign, so
        // downward and upward drags behave alike.
        mDragRemainder += (pos.y - (mPos.y + mMouseOffset.y)) * 0.15f;
        if (std::fabs(mDragRemainder) > 1.0f) {
            const float steps = std::trunc(mDragRemainder);
            Akt::doAction(Akt::Action(clicked->mAction), steps);
            mDragRemainder -= steps;
            // Limits the redraws of a drag to about ten per second. The second test lets one
            // through if the clock has gone back.
            if (now() - mLastRedraw >= 0.1f || now() < mLastRedraw) {
                mLastRedraw = now();
                Util::forceOccasionalRedraw("Dragging draggable radial menu item");
            }
        }
    }
    // Last, because the drag step above measures from the offset of the previous move.
    CanvasWidget::mouseMove(pos);
}

int RadialMenu::getCursor(bool preciseCursors)
{
    if (!mouseIsOn(mMouseOffset)) {
        ToolBase* tool = FavelApp::instance().getActiveTool();
        return tool ? tool->getCursor(preciseCursors) : 2;
    }
    const RadialMenuItem* hovered = getItem(hoveredItem(false).x, hoveredItem(false).y);
    // The mixing cursor follows the same shift test as chooseColor, so it announces the blend a
    // click would make.
    if (hovered && hovered->mAction == Akt::ColorSwatch)
        return FavelApp::instance().shiftDown() ? kSwatchMixCursor : kSwatchCursor;
    const RadialMenuItem* clicked = getClickedItem();
    return clicked && clicked->mDraggable ? kDragCursor : kArrowCursor;
}

bool RadialMenuItem::isUnderMouse(bool requireEnabled) const
{
    RadialMenu* menu = RadialMenu::instance();
    if (!menu || (requireEnabled && !mEnabled))
        return false;
    const RadialMenuItem* pressed = menu->getClickedItem();
    // A pressed draggable item captures the mouse: it alone is under it until the release. The
    // comparison is by address, so it holds for items within the menu's rings, not for copies.
    if (pressed && pressed->mDraggable)
        return pressed == this;
    return contains(menu->mMouseOffset);
}

void RadialMenuItem::activate() const
{
    RadialMenu* menu = RadialMenu::instance();
    // Hold actions are started and ended by setClickedItem, so the release must not run them
    // again.
    if (mHold || !menu)
        return;
    const float t = RadialMenu::now();
    // Two activations of one action less than 0.4 seconds apart make a double click. With clicks
    // at 1.0, 1.3 and 1.5 seconds the second is double and stores -1, so the third counts as
    // single.
    const bool doubleClick = menu->mLastActivatedAction == mAction && menu->mLastActivation >= 0.0f &&
                             t - menu->mLastActivation < 0.4f;
    // A double click does not start the next one.
    menu->mLastActivation = doubleClick ? -1.0f : t;
    menu->mLastActivatedAction = mAction;
    // A single click on a draggable item does nothing by itself, since the drag has done the work;
    // a double click goes on to doubleTapAction.
    if (mDraggable && !doubleClick)
        return;
    const Akt::Action action = Akt::Action(mAction);
    if (action == Akt::SetBW)
        Akt::doAction(action, FavelApp::instance().shiftDown() ? 0.5f : 1.0f);
    else if (action == Akt::ColorSwatch)
        chooseColor(mColor);
    else if (doubleClick)
        Akt::doubleTapAction(action);
    else
        Akt::doAction(action, 1.0f);
    Util::updateGUIValues(true);
}

bool RadialMenuItem::isActiveTool() const { return Akt::actionIsActiveTool(Akt::Action(mAction)); }
