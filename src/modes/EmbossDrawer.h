#pragma once
// The retired Bevel mode: the hexagon grid of the base with every cell drawn as a
// bevelled tile, a flat inner hexagon ringed by six sloping faces, each shaded by
// one directional light (diffuse plus a coloured highlight) in its vertex colours.
// Four extra texture mappings bend a cell's texture over the bevel. No mode list
// holds it; it keeps its state block, XML and SVG all the same.
#include "geometry/FavelDrawer.h"

#include <vector>

class Settings;

class EmbossDrawer : public FavelDrawer {
public:
    // The hexagon of the base: its geometry has the closed form.
    CellMap cellMap() override { return closedFormOf<EmbossDrawer>(CellMap::Hexagon); }
    // The texture mappings the mode adds, as tile modes.
    enum : int { WrappedLocal = 129, WrappedGlobal = 130, RefractedLocal = 131, RefractedGlobal = 132 };

    // How a cell's texture lies over the bevel: scales of the hexagon's texture points
    // at the faces' outer and inner edges (refracted: innerRefracted) and on the top face,
    // strips per face, and whether the points are canvas positions.
    struct TextureLayout {
        float outer = 1.0f;
        float inner = 1.0f;
        float innerRefracted = 1.0f;
        float top = 1.0f;
        int strips = 1;
        bool refracted = false;
        bool global = false;
    };
    // One vertex of a cell's quads: position and texture point relative to its centre.
    struct BodyVertex {
        QMath::Vec3 position;
        QMath::Vec3 texturePoint;
        QMath::Vec4 color;
    };

    EmbossDrawer();

    std::string getName() override { return "Bevel"; }
    void drawBodiesBegin(bool quality) override;
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    void colorChanged(QMath::Vec4 color) override;
    std::vector<std::string> getExtraMappingModes() override;
    void shuffle() override;
    bool isDeprecated() override { return true; }
    std::string getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings) override;

    virtual QMath::Vec4 getLightColor() { return mLightColor; }
    virtual QMath::Vec4 getLightVector() { return mLightVector; }
    virtual void setLightColor(QMath::Vec4 color);
    // The vector is derived from the angles again: the light follows them.
    virtual void setLightVector(QMath::Vec4 vector);
    // Held to 0..1, so that the inner hexagon never turns inside out.
    virtual void setAmount(float amount);
    virtual void setTheta(float degrees);
    virtual void setPhi(float degrees);
    virtual float getAmount() { return mAmount; }
    virtual float getTheta() { return mTheta; }
    virtual float getPhi() { return mPhi; }

    // The light and amount keys of the defaults; an absent or non-finite value keeps its setting.
    void applyDefaultSettings(Settings& settings);
    // The light vector, the faces' shades and the inner hexagon from the settings.
    void recalcHighlights();

    // The texture layout of a cell whose texture has tile mode (-1: no loaded texture) at a zoom.
    TextureLayout textureLayout(int tileMode, float zoom) const;
    // A cell's quads (four vertices each): for each face its strips, then its part of
    // the top face; alphaAsSize draws the cell opaque, scaled by its alpha.
    std::vector<BodyVertex> cellQuads(const uint8_t rgba[4], const TextureLayout& layout, bool alphaAsSize) const;
    // Face k's colour (6: the top face) for a cell colour.
    QMath::Vec4 faceColor(int face, QMath::Vec4 cell) const;

    const QMath::Vec4& highlight(int face) const { return mHighlights[face]; }
    const QMath::Vec3& innerPoint(int corner) const { return mInnerPoints[corner]; }

private:
    float mAmount = 0.0f;
    float mTheta = 0.0f;
    float mPhi = 0.0f;
    QMath::Vec4 mLightVector;
    QMath::Vec4 mLightColor;
    // r, g, b: the highlight; w: the diffuse factor. 0..5 the faces, 6 the top.
    QMath::Vec4 mHighlights[7];
    QMath::Vec3 mInnerPoints[6];
};
