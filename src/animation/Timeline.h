#pragma once
// The timeline dock: the layer tree beside, in the timeline view, the frames of the
// animation (playhead strip, frame numbers, cel table, frame thumbnails and the
// playback bar). It docks in the area of its view or floats, and collapses to its
// header row.
#include "animation/PlaybackClock.h"
#include "animation/ScrollbarLocker.h"
#include "animation/TimelineKeys.h"
#include "document/PreviewIcon.h"
#include "foundation/QMath.h"
#include "layers/LayerTreeTimeline.h"
#include "panels/DropTableOwner.h"
#include "panels/TykDockable.h"

#include <QIcon>
#include <QImage>
#include <QSize>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QListWidgetItem;
class QMenu;
class QModelIndex;
class QTableWidget;
class QTableWidgetItem;
class Ui_Timeline;
class FloaterStyle;
class ZwLayerTree;
class ShaderProperties;
class LayerRow;
struct Locator;

class Timeline : public TykDockable, public LayerTreeTimeline, public TimelineKeyTarget, public DropTableOwner {
    Q_OBJECT
public:
    static constexpr int kCelIcons = 4096;
    static constexpr int kFrameIcons = 2048;

    Timeline(PanelHost& host, QWidget* parent);
    ~Timeline() override;

    Ui_Timeline& form() const { return *mUI; }
    // How many of the constructor's signal connections Qt accepted.
    int connectionsMade() const { return mConnectionsMade; }
    QMenu* celMenu() const { return mCelMenu; }
    QMenu* layerMenu() const { return mLayerMenu; }
    QMenu* frameMenu() const { return mFrameMenu; }
    QMenu* keysMenu() const { return mKeysMenu; }
    QMenu* tweenMenu() const { return mTweenMenu; }

    // Playback on the canvas (Timeline_playback.cpp). Toggles; applyFrame makes the
    // frame shown at the stop current.
    void playPause(bool applyFrame);
    bool isPlaying() const { return mPlayback.playing(); }
    const PlaybackClock& playback() const { return mPlayback; }
    PlaybackClock::Rate playbackRate() const;
    // Shows the playback position, or exported frame at unless -1, on the canvas.
    void updateFramePreview(float at);
    // While the playhead strip is scrubbed the overlays follow the playback frame.
    bool isScrubbing() const;
    // The frame under the scrub drag, else the document's playback frame.
    float getScrubberFloatFrame() const;
    // Runs the animation settings dialog over the panel.
    void showAnimationSettings();
    // Sub-loops from the cel table's selection (TimelineLooplets.cpp). Create Sub-Loop
    // and its bouncing form remove the current layer's loop that holds the current
    // frame, else loop the selected cels.
    bool celSelectionIsLoopable() const;
    bool celSelectionIsDeLoopable() const;
    void createLooplet(bool bounce);
    void updateIconForFrame(int) {}
    // Polls every frame's and cel's thumbnail; refreshes when one changed. True then.
    bool pollThumbnails();
    // The tick's step: playback and the thumbnail poll.
    using TykDockable::update;
    void update(float dt);

    // Views, docking, collapsing and size.
    void setShowTimeline(bool show);
    void refreshShape();
    void updateSize();
    void updateThingsThatAreVisible_Sigh();
    void fixDragon();
    void printInfo();
    void fileWasLoaded();

    // Cell sizes and the rows of the one-row-per-layer tables.
    void calcIconSize();
    QSize celIconSize() const { return mCelIconSize; }
    QSize frameCellSize() const { return mFrameCellSize; }
    QMath::IVec2 layerIconSize() const;
    int getRowForLayer(int layer) const;
    int getRowForCurrentLayer() const;
    int getLayerForRow(int row) const;
    int getLayerForCurrentRow() const;
    int getCelNumberForPreviewAt(int row, int frame, bool keyOnly) const;
    const PreviewIcon& celPreview(int cel) const { return mCelIcons[size_t(cel)]; }
    const PreviewIcon& framePreview(int frame) const { return mFrameIcons[size_t(frame)]; }
    QColor playheadColor() const;
    QIcon frameMark(bool filled) const { return filled ? mCelFilledIcon : mCelEmptyIcon; }

