// The document conversion: the whole drawing scaled, rotated about the canvas
// centre and moved into another display mode's grid as one undo step: the
// canvas size, layer pivots and transform keys, pixel scales, the focus frame,
// the view, global cell textures and every cell cel, the last through the cell
// resampler.
#include "document/Favels.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/AffineMatrix.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"

#include <algorithm>
#include <cmath>

namespace {

using QMath::Matrix;
using QMath::scaling;
using QMath::translation;
using QMath::Vec3;

// Scale first, then the rotation about the canvas centre (w / 2, -h / 2), then the offset.
Matrix conversionMatrix(Vec3 offset, Vec3 scale, float angle, float w, float h)
{
    return translation(offset) * translation(Vec3(w / 2, -h / 2, 0)) * Matrix(angle, Vec3(0, 0, 1)) *
           translation(Vec3(-w / 2, h / 2, 0)) * scaling(scale.x, scale.y);
}

// Why the conversion cannot run; empty when it can.
std::string refusalFor(FavelApp& app, QMath::IVec2 newSize, Vec3 scale, const Matrix& m)
{
    const DocData& doc = app.getDocData();
    const int roomX = FavelApp::FAVEL_WIDTH - std::max(doc.x0, 0), roomY = FavelApp::FAVEL_HEIGHT - std::max(doc.y0, 0);
    if (newSize.x > roomX || newSize.y > roomY)
        return Util::stringWithFormat("Cannot convert this drawing.  The required canvas size (%i x %i) is "
                                      "bigger than the maximum "
                                      "canvas size of %i x%i.  You can increase the maximum size in "
                                      "Preferences->Advanced.",
                                      newSize.x, newSize.y, roomX, roomY);
    if (newSize.x < DocData::kMinCanvasCells || newSize.y < DocData::kMinCanvasCells)
        return Util::stringWithFormat("Cannot convert this drawing.  The required "
                                      "canvas size (%i x %i) is below the smallest "
                                      "canvas size of %i x %i.",
                                      newSize.x, newSize.y, DocData::kMinCanvasCells, DocData::kMinCanvasCells);
    const bool finite = std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
    if (!finite || std::fabs(m.determ()) < 0.00001f)
        return Util::stringWithFormat("Cannot convert this drawing.  The scale (%g x %g) must not be zero, "
                                      "and the scale, offset "
                                      "and angle must be numbers.",
                                      double(scale.x), double(scale.y));
    return "";
}

// Pixel scales, pivots and transform keys of every layer, the root first.
void convertLayers(FavelApp& app, const Matrix& m, float f)
{
    for (int i = -1; i < app.getLayerCount(); ++i) {
        Layer* layer = app.getLayer(i);
        if (!layer)
            continue;
        Layer::StaticProps props = layer->mStatic;
        if (props.pixelLayer == 1) {
            props.pixelsPerCell /= f;
            app.setStaticLayerProperties(i, props, true);
        }
        if (!layer->hasTransform())
            continue;
        props.pivot = m.xformPt(props.pivot);
        app.setStaticLayerProperties(i, props, true);
        for (int k = 0; k < app.getNumAnimationFrames(); ++k) {
            Layer::DynamicProps keyed = layer->dynamicData(k, true);
            if (!keyed.transformKey)
                continue;
            const Vec3 moved = m.xformPt(Vec3(keyed.x, keyed.y, 0));
            keyed.x = moved.x;
            keyed.y = moved.y;
            app.setFrame(k);
            app.setDynamicLayerProperty(Layer::DynamicProps::TransformGroup, i, k, keyed, true);
        }
    }
}

// The focus frame and the pixel resolution, as one settings record.
void convertDocumentSettings(FavelApp& app, const Matrix& m, float f)
{
    DocData& doc = app.getDocData();
    doc.pixelsPerCell = int8_t(std::clamp(int(float(doc.pixelsPerCell) / f), 1, 127));
    const DocData::FocusFrame focus = doc.focusFrame;
    if (focus.x0 != focus.x1 && focus.y0 != focus.y1) {
        const Vec3 a = m.xformPt(Vec3(focus.x0, focus.y0, 0)), b = m.xformPt(Vec3(focus.x1, focus.y1, 0));
        app.setFocusFrame(QMath::Vec4(a.x, a.y, b.x, b.y));
    }
    app.createDocDataUndoState(false, false);
}

// Every cell cel in table order, each in a record of its own; an instance shows
// its target, which is converted once as a cel of its own.
// Each record stays open until the next cel's opens it, or the conversion's next record.
void convertCels(FavelApp& app, const Matrix& m, FavelDrawer* from, FavelDrawer* to)
{
    for (int i = 0; i < app.getCelCount(); ++i) {
        Cel* cel = app.getCelAtIndex(i);
        app.setCel(cel->mProperties.layer, cel->mProperties.firstFrame);
        UndoRecordScope(app, UndoField::Stroke, "Visual convert layer").release();
        if (cel->mType == Cel::InstanceCel || !cel->favels())
            continue;
        FavelDrawer::visualConvert(cel, m, from, to);
        cel->dirtyCache();
    }
}

// Textures mapped over the whole canvas keep their size on the cells.
void convertTextures(FavelApp& app, float f)
{
    Texturer& textures = app.getTexturer();
    const int current = textures.getCurrentIndex();
    for (Texturer::Favture& slot : textures.favtures) {
        if (slot.mappingMode == Texturer::TILE_GLOBAL)
            slot.scale *= f;
    }
    textures.calcXforms();
    textures.setCurrentIndex(current);
    app.createTextureUndoState();
}

} // namespace

Util::Result FavelApp::convertShape(FavelDrawer* from, FavelDrawer* to, QMath::IVec2 newSize, QMath::Vec3 offset,
                                    QMath::Vec3 scale, float angle)
{
    from = from ? from : getCurrentDrawer();
    to = to ? to : getCurrentDrawer();
    if (!from || !to)
        return Util::Refusal{"There is no display mode to convert with."};
    const QMath::Vec4 area = getCanvasArea();
    const Matrix m = conversionMatrix(offset, scale, angle, area.z, area.w);
    if (const std::string refusal = refusalFor(*this, newSize, scale, m); !refusal.empty()) {
        Util::showAlert(refusal);
        return Util::Refusal{refusal};
    }

    const bool wasBlocked = isBlocked();
    setBlocked(true);
    {
        UndoLinker group(*this, "Shape Conversion", false);
        // Widths and resolutions follow the change of area; a mirror changes none.
        const float f = std::sqrt(std::fabs(scale.x * scale.y));
        const int frame = getCurrentFrame();
        convertLayers(*this, m, f);
        setFrame(frame);
        selectNone(false);
        setCanvasSize(newSize.x, newSize.y);
        convertDocumentSettings(*this, m, f);
        convertCels(*this, m, from, to);
        setLightupGrid();
        setTargetZoom(getDocData().zoom / f);
        convertTextures(*this, f);
        setPan(getDocData().viewPanX * scale.x, getDocData().viewPanY * scale.y);
        setBlocked(wasBlocked);
        setCurrentDrawer(to->getName());
        if (!undoSuspended() && getUndoIndex() > 0)
            getUndoState(getUndoIndex() - 1)->name = "Convert Shape";
        postCelUpdate();
    }
    return {};
}
