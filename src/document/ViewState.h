#pragma once
// The main view: the window it fills, the zoom it eases towards and the zoom table,
// mirroring, pixel overview and mouse snapping, and the geometry between window
// pixels and canvas space. The pan and the zoom shown are saved with the document,
// so they stay in its settings, which the view reads and writes. The pan is in
// canvas units; the window centre shows the view point (-pan x, -pan y). Window
// positions are in pixels with y from the bottom edge.
#include "document/DocData.h"
#include "foundation/QMath.h"

#include <optional>
#include <vector>

class ViewState {
public:
    static constexpr int kDefaultZoomLevel = 14;

    explicit ViewState(DocData& document) : mDoc(document) {}
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;

    // The window's size, rounded down to even numbers.
    void setWindowSize(int width, int height);
    int windowWidth() const { return mWindowWidth; }
    int windowHeight() const { return mWindowHeight; }
    // A fit of the canvas to the window made before the window was shown was made for
    // a size the window does not keep: it is remembered (target is the caller's kind of
    // fit) until the canvas's first frame takes it with windowShown(). A document that
    // brings its own view forgets it with keepView().
    void fitWhenShown(int target);
    void keepView() { mFitWhenShown.reset(); }
    std::optional<int> windowShown();
    bool inWindow(QMath::Vec3 p) const;

    // The zoom keys' table, from the closest zoom to the farthest; empty until set.
    void useStandardZoomLevels();
    const std::vector<float>& zoomLevels() const { return mZoomLevels; }
    // The table's default level, 25 while there is no table.
    float defaultZoom() const;

    // Screen pixels per canvas unit: shown, and the target the shown zoom eases to.
    float zoom() const { return mDoc.zoom; }
    float targetZoom() const { return mTargetZoom; }
    float zoomVelocity() const { return mZoomVelocity; }
    // Kept within the pixel factor's range and rounded above 15; false when unchanged.
    bool setTargetZoom(float zoom);
    // A script's zoom level (the factor the event log writes): cut toward zero and kept
    // within the zoom table's range, without the pixel factor or rounding.
    void setZoomLevel(float zoom);
    // The target and the shown zoom both at the default.
    void resetZoom();
    // Eases the shown zoom towards the target; returns the step's rate (0 at the target).
    float easeZoom(float dt);
    void endZoomAnimation();
    // The zoom keys' next step in or out of the table, none at its end.
    std::optional<float> zoomInStep() const;
    std::optional<float> zoomOutStep() const;
    // The target after that many wheel notches (positive away from the user zooms out).
    float wheelZoom(int steps) const;
    // Snaps a zoom near a whole multiple of the image pixel size, or of the pixels per cell.
    float snapZoomForPixels(float zoom, float tolerance, float offset) const;
    // The document's pixel scale as a zoom factor (1 for vector documents), and the
    // screen pixels of one image pixel at zoom 1.
    float pixelFactor() const;
    int pixelZoom() const;

    float panX() const { return mDoc.viewPanX; }
    float panY() const { return mDoc.viewPanY; }
    // The pan after moving by window pixels, on whole image pixels when zoomed out below them.
    QMath::Vec3 panMovedBy(float dx, float dy) const;
    // Stores the pan clamped into bounds (see scrollBounds); a NaN pan goes to their
    // middle. False when the pan stays.
    bool setPan(float x, float y, QMath::Vec4 bounds);
    // Min pan x, min pan y, max pan x, max pan y for a canvas of that top left and
    // size: the canvas widened by 40% of the window. Ends a zoom animation at once.
    QMath::Vec4 scrollBounds(QMath::Vec3 canvasTopLeft, QMath::Vec3 canvasSize);
    // The window pixels to pan by to bring a canvas point part of the way to the centre.
    QMath::Vec3 panTowards(QMath::Vec3 p, float part) const;

    bool flipH() const { return mFlipH; }
    bool flipV() const { return mFlipV; }
    bool pixelOverview() const { return mPixelOverview; }
    void setFlipH(bool on) { mFlipH = on; }
    void setFlipV(bool on) { mFlipV = on; }
    void setPixelOverview(bool on) { mPixelOverview = on; }
    // Cell-centre snapping of the mouse; on from the start.
    bool mouseSnapping() const { return mMouseSnapping; }

    // Mirroring about the view point, and in pixel overview the scale that shows
    // image pixels at their size whatever the zoom.
    QMath::Matrix viewportTransform(bool usePixelScale) const;
    // A window position, clamped into the window, as a canvas point (y downwards).
    QMath::Vec3 windowToCanvas(QMath::Vec3 window) const;
    // A canvas point (y downwards) to window pixels, without the mirroring.
    QMath::IVec2 canvasToWindow(QMath::Vec3 p) const;

private:
    // What viewportTransform(true) is made of, bit for bit.
    struct ViewportInputs {
        bool flipH = false;
        bool flipV = false;
        float panX = 0.0f;
        float panY = 0.0f;
        float scale = 1.0f;
        bool operator==(const ViewportInputs& o) const;
    };
    ViewportInputs viewportInputs(bool usePixelScale) const;
    static QMath::Matrix composeViewport(const ViewportInputs& in);
    // The inverse of viewportTransform(true), made again when its inputs change: every
    // pointer query asks for it, and it changes only with the view.
    const QMath::Matrix& windowInverse() const;

    DocData& mDoc;
    std::vector<float> mZoomLevels;
    float mTargetZoom = 25.0f;
    float mZoomVelocity = 0.0f;
    int mWindowWidth = 1000;
    int mWindowHeight = 700;
    bool mShown = false;
    std::optional<int> mFitWhenShown;
    bool mFlipH = false;
    bool mFlipV = false;
    bool mPixelOverview = false;
    bool mMouseSnapping = true;
    mutable std::optional<ViewportInputs> mInverseInputs;
    mutable QMath::Matrix mInverse;
};