    std::vector<TykDockArea*> getValidDockWidgets() override;
    std::string getClassName() override { return "Timeline"; }
    void updateUI() override;
    void setCollapsed(bool collapsed) override;
    bool isCollapsed() override;
    void finishInit() override;

    // What the trees read of the timeline.
    int celColumnWidth() const override { return mFrameCellSize.width(); }
    int celRowHeight() const override { return mFrameCellSize.height(); }
    bool drawTableAsDots() const override;
    QPixmap celIcon(int cel) const override;
    QPixmap layerIcon(const Layer& layer, int frame) const override;
    QPixmap mark(Mark which) const override;
    QPixmap tweenIcon(int type) const override;
    bool ignoringSignals() const override { return mIgnoreSignals; }
    void setIgnoreSignals(bool ignore) override { mIgnoreSignals = ignore; }
    void doExtraDrawing(QWidget* table) override;
    QColor definedColor(const std::string& name) const override;
    QObject* rowControls() override { return this; }

    // What the frame tables ask of their owner.
    void getTableData(const QTableWidget* table, int row, int column, QMimeData* data) override;
    bool canDragTo(QTableWidget* table, int row, int column, const QMimeData* data) override;
    void orderChanged(QTableWidget* table, QPoint from, QPoint to, bool copy) override;
    void dropFile(QTableWidget* table, QPoint cell, const std::string& path) override;
    // The picture a drag out of one of the panel's tables or trees shows.
    QPixmap getDragIcon(QWidget* widget, int row, int column) const;
    QPixmap dragIcon(const QWidget& tree, const Layer& layer, int frame) const override;
    void repaintNow() override { repaint(); }
    // What the trees' selections are made of (Timeline_selection.cpp).
    bool layerSelectionIsAllLayers() const;
    bool layerSelectionIsAllMoveableLayers() const;
    bool layerSelectionIsAllSiblingLayers() const;
    bool celSelectionIsAllCels() const;

    // What the key filters ask: the canvas's selection, keys and redraw, and deletion.
    bool canvasHasSelection() const override;
    void canvasKey(QKeyEvent& event, bool release) override;
    void flagCanvasRedraw() override;
    void deleteSelectionOf(QObject* view) override;
    // Deletes the frame tables' selection.
    void hitDelete();

    // The context menus' commands (TimelineCommands.cpp), also run by the buttons and
    // the actions: the current layer duplicated beside itself, the selected sibling
    // layers gathered into a new group, the layer tree's selection deleted.
    void duplicateLayer();
    void addGroupWithSelection();
    void deleteSelectedLayer();
    void breakApartGroup();
    void removeCelAndShift();
    void deleteCurrentFrame();
    // The focused tree's selection as locators on the clipboard, and their paste
    // (TimelineClipboard.cpp); text receives the menu entry's text, and testOnly
    // only asks whether the command can act.
    bool copySelection(bool testOnly, std::string& text);
    bool pasteSelection(bool testOnly, std::string& text);
    // The menus' entries as the current layer and the selections allow (TimelineMenus.cpp).
    void updateActionStates();

public slots:
    void setDocked(bool dock);
    void hide26Stuff();
    ZwLayerTree* getCelTable() const;
    ZwLayerTree* getLayerTable() const;
    void splitterMoved(int, int);
    void scrolled(int) {}
    void expandOrCollapse(const QModelIndex& index);
    void orderChanged() {}

