#pragma once
// The size of a copied selection's picture: the selection's box at the copy zoom,
// shrunk together with the zoom until its longer side fits, each side then rounded
// up to an even number.
struct ClipboardPicture {
    static constexpr int kMaxSide = 2048;

    int width = 0;
    int height = 0;
    float zoom = 0.0f;

    // A box of boxWidth by boxHeight canvas units at zoom pixels per unit; all
    // zero for a zoom that is not positive or a size that is not finite.
    static ClipboardPicture fit(float boxWidth, float boxHeight, float zoom);
};
