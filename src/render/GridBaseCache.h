#pragma once
// The window's picture up to the grid (the workspace, the background, the presented
// document picture and the grid lines), kept in a framebuffer of the window's size
// while nothing it was drawn from changes: a frame that only moves the overlays over
// it then copies it instead of drawing every cell's lines again. It is drawn into its
// own framebuffer, never read back from the window, whose pixels are undefined where
// the window is not exposed; and it is copied back pixel for pixel (no texture
// lookup), so that it gives the very pixels that drawing them again would. After a
// redraw limited to a region only that region of it is stale: drawing it again
// there, scissored, gives the pixels that drawing it whole would.
#include "render/RedrawRegion.h"

#include <optional>
#include <vector>

class TykFBO;

class GridBaseCache {
public:
    // Everything the picture is drawn from, as numbers; a NaN never matches.
    using Key = std::vector<double>;

    // Whether the whole kept picture was drawn from key.
    bool holds(const Key& key) const { return mValid && key == mKey && !mStale; }
    // Where the kept picture drawn from key is stale, when only a box of it is.
    std::optional<PixelBox> staleInside(const Key& key) const;
    void keep(Key key);
    // After a new document picture.
    void forget() { mValid = false; }
    // After a new document picture that differs from the last only inside box
    // (pixels of the window): the rest of the kept picture stays.
    void forgetInside(const PixelBox& box);
    // Copies the width x height picture of base onto the target framebuffer (the
    // window's, or one a test binds), which it leaves bound, with the viewport and
    // colour that drawing the picture leaves.
    static void present(TykFBO& base, unsigned int target, int width, int height);

    // Off: every frame draws the grid again (tests compare the two).
    bool enabled = true;

private:
    Key mKey;
    bool mValid = false;
    std::optional<PixelBox> mStale;
};
