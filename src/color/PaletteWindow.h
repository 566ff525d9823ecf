#pragma once
// The "Palette" page: the document palette as a grid of swatches, with the palette
// commands (presets, saving and deleting user presets, clearing, importing and
// exporting, a palette from the document's picture, Auto-Fill, RGB or HSV gradients).
#include "foundation/ImageData.h"
#include "panels/FFGItem.h"
#include "ui_PaletteWindow.h"

#include <QProxyStyle>
#include <QStyledItemDelegate>

#include <memory>
#include <string>
#include <vector>

class ColorPickerHost;
class QMenu;

// File-dialog filters of palette imports and exports.
extern const char* const __paletteFileFormats;
extern const char* const __paletteExportFormats;

class PaletteWindow;

// Paints every swatch cell: the entry opaque, the selection frame, the hover plus.
class PaletteDelegate : public QStyledItemDelegate {
public:
    explicit PaletteDelegate(PaletteWindow* window) : mWindow(window) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    PaletteWindow* mWindow;
};

// Menus of presets draw their action icons at 96 pixels.
class PaletteMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

class PaletteWindow : public FFGItem {
    Q_OBJECT
public:
    PaletteWindow(QWidget* parent, ColorPickerHost& pickers);
    ~PaletteWindow() override;

    void populatePresetMenu();
    void updateUI() override;
    void selectCurrentFavelsColor();
    void finishInit() override;
    // The image-to-palette dialog on the picture; true when the user accepted.
    virtual bool importPaletteFromImage(ImageData image);
    // "Populate from Document": the palette of the current frame's picture.
    void populateFromDocument();
    PaletteTable* table() const { return mUi->mPaletteTable; }

    std::unique_ptr<Ui_PaletteWindow> mUi;
    bool mReady = false;
    QMenu* mOptionsMenu = nullptr;
    QAction* mShowBackgroundAction = nullptr;
    QAction* mHSVGradientsAction = nullptr;
    QMenu* mPresetMenu = nullptr;
    std::vector<std::string> mPresetPaths;
    std::vector<std::string> mUserPresetPaths;

public slots:
    void checkbox(int state);
    void buttonHit();
    void menuAction(QAction* action) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    void buildOptionsMenu();
    void removeCurrentSwatch();
    void importPaletteFile();
    void exportPaletteFile();
    void savePreset();
    void managePresets();
    void loadPreset(QAction* action);
    // An action for the preset file when it loads, its path appended to paths.
    void addPresetAction(QMenu* menu, const std::string& path, const char* objectName,
                         std::vector<std::string>& paths);
};
