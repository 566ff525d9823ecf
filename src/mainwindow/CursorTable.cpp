/*
 * Loads the mouse cursors from picture files and can also paint them into a frame's pixels. A
 * fixed table gives each id its file, hot spot and quarter turn, and setup turns it into two
 * parallel lists, cursors for Qt and pictures for drawing. Both lists are indexed by the same id,
 * so they must grow in step. Setup has to run before a cursor is asked for, since the fallback is
 * itself an element of the list.
 */
#include "mainwindow/CursorTable.h"

#include "foundation/ImageData.h"
#include "foundation/Loggin.h"

#include <QPixmap>
#include <QTransform>

namespace {

// Qt takes a hot spot of -1, -1 as the centre of the pixmap.
constexpr int kCentre = -1;

// The position in this list is the cursor's id, so an entry inserted in the middle shifts all
// later ids. Entry 1 must remain the arrow, because cursor() falls back to it.
const CursorTable::Entry kEntries[CursorTable::kCount] = {
    {"cross.png", 16, 16, false},                    // 0
    {nullptr, 0, 0, false},                          // 1: Qt's arrow
    {"cross.png", 16, 16, false},                    // 2: every tool's default
    {"cross.png", 16, 16, false},                    // 3: select, replace
    {"cross+.png", 16, 16, false},                   // 4: select, add
    {"cross-.png", 16, 16, false},                   // 5: select, subtract
    {"fill.png", 24, 20, false},                     // 6
    {"gradient_cursor.png", 4, 4, false},            // 7
    {"noise_cursor.png", 4, 4, false},               // 8
    {"colorDrop.png", 22, 22, false},                // 9
    {"colorDrop_half.png", 22, 22, false},           // 10: Shift held
    {"pan.png", kCentre, kCentre, false},            // 11
    {"move.png", 12, 12, false},                     // 12
    {"move.png", 12, 12, false},                     // 13: selection move mode
    {"move_copy.png", 12, 12, false},                // 14
    {"erase.png", 10, 18, false},                    // 15
    {"wand.png", 10, 10, false},                     // 16
    {"wand_plus.png", 10, 10, false},                // 17
    {"wand_minus.png", 10, 10, false},               // 18
    {"zoomIn.png", kCentre, kCentre, false},         // 19
    {"zoomOut.png", kCentre, kCentre, false},        // 20
    {"move.png", 12, 12, false},                     // 21: transform body
    {"Cursor_FT_Rotate.png", kCentre, kCentre, false},     // 22
    {"Cursor_FT_Scale.png", kCentre, kCentre, false},      // 23
    {"Cursor_FT_Scale_Copy.png", kCentre, kCentre, false}, // 24
    {"Cursor_FT_Scale.png", 12, 12, true},           // 25
    {"Cursor_FT_Scale_Copy.png", 12, 12, true},      // 26
    {"Cursor_FT_MoveAxis.png", 12, 12, true},        // 27
    {"Cursor_FT_CopyAxis.png", 12, 12, true},        // 28
    {"Cursor_FT_MoveAxis.png", 12, 12, false},       // 29
    {"Cursor_FT_CopyAxis.png", 12, 12, false},       // 30
    {"alt_cross.png", 16, 16, false},                // 31: the dropper's precise cursor
    {"alt_half_cross.png", 16, 16, false},           // 32
};

// One channel of `over` (weight alpha of 255) laid on `under`, rounded.
unsigned char blend(unsigned char over, unsigned char under, unsigned alpha)
{
    // The weights add up to 255, and adding 127 rounds the division: 200 over 100 at alpha 128
    // gives 38427 / 255, which is 150.
    return static_cast<unsigned char>((over * alpha + under * (255u - alpha) + 127u) / 255u);
}

} // namespace

// The id must lie between 0 and kCount - 1; unlike cursor() and picture(), this has no fallback.
const CursorTable::Entry& CursorTable::entry(int id) { return kEntries[id]; }

void CursorTable::setup(const std::string& folder)
{
    ScopedBlock block("setupCursors");
    // Both lists are emptied first, so a second call reloads them instead of appending.
    mCursors.clear();
    mPictures.clear();
    for (const Entry& e : kEntries) {
        if (!e.file) {
            mCursors.emplace_back(Qt::ArrowCursor);
            // An empty picture keeps the two lists aligned.
            mPictures.emplace_back();
            continue;
        }
        // The names are joined as they are, so folder must end with a separator.
        QPixmap pixmap(QString::fromStdString(folder + e.file));
        if (e.turned && !pixmap.isNull())
            pixmap = pixmap.transformed(QTransform().rotate(90), Qt::FastTransformation);
        // The hot spot is applied after the turn, so the table gives it in the turned picture's
        // coordinates.
        mCursors.emplace_back(pixmap, e.hotX, e.hotY);
        // This format fixes the byte order as red, green, blue, alpha, which drawToBuffer relies
        // on.
        mPictures.push_back(pixmap.toImage().convertToFormat(QImage::Format_RGBA8888));
    }
}

const QCursor& CursorTable::cursor(int id) const
{
    return id >= 0 && id < int(mCursors.size()) ? mCursors[id] : mCursors[1];
}

const QImage& CursorTable::picture(int id) const
{
    // Static, so that the returned reference stays valid after the call.
    static const QImage none;
    return id >= 0 && id < int(mPictures.size()) ? mPictures[id] : none;
}

void CursorTable::drawToBuffer(ImageData& frame, int id, QPoint at) const
{
    const QImage& image = picture(id);
    frame.clearHash();
    if (image.isNull() || !frame.hasPixels())
        return;
    // Read from the cursor, not the table, so a centred entry gives its real coordinates.
    const QPoint hot = cursor(id).hotSpot();
    // Picture row r (from the top) lands on frame row at.y + hot.y - r (from the bottom).
    for (int r = 0; r < image.height(); ++r) {
        // With at.y 50 and hot.y 16, row 0 lands on 66 and row 16 on 50. Rows outside the frame
        // are skipped.
        const int y = at.y() + hot.y() - r;
        if (y < 0 || y >= frame.height)
            continue;
        const uchar* src = image.constScanLine(r);
        for (int c = 0; c < image.width(); ++c) {
            const int x = at.x() - hot.x() + c;
            const unsigned alpha = src[c * 4 + 3];
            if (x < 0 || x >= frame.width || alpha == 0)
                continue;
            // Widened before multiplying, so the offset of a large frame does not overflow an int.
            unsigned char* dst = frame.pixels + (int64_t(y) * frame.width + x) * 4;
            for (int k = 0; k < 3; ++k)
                dst[k] = blend(src[c * 4 + k], dst[k], alpha);
            // Coverage adds up without passing 255: alpha 128 over 128 gives 128 + 64 = 192.
            dst[3] = static_cast<unsigned char>(alpha + (dst[3] * (255u - alpha) + 127u) / 255u);
        }
    }
}
