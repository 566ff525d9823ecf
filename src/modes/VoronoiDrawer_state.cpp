// The Voronoi mode's settings: defaults, presets and the glide towards one, the
// shuffle, the state block and the XML element.
#include "modes/VoronoiDrawer.h"

#include "geometry/DrawerUIBase.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilXml.h"

#include <tinyxml.h>

#include <cmath>

namespace {

// Holds the settings that shape the seeds and moves them between presets, random draws and saved
// blocks. Width, diagonal offset and row offset each have a current value and a target: goToPreset
// sets targets and speeds, and update then steps the current values until they arrive. The seed
// and the jitter amount change at once. Most changes only raise flags, and the seed positions are
// rebuilt when a later query needs them.
constexpr float kRandomMax = 2147483647.0f;
constexpr unsigned char kStateVersion = 2;

float randomUnit() { return float(Util::randomInt()) / kRandomMax; }

} // namespace

// Moves current towards target without overshooting and tells whether it was still moving. The
// step that lands on the target returns true, so a finished glide is first reported by the
// following call. From 0 to 1 at speed 2, steps of 0.1 seconds add 0.2 each.
bool AnimatedValue::animate(float dt)
{
    const double remaining = double(target) - double(current);
    if (std::fabs(double(speed)) < 1e-5 || std::fabs(remaining) < 1e-4) {
        current = target;
        return false;
    }
    const float step = std::fabs(speed * dt);
    if (double(step) >= std::fabs(remaining)) {
        current = target;
        return true;
    }
    current += remaining > 0 ? step : -step;
    return true;
}

const std::vector<VoronoiDrawer::Preset>& VoronoiDrawer::presets()
{
    // Built once, on first use. After the name come jitter, width, diagonal offset and row offset;
    // goToPreset matches the name exactly.
    static const std::vector<Preset> table{
        {"Favel", 0.0f, 1.1547005f, 0.0f, 0.5f},
        {"Cellular (Default)", 0.2f, 1.1547005f, 0.0f, 0.5f},
        {"Diamond", 0.0f, 2.0f, 0.0f, 0.5f},
        {"Diamond (Warped)", 0.0f, 2.0f, 0.333f, 0.5f},
        {"Favel (Rotated)", 0.0f, 0.8660254f, 0.5f, 0.0f},
        {"Pixel", 0.0f, 1.0f, 0.0f, 0.0f},
        {"Zuravo", 0.0f, 0.57735026f, 0.3333f, 1.0f},
    };
    return table;
}

// Gives the same values as the "Cellular (Default)" preset, but at once and with a fixed seed, so
// repeated resets start from the same settings.
void VoronoiDrawer::resetToNew()
{
    mSeed = 5;
    mJitter = 0.2f;
    mWidth.jumpTo(1.1547005f);
    mDiagonalOffset.jumpTo(0.0f);
    mRowOffset.jumpTo(0.5f);
    mTeskLines = false;
    mNeedsPoints = true;
    mNeedsJitter = true;
}

void VoronoiDrawer::updateUIPane() { mUI->updateUI(); }

// An unknown name changes nothing beyond the log line. The seeds are not rebuilt for the three
// gliding values here; update flags that as they move.
void VoronoiDrawer::goToPreset(const std::string& name, bool)
{
    Loggin::instance()(LOG_ECHO, "Animating to %s\n", name.c_str());
    for (const Preset& preset : presets()) {
        if (name != preset.name)
            continue;
        mJitter = preset.jitter;
        // Each value moves at the speed that brings all three in after half a second.
        const auto glide = [](AnimatedValue& value, float target) {
            value.target = target;
            value.speed = 2.0f * std::fabs(value.target - value.current);
        };
        glide(mWidth, preset.width);
        glide(mDiagonalOffset, preset.diagonalOffset);
        glide(mRowOffset, preset.rowOffset);
        calcJitter();
        updateUIPane();
        return;
    }
}

bool VoronoiDrawer::update(float)
{
    // The mode's own clock: the glide follows the profiler's time, not the tick's step.
    const double now = double(quickprof::Profiler::instance().getTimeMicroseconds()) / 1e6;
    // The first call measures no elapsed time, since there is no earlier reading to compare with.
    if (!mGlideClockStarted) {
        mGlideClockStarted = true;
        mLastGlideTime = now;
    }
    const float elapsed = float(now - mLastGlideTime);
    mLastGlideTime = now;
    bool changed = mWidth.animate(elapsed);
    // animate stands on the left of the || so that it runs even when an earlier value has already
    // changed; the other way round, the values would glide one after another.
    changed = mDiagonalOffset.animate(elapsed) || changed;
    changed = mRowOffset.animate(elapsed) || changed;
    if (changed) {
        mNeedsPoints = true;
        updateUIPane();
        context().modeSettingsMoved("Voronoidrawer update");
    } else if (mGlideChangedLastTime) {
        // Reached once per glide, on the first tick without movement, so one adjustment is
        // recorded rather than one for each step.
        context().recordModeSettings("Adjust Voronoi Settings");
    }
    mGlideChangedLastTime = changed;
    return changed;
}

