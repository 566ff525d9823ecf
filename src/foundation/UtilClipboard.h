#pragma once
// Copy and paste through the desktop clipboard, on the GUI thread. The program's
// own selections travel under their own MIME types, together with a PNG picture of
// them for other applications; pasting takes the program's data first, then any
// image. Anything may be on the clipboard: what comes back is checked first.
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"

namespace Util {

// A serialised cell selection, as the cell move buffer writes it (starts "fv").
extern const char* const kCellsMimeType;
// A serialised pixel selection, as the pixel move buffer writes it (starts "px").
extern const char* const kPixelsMimeType;
extern const char* const kImageMimeType;
// The name of what the clipboard gives when it offers pictures that can't be pasted.
extern const char* const kRefusedPicture;

// Puts a serialised selection on the clipboard, typed by its first two bytes, and
// with it the picture when that has pixels. False (the clipboard untouched) when
// there are no bytes.
bool copyToClipboard(const unsigned char* data, int size, ImageData picture);
// Puts an image on the clipboard: RGBA pixels with the bottom row first, as read
// back from the graphics card; the clipboard gets it upright.
bool copyToClipboard(const unsigned char* rgba, int width, int height);

// What the clipboard holds, by its name: "FAVELS" or "PIXELS" with the selection's
// bytes as they were put; "IMAGE_RAW <width> <height>" with width x height x 4
// bytes B, G, R, A per pixel, rows from the top; an invalid buffer named
// kRefusedPicture when it offers a picture that can't be pasted, which the user was
// told about; or an invalid buffer with no name when nothing usable is there.
BinaryData getGenericDataFromClipboard();
// The clipboard's image, rows from the top; without pixels when there is none.
ImageData getImageFromClipboard();

} // namespace Util
