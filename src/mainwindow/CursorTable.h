#pragma once
// The canvas's cursors by id: tools answer a small number and the window shows the
// cursor that this table makes of it. It also paints a cursor into a captured frame.
#include <QCursor>
#include <QImage>
#include <QPoint>

#include <string>
#include <vector>

class ImageData;

class CursorTable {
public:
    static constexpr int kCount = 33;

    // One id's picture: file under the cursors folder (null: Qt's arrow), hot spot
    // (negative: the picture's centre), and whether the picture is turned 90 degrees.
    struct Entry {
        const char* file;
        int hotX, hotY;
        bool turned;
    };
    static const Entry& entry(int id);

    // Builds the 33 cursors from the pictures under `folder` (ending in a slash); a
    // missing picture gives an empty cursor, which the toolkit replaces by its own.
    void setup(const std::string& folder = "./Resources/ui/cursors/");
    // The cursor of an id; the arrow for an id outside the table.
    const QCursor& cursor(int id) const;
    // The picture of an id as the cursor shows it, or a null image.
    const QImage& picture(int id) const;
    // Blends the id's picture over a frame whose rows run bottom-up (bytes R, G, B, A)
    // so that its hot spot lands on `at` (x, and y from the bottom); what falls off the
    // frame is clipped. The frame's hash is cleared.
    void drawToBuffer(ImageData& frame, int id, QPoint at) const;

private:
    std::vector<QCursor> mCursors;
    // As RGBA8888, not premultiplied, turned where the table says.
    std::vector<QImage> mPictures;
};
