// Shuffle: a random display mode, colours, canvas size and glow in one undo group.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilMath.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kRandMax = 2147483647.0;

float fraction() { return float(Util::randomInt() / kRandMax); }

uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

void FavelApp::shuffle()
{
    UndoLinker linker(*this, "Shuffle", false);
    const UndoField* before = newestUndoState();
    const uint64_t beforeSerial = before ? before->serial : 0;
    // The shuffle draws from the one seedable source, so a seeded run repeats;
    // the value kept here reseeds it afterwards so that callers' sequences go on.
    const int keep = Util::randomInt();

    static const char* const kNames[] = {"Standard", "Zuravo", "Shard", "Pixel", "Cubes",
                                         "Starburst", "Bevel",  "Plus",  "Voronoi"};
    for (int tries = 0; tries < 1000; ++tries) {
        const int pick = pickOneOf({0, 2, 2, 0, 0, 0, 0, 4, 3, -1.0f});
        const char* name = kNames[std::clamp(pick, 0, 8)];
        Loggin::instance()(4, "Render mode:  %s\n", name);
        setCurrentDrawer(std::string(name));
        FavelDrawer* drawer = getCurrentDrawer();
        if (!drawer || !drawer->isDeprecated())
            break;
    }
    if (UndoField* newest = newestUndoState())
        newest->linkName = "Shuffle";

    const float hue = float(Util::randomInt() % 360);
    const float f = fraction();
    const float saturation = 0.5f * f * f;
    const float b = fraction();
    std::printf("initial brightness:  %.2f\n", double(b));
    const float m = (b - 0.5f) * 2.0f;
    const float brightness = 0.5f + 0.5f * (m > 0.0f ? std::sqrt(m) : -std::sqrt(-m));
    std::printf("Using brightness of %.2f\n", double(brightness));
    QMath::Vec4 canvas;
    canvas.makeHSVColor(hue, saturation, brightness);
    mDocument.mDocData.canvasColor = uint32_t(toByte(canvas.x)) | uint32_t(toByte(canvas.y)) << 8 |
                           uint32_t(toByte(canvas.z)) << 16 | uint32_t(255) << 24;

    mForegroundColor.x = float(Util::randomInt() * std::ldexp(1.0, -31));
    mForegroundColor.y = fraction();
    mForegroundColor.z = fraction();

    mDocument.mDocData.glowInvert = Util::randomChance(0.2f);
    mDocument.mDocData.halftone = Util::randomChance(0.25f);
    mDocument.mDocData.glowOff = !Util::randomChance(0.5f);
    mDocument.mDocData.gridDisabled = !Util::randomChance(0.3f);
    mDocument.mDocData.glowAmount = float(Util::randomInt() * 0.5 / kRandMax);

    const float g0 = fraction();
    float g = 1.0f + 3.0f * g0 * g0;
    if (fraction() < 0.4f)
        g = 1.0f / g;
    const int side = Util::randomInt() % 15;
    const int k = side * side;
    // x1 = k + 8 and y1 likewise, through the clamping setter so the canvas fits the grid.
    setCanvasSize(k + 8 - mDocument.mDocData.x0, int(float(k) / g) + 8 - mDocument.mDocData.y0);
    const float t = fraction();
    mDocument.mDocData.glowRadius = 8.0f * (t + 0.2f) * (t + 0.2f);

    createDocDataUndoState(false, false);
    linkNextUndo();
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->canvasSizeChanged();
    linkNextUndo();
    shuffleShapeSettings();
    // A mode whose shapes did not change recorded nothing: the next edit is not the shuffle's.
    if (UndoField* newest = newestUndoState(); newest && newest->serial != beforeSerial)
        newest->linked = false;
    Util::seedRandom(uint32_t(keep));
}

void FavelApp::shuffleShapeSettings()
{
    if (FavelDrawer* drawer = getCurrentDrawer())
        drawer->shuffle();
    createRenderModeUndoState(false, false);
    if (UndoField* newest = newestUndoState())
        newest->linkName = "Shuffle";
    if (Prefs::instance().LightUpGrid)
        setLightupGrid();
    zoomTo(ZOOM_CANVAS);
}
