// The cells an adjustment edits, the histogram of their brightness and the direct
// brightness, contrast, hue and saturation adjustment of cell stores.
#include "color/ColorAdjustment.h"

#include "color/ColorMath.h"
#include "color/PaintingColor.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cmath>

using QMath::IVec2;
using QMath::Vec4;

// Percentages scale, with 100 as the neutral setting, while hueShift is added to the hue: a value
// of 0.5 at 150 percent becomes 0.75. Alpha bypasses the conversion and is copied from the input.
Vec4 processColor(Vec4 colour, float brightnessPercent, float hueShift, float saturationPercent)
{
    const Vec4 hsv = Vec4::RGBToHSV(colour);
    Vec4 result = PaintingColor::hsv(hsv.x + hueShift, hsv.y * (saturationPercent / 100),
                                     float(double(hsv.z) * (brightnessPercent / 100.0)));
    result.w = colour.w;
    return result;
}

// Measures each cell's brightness, its mean channel times its opacity, and sums it in total;
// adjustColor divides that by count to get its contrast pivot. In canvas mode 0 the cell is first
// blended over the canvas colour and then counts as opaque, so half transparent black over white
// measures about 0.5.
void Histogram::fromData(FavelList* list)
{
    ScopedBlock block("Histogram::fromData");
    std::fill(std::begin(bins), std::end(bins), 0.0f);
    std::fill(std::begin(totals), std::end(totals), 0.0f);
    count = 0;
    peak = -9999.0f;
    total = 0.0f;
    FavelApp& app = FavelApp::instance();
    const Vec4 background = unpackRGBA8(app.getDocData().canvasColor);
    const bool overCanvas = app.getDocData().canvasMode == 0;
    for (size_t i = 0; list && i < list->entries.size(); ++i) {
        count = int32_t(i + 1);
        Vec4 c = Util::colorFromBytes(list->entries[i].favel->color);
        if (overCanvas) {
            for (int k = 0; k < 3; ++k)
                c[k] = c[k] * c.w + (1 - c.w) * background[k];
            c.w = 1.0f;
        }
        const float sum = (c.y + c.x) + c.z;
        const float v = float(double(c.w * sum) * 0.33333);
        total += v;
        // An opaque (0.2, 0.4, 0.6) has v just under 0.4 and lands in bin 102; the clamp puts
        // values outside 0 to 1 in the end bins.
        const int bin = std::clamp(int(v * 256), 0, 255);
        bins[bin] += c.w;
    }
    // An empty list has no peak.
    for (size_t i = 0; count > 0 && i < 256; ++i)
        peak = std::max(peak, bins[i]);
    std::fill(std::begin(totals), std::end(totals), total);
}

// Picks the cells by source: a Cel passed in wins, even over a selection; otherwise the selection
// is used, and without one the current cel. An image cel or a missing one gives an empty list. The
// list is reset at each call, so a caller has to finish with it before asking again, as
// adjustColor does store by store.
FavelList* FavelApp::getAllEditableFavels(FavelStore* store)
{
    FavelList* list = gridSizedList(mEditableFavels);
    list->reset();
    Cel* storeCel = dynamic_cast<Cel*>(store);
    const auto add = [&](Favel* cell) {
        if (cell)
            list->uniqueAdd(WrapZiz{cell, IVec2(cell->x, cell->y)}, 1.0f, cell->index);
    };
    if (!storeCel && !getSelectedFavels().empty()) {
        MoveBuffer* floating = getMoveBuffer();
        const bool useFloating = floating && floating->hasContent();
        const std::vector<ZizIndex>& selection = getSelectedFavels();
        for (size_t i = 0; i < selection.size(); ++i) {
            // The floating cells stand for the selection, as far as there are any.
            if (useFloating)
                add(i < floating->favels.size() ? &floating->favels[i] : nullptr);
            else
                add(getPaintFavelAt(selection[i].x, selection[i].y, -1));
        }
        return list;
    }
    Cel* cel = storeCel ? storeCel : getCurrentCel();
    if (!cel || cel->mType == Cel::ImageCel || !cel->favels())
        return list;
    for (int x = mDocument.mDocData.x0; x < mDocument.mDocData.x1; ++x)
        for (int y = mDocument.mDocData.y0; y < mDocument.mDocData.y1; ++y)
            add(cel->favelAt(IVec2(x, y)));
    return list;
}

void FavelApp::adjustColor(const std::vector<FavelStore*>& stores, float brightnessPercent, float contrastPercent,
                           float hueShift, float saturationPercent)
{
    UndoLinker link(*this, "Adjust Color", false);
    const float k = contrastPercent / 100;
    // Above 100 percent the factor grows by its square, so 150 gives 2.25 while 50 gives 0.5.
    const float f = k > 1 ? k * k : k;
    const bool contrastChanged = std::fabs(contrastPercent - 100) > 0.01f;
    // The cells' edits are the record the link names.
    UndoRecordScope scope(*this, UndoField::Stroke, "Adjust Color");
    const StrokeContext stroke = strokeSettings();
    for (FavelStore* store : stores) {
        FavelList* list = getAllEditableFavels(store);
        float pivot = 0.5f;
        if (contrastChanged) {
            Histogram histogram;
            histogram.fromData(list);
            // The pivot is the mean brightness of this store's cells before processColor changes
            // them. Without a contrast change f is about 1 and the pivot cancels out below, so the
            // histogram can be skipped.
            pivot = histogram.count > 0 ? histogram.total / float(histogram.count) : 0.5f;
        }
        for (const WrapZiz& entry : list->entries) {
            const Vec4 c = processColor(Util::colorFromBytes(entry.favel->color), brightnessPercent, hueShift,
                                        saturationPercent);
            Vec4 out = c;
            // Moves each channel away from the pivot or towards it: with f 2.25 and pivot 0.4, 0.6
            // becomes 0.85. Alpha stays as processColor returned it.
            for (int i = 0; i < 3; ++i)
                out[i] = c[i] * f + pivot - f * pivot;
            setFavelColor(stroke, entry.favel, out, 1.0f);
        }
    }
    scope.finish();
    mDocument.mCombinedCelDirty = true;
    Util::redrawMainViewport("Color adjustment", true, false);
}
