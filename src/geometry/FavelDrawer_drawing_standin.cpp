// The drawing passes, scene drawing and selection geometry of the display mode.
#include "geometry/FavelDrawer.h"

#include "document/Favels.h"

namespace {

FavelDrawer::TileDrawRef refFor(Favel* favel, bool quality, bool overrideLines, bool enabled)
{
    FavelDrawer::TileDrawRef ref;
    ref.x = favel->x;
    ref.y = favel->y;
    ref.favel = favel;
    ref.overrideLines = overrideLines;
    ref.enabled = enabled;
    ref.qualityLines = quality;
    return ref;
}

} // namespace

void FavelDrawer::drawFavelBody(Favel* favel, bool quality, bool overrideLines, bool enabled)
{
    if (favel)
        drawFavelBody(refFor(favel, quality, overrideLines, enabled));
}

void FavelDrawer::drawFavelLines(Favel* favel, bool wide, bool plain, bool jitter)
{
    if (favel)
        drawFavelLines(refFor(favel, wide, plain, jitter));
}

void FavelDrawer::drawFavelGlow(Favel* favel, bool quality)
{
    if (favel)
        drawFavelGlow(refFor(favel, quality, false, true));
}

// STAND-IN: for the cell body, grid-line and glow passes; they draw nothing yet.
void FavelDrawer::drawBodiesBegin(bool) {}
void FavelDrawer::drawFavelBody(TileDrawRef) {}
void FavelDrawer::drawBodiesEnd(bool) {}
void FavelDrawer::drawLinesBegin(bool, float width)
{
    mLineWidth = width;
}
void FavelDrawer::drawFavelLines(TileDrawRef) {}
void FavelDrawer::drawLinesEnd(bool) {}
void FavelDrawer::drawGlowBegin(bool, bool) {}
void FavelDrawer::drawFavelGlow(TileDrawRef) {}
void FavelDrawer::drawGlowEnd(bool) {}
void FavelDrawer::drawBodies() {}
TykShader* FavelDrawer::getShader()
{
    return nullptr;
}
void FavelDrawer::prepShader(int) {}
void FavelDrawer::drawFavelsAsTexture() {}
bool FavelDrawer::canDrawFavelsAsTexture(RenderData)
{
    return false;
}
void FavelDrawer::drawLines(bool, bool) {}
void FavelDrawer::setupBlendMode(bool) {}
void FavelDrawer::setupView(RenderData const&) {}
void FavelDrawer::drawGlow(int, int, float, float, float, bool, int, bool) {}
void FavelDrawer::drawCustomLines(OutlineMap*, bool, bool) {}
void FavelDrawer::drawCustomLine(int, int, int, Outline, QMath::Vec3 const&) {}
void FavelDrawer::drawSquareGrid() {}
void FavelDrawer::quadat(QMath::Vec3, QMath::Vec4, unsigned char) {}
void FavelDrawer::drawOnTopTextures() {}

// STAND-IN: for scene drawing and the visible-cell lists; the scene draws nothing yet
// and the drawable area is the canvas rectangle.
bool FavelDrawer::drawScene(RenderData rd)
{
    mRenderData = rd;
    mSceneDrewSomething = false;
    return false;
}
QMath::Vec4 FavelDrawer::getDrawableArea(RenderData, bool, bool)
{
    const DocData& doc = FavelApp::instance().getDocData();
    return QMath::Vec4(float(doc.x0), float(doc.y0), float(doc.x1), float(doc.y1));
}
void FavelDrawer::updateDrawableFavels(RenderData, bool)
{
    mVisibleTiles.count = 0;
    mMoveBufferTiles.count = 0;
}
std::vector<FavelDrawer::TileDrawRef> FavelDrawer::getWrappedFavels(bool)
{
    return {};
}
void FavelDrawer::drawCanvasMask(RenderData) {}

// STAND-IN: for selection geometry; selections keep their cells and get no outline yet.
QMath::Vec4 FavelDrawer::modColorToSelected(QMath::Vec4 color)
{
    return color;
}
void FavelDrawer::drawSelectionOutline() {}
void FavelDrawer::calcSelectionOutline()
{
    mSelectionOutline.clear();
}
void FavelDrawer::contractSelection() {}
void FavelDrawer::expandSelection() {}
void FavelDrawer::selectBorder(int, bool) {}
void FavelDrawer::flipSelection(bool, bool) {}
void FavelDrawer::adjustBoundsForFlipping(int&, int&, int&, int&) {}

// STAND-IN: for the SVG export of cells and outlines; it writes nothing yet.
bool FavelDrawer::saveSVG(RenderData, ExportSettings)
{
    return false;
}
std::string FavelDrawer::getFavelBodySVG(Favel*, RenderData, ExportSettings)
{
    return std::string();
}
std::string FavelDrawer::getOutlineSVG(OutlineGeometry, RenderData, ExportSettings)
{
    return std::string();
}
