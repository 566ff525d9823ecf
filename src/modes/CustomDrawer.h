#pragma once
// The Custom mode: every cell is a copy of the user's polygon (CustomShape), laid
// out in columns and rows like the hexagons with odd rows shifted, optionally
// mirrored in odd columns or rows and turned by an angle that grows per column and
// row. The mode keeps the shape being edited, its presets (built-in and add-on
// files), the shape editor's view, and its state block.
#include "geometry/FavelDrawer.h"
#include "document/CustomShape.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CustomDrawer : public FavelDrawer {
public:
    // Corners the mode holds; outlines and line indices keep kLineSlots of them.
    static constexpr int kMaxPoints = kMaxCorners;
    // Add-on preset files above this size are not read.
    static constexpr int64_t kMaxPresetFileBytes = int64_t(1) << 20;
    // A downloaded feed adds at most this many shapes.
    static constexpr int kMaxFeedShapes = 256;

    // A 2 x 2 matrix: a corner (x, y) becomes (m0 x + m1 y, m2 x + m3 y).
    struct Transform {
        float m0 = 1, m1 = 0, m2 = 0, m3 = 1;

        QMath::Vec3 apply(QMath::Vec3 p) const { return QMath::Vec3(m0 * p.x + m1 * p.y, m2 * p.x + m3 * p.y, 0); }
        // The corner that apply takes to p (the matrices are turns and mirrors, never singular).
        QMath::Vec3 applyInverse(QMath::Vec3 p) const
        {
            const float s = 1.0f / (m0 * m3 - m1 * m2);
            return QMath::Vec3(s * (m3 * p.x - m1 * p.y), s * (m0 * p.y - m2 * p.x), 0);
        }
    };

    CustomDrawer();

    std::string getName() override { return "Custom"; }
    // Cells differ by their flips and turns, and may have more edges than outlines keep.
    bool cellsAlike() override { return false; }

    // ---- Tiling geometry (CustomDrawer.cpp)
    QMath::Vec3 calcPosForFavel(int x, int y) override;
    QMath::Vec3 getPosForFavel(int x, int y) override { return calcPosForFavel(x, y); }
    float getColumnWidth() override;
    float getRowHeight() override { return mShape.verticalSpacing; }
    float getRowOffset() override { return mShape.rowOffset; }
    int getLayoutType() override;
    int getPrimitiveType() override { return 4; }
    int numLines() override { return int(mPoints.size()); }
    int getNumPoints() override { return int(mPoints.size()); }
    float getUIZoomMultiplier() override;
    // Rebuilds the per-cell matrices from the flips and angle steps.
    void updateTransforms();
    // The matrix of cell (x, y); columns and rows off the grid wrap into it (-1 stays).
    const Transform& transformFor(int x, int y);
    QMath::Vec3 getFavelPoint(int k, int x, int y) override;
    QMath::Vec3 getTessPoint(int k, int x, int y);
    // Corner k's miter as drawn in cell (x, y).
    QMath::Vec3 getLineDirection(int k, int x, int y);
    void getFavelLine(int x, int y, int slot, QMath::Vec3& start, QMath::Vec3& end, QMath::Vec3& startOffset,
                      QMath::Vec3& endOffset, int startKind, int endKind) override;
    int getNeighborForLine(int x, int y, int slot) override;
    void recalcLines() override;
    bool pointIntersectsFavel(QMath::Vec3 p, int x, int y) override;
    QMath::IVec2 indexAtPos(QMath::Vec3 p) override;
    int getFavelIndex(QMath::Vec3 p) override;
    // (min x, min y) and (max x, max y) of the corners.
    std::pair<QMath::Vec3, QMath::Vec3> getShapeBounds() const;
    QMath::Vec3 getCanvasTopLeft() override;
    QMath::Vec3 _getCanvasSize() override;
    void drawFavelBody(TileDrawRef ref) override;
    // The plain pass (a selected cell's outline) goes one line width inside the edges.
    void drawFavelLines(TileDrawRef ref) override;
    // Cell (x, y)'s corners moved along their miters by one line width, relative to its centre.
    std::vector<QMath::Vec3> offsetOutline(int x, int y);
    bool bodiesFromCornerTable() override { return false; }
    void drawBodiesEnd(bool quality) override { FavelDrawer::drawBodiesEnd(quality); }

    // ---- Shape files (CustomDrawer_files.cpp)
    // Writes the current shape as a shape file, through a temporary file.
    Util::Result saveShape(const std::string& path);
    // The shape of an .fvc file or (a path holding ".svg") an SVG outline; fewer than
    // 3 corners when it could not be read.
    static CustomShape readShapeFile(const std::string& path);
    // "" with the outline's corners in shape, else the reason.
    static std::string importSVGShape(const std::string& path, CustomShape& shape);
    // Installs the shape of a file as one undo step; false, changing nothing, when it
    // has no usable shape (an SVG's reason is shown).
    virtual bool loadCustomShape(std::string path);
    // The same, telling the user when the file could not be loaded.
    bool loadShapeOrSay(const std::string& path);
    void loadShape(const std::string& path);
    void droppedFile(std::string path) override;

    // ---- Editing (CustomDrawer_editing.cpp)
    void syncShape();
    void addPoint(QMath::Vec3 p, int index);
    void removePoint(int index);
    void setNumPoints(int n);
    void clearPoints();
    void setSelectedPointPos(QMath::Vec3 p);
    void setShape(const CustomShape& shape, bool skipUIUpdate);
    virtual void reset();
    void mousePressEvent(float x, float y, bool right, bool doubleClick) override;
    void mouseMoveEvent(float x, float y) override;
    void mouseReleaseEvent(float x, float y, bool right) override;
    void addPointNear(QMath::Vec3 p);
    virtual void snapPoint(int index, QMath::Vec3 v, bool pull, float radius);
    void resnap();
    void zoomIn();
    void zoomOut();
    float GLViewWidth() const;
    float GLViewHeight() const { return 1.2f; }
    // The editor view's drawing position of the pane's mouse position.
    QMath::Vec3 editorMousePos();
    void drawInterfaceGL() override;

    // ---- Pictures for the pane (CustomDrawer_preview.cpp), drawn in the current context
    static constexpr int kPreviewSide = 512;
    static constexpr int kIconSide = 128;
    // The editor view into mPreviewPixels (RGBA, bottom row first, the view's width a
    // row); false, leaving them, for a view of kPreviewSide or more in either
    // direction, while the mode is not current, or when the buffer cannot be used.
    bool drawToBuffer();
    // Each preset's 3 x 3 tiling as a kIconSide square of RGBA bytes, bottom row
    // first; the current shape and corner are back afterwards. Empty when the
    // buffer cannot be used.
    std::vector<std::vector<uint8_t>> renderPresetIcons();

    // ---- Presets and state (CustomDrawer_state.cpp)
    void resetToNew() override;
    void makePresets();
    virtual void addPreset(CustomShape shape);
    // Writes preset index into the presets folder as an .fvc file named after it and
    // makes it the current shape; the preset counts as saved only when it was written.
    Util::Result savePresetToAddOns(int index);
    // Deletes preset index's file when it lies in the presets folder.
    Util::Result deletePresetFile(int index);
    void loadPreset(const std::string& name);
    void loadPreset(int index);
    void shuffle() override;
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    // The add-on presets' folder, ending in "/".
    static std::string presetsFolder();
    // The twelve built-in presets in list order.
    static std::vector<CustomShape> builtInPresets();
    // The shapes of a downloaded feed's "Shape" elements, at most kMaxFeedShapes.
    static std::vector<CustomShape> shapesOfFeed(TiXmlElement* feed);

    CustomShape mShape;
    CustomShape mSavedShape;
    // The corners being edited; all geometry reads them.
    std::vector<QMath::Vec3> mPoints;
    // The polygon cut into triangles, three corners each.
    std::vector<QMath::Vec3> mTessPoints;
    bool mIdentityTransform = true;
    // [row parity][column parity][edge]: the standard neighbour across the edge, -1 for none.
    std::array<std::array<std::array<int, kMaxPoints>, 2>, 2> mNeighborTable{};
    int mSelectedPoint = -1;
    bool mBatchEdit = false;
    bool mDragging = false;
    bool mPanning = false;
    QMath::Vec3 mEditorPan;
    float mEditorZoom = 1.0f;
    std::vector<CustomShape> mPresets;
    QMath::Vec4 mTileColors[9];
    std::vector<uint8_t> mPreviewPixels;

protected:
    QMath::Vec3 cornerMiter(int x, int y, int slot, int end) override;

private:
    // Entry k (wrapping) of a corner list as cell (x, y) draws it.
    QMath::Vec3 cornerInCell(const std::vector<QMath::Vec3>& corners, int k, int x, int y);
    // World point p (y up) inside the shape of cell (x, y), wherever the cell lies.
    bool shapeContains(QMath::Vec3 p, int x, int y);
    void rebuildNeighborTable();
    // A finished edit: the document needs saving and one undo step is recorded (live: a step still moving).
    void recordEdit(bool live);
    void refreshPane();
    // Draws into the current context's work framebuffer at width x height and reads
    // the pixels into out; false when the buffer cannot be bound at that size.
    bool renderToBytes(int width, int height, const std::function<void()>& draw, uint8_t* out);
    void drawPresetIcon(const CustomShape& preset);

    std::vector<Transform> mFavelTransforms;
    int mTransformStride = 0;
    bool mConstructed = false;
};
