#pragma once
// The "Brush" page: edits the current pixel brush prototype of the application (tip
// shape and texture, mode, spacing and rotation with their jitter, hardness,
// roundness, scatter, size jitter, direction, blending, pen pressure, the paint
// effect and its parameters), keeps the tip texture grid, and owns the presets menu
// that the brush bar shows too, with saving, managing, exporting and importing
// presets. It keeps no brush of its own. The texture grid and drops are in
// BrushEditorWidget_textures.cpp, the presets in BrushEditorWidget_presets.cpp.
#include "foundation/ImageData.h"
#include "panels/FFGItem.h"

#include <QPixmap>
#include <QProxyStyle>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FavelApp;
class QMenu;
class Ui_BrushEditorWidget;
class Ui_BrushToolWidget;

// The presets menu's style: its icons, the presets' previews, are 240 pixels large.
class BrushPresetMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

class BrushEditorWidget : public FFGItem {
    Q_OBJECT
public:
    // What the page asks of its window.
    struct Window {
        // True once a pen tablet has been seen.
        std::function<bool()> hasTablet;
        // Gives the keyboard back to the canvas and activates the window.
        std::function<void()> focusOnFavels;
    };

    BrushEditorWidget(QWidget* parent, FavelApp& app, Window window);
    ~BrushEditorWidget() override;

    Ui_BrushEditorWidget& form() { return *mForm; }
    QMenu* presetsMenu() const { return mPresetsMenu; }
    QMenu* actionMenu() const { return mActionMenu; }
    QMenu* textureMenu() const { return mTextureMenu; }
    const std::vector<std::string>& texturePaths() const { return mTexturePaths; }

    void updateUI() override;
    void finishInit() override;

    // The bar's form gets the presets menu; the bar's pen pressure menu serves here too.
    void setTopUI(Ui_BrushToolWidget* form);
    void setPressureMenu(QMenu* menu);

    void reloadPresetsMenu();
    void loadBrushTexturePresets();
    // A tip image the user picks, copied into the tip folder; its path, or "".
    std::string loadCustomBrushTexture();
    void setBrushTexture(std::string path);
    void deleteBrushTexture(std::string path);
    void browseCustomBrushes();
    void resetToPreset();
    void updatePreviewIcon();
    void updateShader();
    void updateSize();

    // Every preset's preview was there when the presets menu was last built.
    static inline bool __addedBrushPresetIcons = false;

public slots:
    void showActionMenu(const QPoint& point) override;
    void menuAction(QAction* action) override;
    void changeValue(const int& value) override;
    void changeValue(const double& value) override;
    void hitButton() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void connectControls();
    void buildMenus();
    void fillPaintEffects();
    // The texture grid's pick (a new tip, the folder, or a tip of the grid), the combo
    // shown blank again; the grid entry picked.
    int chooseFromGrid();
    // The controls into the prototype; a pick of the Circle or Square entry sets the shape.
    void updatePrototype(QObject* from, int pick);
    void showSettings();
    void showTipPreview(bool enabled);
    // Brings every preset's preview up to date; true when all of them have one.
    bool renderPresetPreviews();
    void runTextureMenu(const std::string& path, bool userTexture);
    void textureFromClipboard();
    void presetChosen(QAction* action);
    void savePreset();
    void managePresets();
    void exportBrush();
    void importBrushFile();
    // The number of texture entries of the grid, before "Add Custom" and "Browse Add-Ons".
    int textureCount() const { return int(mTexturePaths.size()); }

    FavelApp& mApp;
    Window mWindow;
    std::unique_ptr<Ui_BrushEditorWidget> mForm;
    Ui_BrushToolWidget* mTopUI = nullptr;
    QMenu* mPresetsMenu = nullptr;
    QMenu* mActionMenu = nullptr;
    QMenu* mTextureMenu = nullptr;
    BrushPresetMenuStyle* mPresetMenuStyle = nullptr;
    bool mUpdating = false;
    std::vector<std::string> mTexturePaths;
    // What was last shown: the tip image's key, the user preset count, the preview's
    // key and the brush the parameter area shows.
    unsigned mLastBrushTexHash = 0;
    int mLastUserBrushCount = -1;
    unsigned mLastBrushHash = 0;
    unsigned mLastShaderHash = 0;
};