    // The handlers of the controls, menus and tables (TimelineSlots.cpp).
    void boolHit(bool on);
    void checkboxHit(int state);
    void button();
    void sliderChanged(const int& value);
    void sliderReleased();
    void valueChanged(const double& value);
    void showActionMenu(const QPoint& at);
    void actionMenu(QAction* action);
    void curvesMenuButtonHit();
    void curvesMenu(QAction* action);
    void selectionChanged();
    void itemClicked(QListWidgetItem* item);
    void itemDoubleClicked(QListWidgetItem* item);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void clicked(int row, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent*) override {}

private:
    void buildMenus();
    bool runCommand(QAction& action);
    void showKeysMenu(const ShaderProperties& row, int frame, QPoint at);
    void fillBlendMenu(const std::string& current);
    // The tween grid (TimelineTweens.cpp).
    void showSelectedTweens();
    void setTweenType(int type);
    bool pastePropertyKey(const Locator& key, LayerRow& row, Layer& layer, int frame, const std::string& shader,
                          bool testOnly, std::string& text);
    void buildTweenMenu();
    void connectControls();
    bool link(const QObject* sender, const char* signal, const char* slot);
    void showButtonPictures();
    void sizeChooserItems();
    void fillChooser();
    void refreshTables();
    void refreshFrameCells();
    void refreshControls();
    // The layer controls and row switches (Timeline_controls.cpp).
    void keyLayerControl(int row, float value, bool perFrame);
    void setFrameCount(int count);
    void setLayerSwitch(Layer& layer, const QString& what, bool on);
    void setPropertySwitch(Layer& layer, ShaderProperties& row, bool animated, bool on, int state);
    // The buttons by kind (Timeline_buttons.cpp); false for a sender not of the kind.
    bool frameButton(QObject* from);
    bool layerButton(QObject* from);
    void panelButton(QObject* from);
    void addGroup();
    void showLayerProperties(int effect);
    bool deleteFrames(bool selected);
    // The tables' signals (Timeline_signals.cpp).
    void playheadSelectionChanged();
    void moveSelectedFrames(QTableWidget& table, int delta);
    void coolChooser(float dt);
    bool chooserReady() const { return mChooserCooldown < 0.0f; }
    // The playhead's x in a table of the frames, its frame and its offset within it.
    struct PlayheadPlace {
        int x, columnWidth, scroll, origin;
        float frame, offset, half;
    };
    PlayheadPlace playheadPlace() const;
    void drawFrameNumbers(QPainter& painter, QTableWidget& table, const PlayheadPlace& at) const;
    void drawCelTableBands(QPainter& painter, QWidget& table, const PlayheadPlace& at) const;
    void drawFrameTableMarks(QPainter& painter, QTableWidget& table, const PlayheadPlace& at) const;
    void drawLoopBrackets(QPainter& painter, const PlayheadPlace& at) const;

    std::vector<PreviewIcon> mCelIcons;   // one per cel number
    std::vector<PreviewIcon> mFrameIcons; // one per frame
    QIcon mCelFilledIcon, mCelEmptyIcon;
    std::array<QIcon, 16> mTweenIcons;
    QIcon mLoopApproachIcon, mLoopRewindIcon;
    std::unique_ptr<Ui_Timeline> mUI;
    std::unique_ptr<FloaterStyle> mStyle;
    QMenu* mCelMenu = nullptr;
    QMenu* mLayerMenu = nullptr;
    QMenu* mFrameMenu = nullptr;
    QMenu* mKeysMenu = nullptr;
    QMenu* mTweenMenu = nullptr;
    QMenu* mBlendMenu = nullptr;
    std::vector<QAction*> mBlendModeActions;
    bool mIgnoreSignals = false;
    QSize mCelIconSize, mFrameCellSize, mLayerIconSize;
    PlaybackClock mPlayback;
    bool mConstructed = false;
    bool mShowTimeline = true;
    QImage mPlayheadImage;
    QMath::Vec4 mPlayheadColor{245 / 255.0f, 174 / 255.0f, 48 / 255.0f, 1.0f};
    int mConnectionsMade = 0;
    // Seconds until the view chooser takes clicks again, counted down by the tick.
    float mChooserCooldown = -1.0f;

    TimelineEventFilter mKeyFilter{*this};
    std::unique_ptr<TabDragHandler> mTabDrags;
    std::vector<std::unique_ptr<TLZurez>> mViewKeyFilters;
    std::vector<std::unique_ptr<ScrollbarLocker>> mScrolling;
};
