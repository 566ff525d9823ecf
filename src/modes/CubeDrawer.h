#pragma once
// The retired Cubes mode: the hexagon grid of the base with every cell drawn as an
// isometric cube, three rhombi from its centre, lit by three coloured lights. Each
// light sits where the user dragged it in the pane's preview and blends by its
// locality between a directional light (0) and a point over the canvas (1). No
// mode list holds it; it keeps its state block, XML and SVG all the same.
#include "geometry/FavelDrawer.h"

class Settings;

class CubeDrawer : public FavelDrawer {
public:
    // The hexagon of the base: its geometry has the closed form.
    CellMap cellMap() override { return closedFormOf<CubeDrawer>(CellMap::Hexagon); }
    enum Face { Top, Left, Right };
    static constexpr int kLights = 3;

    CubeDrawer();

    std::string getName() override { return "Cubes"; }
    void drawBodiesBegin(bool quality) override;
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    void drawFavelLines(TileDrawRef ref) override;
    TykShader* getShader() override;
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    void colorChanged(QMath::Vec4 color) override { setCurrentColor(color); }
    void mousePressEvent(float x, float y, bool right, bool doubleClick) override;
    void mouseReleaseEvent(float x, float y, bool right) override;
    void mouseMoveEvent(float x, float y) override;
    void drawInterfaceGL() override;
    void resetToNew() override;
    void shuffle() override;
    bool isDeprecated() override { return true; }
    std::string getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings) override;

    // The selected light's locality and colour; zero, and no change, without a valid selection.
    virtual void setCurrentLocality(float locality);
    virtual float getCurrentLocality();
    virtual void setCurrentColor(QMath::Vec4 color);
    virtual QMath::Vec4 getCurrentColor();
    virtual bool getUseColorPreview() { return mUseColorPreview; }
    virtual void setUseColorPreview(bool use) { mUseColorPreview = use; }

    // The light colour keys and the preview choice of the defaults; an absent key keeps its setting.
    void applyDefaultSettings(Settings& settings);
    // Light i's GL position over the document's canvas: a direction (w 0) at
    // locality 0, a point over the canvas (w 1) at locality 1.
    QMath::Vec4 lightPosition(int light);
    // The shade of a face of a cell of that colour at a world position: 0.2 plus each
    // light's colour times the cell colour times the cosine toward the light.
    QMath::Vec3 faceShade(Face face, QMath::Vec4 cell, QMath::Vec3 position);
    // A face's four corners around the cell centre, as the bodies and the SVG emit them.
    static const int kFaceCorners[3][4];
    static const QMath::Vec3 kFaceNormals[3];

    float mLocalities[kLights] = {};
    QMath::Vec4 mLightPositions[kLights];
    QMath::Vec4 mLightColors[kLights];
    int mCurrentLight = 0;
    bool mDraggingLight = false;
    bool mUseColorPreview = false;
};