void VoronoiDrawer::shuffle()
{
    mSeed = uint32_t(Util::randomInt());
    mNeedsCells = true;
    mWidth.jumpTo(0.5f + 1.5f * randomUnit());
    mRowOffset.jumpTo(randomUnit());
    mDiagonalOffset.jumpTo(0.5f * randomUnit());
    const float jitter = 0.5f * randomUnit();
    // About three shuffles in ten get a jitter, of up to 0.5; the others get none.
    mJitter = Util::randomChance(0.3f) ? jitter : 0.0f;
    calcJitter();
    generatePoints(false);
    updateUIPane();
}

// Fields are written in the order loadData reads them. The current values are stored, so a save in
// mid-glide keeps the shape of that moment, whereas toXML writes the targets.
void VoronoiDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, mWidth.current);
    write(out, mDiagonalOffset.current);
    write(out, mRowOffset.current);
    write(out, mJitter);
    Util::writeUInt32(mSeed, out);
    Util::writeByte(0, out);
    finishStateBlock(out, start);
}

bool VoronoiDrawer::loadData(const char* data, int& offset, int length)
{
    const int start = offset;
    Loggin::instance()(LOG_INFO, "loading %i bytes to the %s drawer\n", length - start, getName().c_str());
    if (!data || start < 0 || length - start < 5)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(data + start);
    const uint32_t stored = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    // The stored length is not trusted: the block ends within length.
    const int size = int(std::min<int64_t>(std::max<int64_t>(stored, 5), length - start));
    const unsigned char version = at[4];
    const uint32_t seedBefore = mSeed;
    if (version != 0) {
        Util::ByteReader in(data + start + 5, uint64_t(size - 5));
        // Fields are read into copies, so a rejected value does not reach a setting. NaN fails the
        // range comparisons and is rejected too.
        float width = mWidth.target, diagonal = mDiagonalOffset.target, row = mRowOffset.target, jitter = mJitter;
        unsigned int seed = mSeed;
        // A field the block does not hold whole keeps its value; so does one the settings cannot take.
        if (read(in, width) && width >= kLeastWidth && width <= kGreatestWidth)
            mWidth.target = width;
        if (read(in, diagonal) && std::fabs(diagonal) <= kGreatestDiagonalOffset)
            mDiagonalOffset.target = diagonal;
        if (read(in, row) && std::fabs(row) <= kGreatestRowOffset)
            mRowOffset.target = row;
        if (read(in, jitter) && jitter >= 0 && jitter <= 0.5f)
            mJitter = jitter;
        if (read(in, seed))
            mSeed = seed;
    }
    // Jumping to the targets also ends a glide in progress, including for fields the block did not
    // supply.
    mWidth.jumpTo(mWidth.target);
    mDiagonalOffset.jumpTo(mDiagonalOffset.target);
    mRowOffset.jumpTo(mRowOffset.target);
    mNeedsPoints = true;
    updateUIPane();
    mUI->drawGL();
    if (!isHidden())
        context().modeSettingsMoved("Voronoi drawer loaded data");
    if (mSeed != seedBefore)
        mNeedsJitter = true;
    // Advances by the block's size, not by the bytes read, so trailing fields unknown to this
    // reader are stepped over.
    offset = start + size;
    return true;
}

TiXmlElement* VoronoiDrawer::toXML()
{
    TiXmlElement* element = FavelDrawer::toXML();
    element->LinkEndChild(Util::makeElementWithNameAndValue("width", mWidth.target));
    element->LinkEndChild(Util::makeElementWithNameAndValue("diagonalOffset", mDiagonalOffset.target));
    element->LinkEndChild(Util::makeElementWithNameAndValue("rowOffset", mRowOffset.target));
    element->LinkEndChild(Util::makeElementWithNameAndValue("jitter", mJitter));
    element->LinkEndChild(Util::makeElementWithNameAndValue("seed", float(mSeed)));
    return element;
}
