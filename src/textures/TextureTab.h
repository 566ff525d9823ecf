#pragma once
// The Texture panel: texturing on or off for the document, a thumbnail grid of the
// texture slots, the current slot's settings, a live preview that pans with the
// mouse, a library of ready-made textures, and the commands that add, replace, crop,
// flip, split, reload, export and delete textures. It keeps no texture data of its
// own: every control reads and writes the current slot of the application's store.
#include "panels/FFGItem.h"
#include "textures/Texturer.h"

#include <QPointer>
#include <QTableWidgetItem>

#include <memory>
#include <string>
#include <vector>

class QGLWidget;
class QMenu;
class TykFBO;
class Ui_TextureWidget;

// A grid cell of the thumbnail table: the slot it shows.
class TextureWidgetItem : public QTableWidgetItem {
public:
    TextureWidgetItem() : QTableWidgetItem(0) {}
    int mIndex = -1;
};

// The menu titles of the slot's mode submenus.
const char* blendingModeText();
const char* samplingModeText();
const char* wrapModeText();

class TextureTab : public FFGItem {
    Q_OBJECT
public:
    // Where the library's images and their cached thumbnails are.
    struct LibraryFolders {
        std::string builtIn;    // listed without its subfolders
        std::string addOns;     // listed with its subfolders, entries marked "+"
        std::string thumbnails; // created when missing
        static LibraryFolders standard();
    };

    explicit TextureTab(QWidget* parent);
    ~TextureTab() override;

    // The context the preview renders in: the canvas's. Without one the main window's
    // canvas is used, and without that the preview keeps its last image.
    void setCanvas(QGLWidget* canvas);

    void updateUI() override;
    void updateTextures();
    // Rebuilds the thumbnail and tooltip of one slot; nothing for an index outside the list.
    void updatePreview(int ID);
    // The grid's shape, clamped (columns 1..12, visible rows 1..100) and kept in the preferences.
    void setupPreviewTable(unsigned cols, unsigned maxVisibleRows);
    void adjustSize();
    // The library is read, and its thumbnails made, when the panel is first shown.
    void loadLibrary() { loadLibrary(LibraryFolders::standard()); }
    void loadLibrary(const LibraryFolders& folders);
    void repopulateMappingBox();
    void setupBlendMenu();
    void setupActionMenu();
    // Asks for an image file; replaces the current slot's image (toSelected) or adds a slot.
    void loadTexture(bool toSelected);

    void fileWasLoaded() override { updateTextures(); }
    void finishInit() override;
    void activated() override;
    float steppedUpdate(float dt) override;

    // The drag (dx, dy) in preview pixels turned into the slot's pan, in the texture's
    // rotated frame, 1/100 of a pan unit per pixel at scale 1.
    static void panSlot(Texturer::Favture& slot, int dx, int dy);
    // The thumbnail edge in pixels for a grid of that many columns.
    static int thumbSizeForColumns(int columns);

    Ui_TextureWidget* mUi;
    std::vector<std::string> mLibraryPaths;
    bool mLibraryLoaded = false;
    unsigned mPreviewTexture = kNoPreviewTexture;
    bool mNeedsRefresh = true;
    bool mUpdating = false;
    bool mDragging = false;
    int mLastMouse[2] = {0, 0};
    int mColumns = 4;
    int mMaxVisibleRows = 3;
    int mThumbSize = 48;
    int mPadding = 6;
    int mPreviewedIndex = -1;
    QMenu* mActionMenu = nullptr;
    QMenu* mBlendMenu = nullptr;
    QMenu* mMappingMenu = nullptr;
    QMenu* mBlendSubmenu = nullptr;
    QMenu* mSamplingSubmenu = nullptr;
    QMenu* mWrapSubmenu = nullptr;

    static constexpr unsigned kNoPreviewTexture = 12345;

public slots:
    void checkBoxHit();
    void hitButton() override;
    void changeValue(const int& value) override;
    void changeValue(const double& value) override;
    void selectionChanged();
    void showActionMenu(const QPoint& pos) override;
    void menuAction();
    void menuActionBlendMode();
    void menuActionSamplingMode();
    void menuActionWrapMode();
    void menuActionMappingMode();
    void addUndoState() override;
    void paintToBuffer();
    void fixPosition();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Texturer& store() const;
    Texturer::Favture& current() const;
    void chooseLibraryEntry();
    void exportCurrent();
    // False when the user cancelled the split.
    bool splitCurrent();
    void cropCurrent();
    // False, after telling the user, when the store has no room for another slot.
    bool roomForAnotherSlot() const;
    // The rendering steps of the preview, in the canvas context with the buffer bound.
    void uploadPreviewTexture(const Texturer::Favture& slot);
    void drawPreview(int width, int height);
    void showReadBack(int width, int height);
    // The canvas, kept once found, so that a canvas closed first is never made current.
    QGLWidget* canvas();

    QPointer<QGLWidget> mCanvas;
    // The preview's own target and read-back, both of the label's size.
    std::unique_ptr<TykFBO> mPreviewBuffer;
    std::vector<unsigned char> mReadBuffer;
};
