#pragma once
// The on-canvas pie menu: a colour ring and rings of actions around the mouse. It
// loads its layout once (the user's radialMenu.xml, else the built-in default),
// runs, holds and drags the actions of its items, and draws itself with
// fixed-function GL (RadialMenu_draw.cpp). The preferences' editor shows the same
// menu in editor preview, where a release selects an item instead of running it.
#include "commands/RadialMenuModel.h"
#include "panels/CanvasWidget.h"
#include <memory>
#include <string>
#include <vector>

class GLTexture;

class RadialMenu : public CanvasWidget {
public:
    RadialMenu();
    ~RadialMenu() override;
    RadialMenu(const RadialMenu&) = delete;
    RadialMenu& operator=(const RadialMenu&) = delete;

    // The process's menu, the newest one alive; null when there is none.
    static RadialMenu* instance();

    int getCursor(bool preciseCursors) override;
    void update(float dt) override;
    // Delayed, it is invisible to hits and drawing for a quarter of a second.
    void show(QMath::Vec3 pos, bool delayed) override;
    void mouseMove(QMath::Vec3 pos) override;
    bool click(bool down) override;
    void hide() override;
    bool mouseIsOn(QMath::Vec3 offset) override;
    void draw() override;
    void drawOverlayText(QPainter* painter) override;

    // Loads the menu the first time only.
    void setup();
    bool readXMLFile(const std::string& path);
    bool saveAsXML(const std::string& path) const;
    bool loadDefaultMenu();
    RadialMenuTemplate toTemplate() const;
    void loadFromTemplate(const RadialMenuTemplate& t);

    void addColorPaletteButtons();
    void removeColorPaletteButtons();
    void updateEnabledness();

    // Null for negative or out-of-range indices.
    RadialMenuItem* getItem(int ring, int item);
    RadialMenuItem* getClickedItem();
    // Ends the hold action of the item pressed before and starts the new one's.
    void setClickedItem(int ring, int item);

    void setEditorPreviewMode(bool on);
    // The editor's selected item while in editor preview, else null.
    RadialMenuItem* getEditorItem();
    // The largest outer radius of the visible rings, at least 100, whole.
    float getMaxRadius() const;

    // Empty the actions of a ring, an item, or every action ring; items stay.
    void clearRing(int ring);
    void clearItem(int ring, int item);
    void clear();

    // The show alpha t seconds after showing.
    static float fadeAlpha(float t);
    // The item under the mouse (the enabled test optional), or (-1, -1).
    QMath::IVec2 hoveredItem(bool requireEnabled) const;
    // Seconds on the profiler clock.
    static float now();

    std::vector<RadialMenuRing> mRings;
    QMath::IVec2 mClickedItem{-1, -1};
    bool mEditorPreview = false;
    QMath::IVec2 mEditorSelection{-1, -1};
    QMath::IVec2 mLastEditorSelection{0, 0};
    float mLabelTime = 0.0f;

private:
    void drawTooltip(const std::string& text, float alpha, QPainter* painter);

    bool mLoaded = false;
    QMath::IVec2 mLabelItem{-1, -1};
    float mLastRedraw = -1.0f;
    float mDragRemainder = 0.0f; // carried over from one drag to the next
    float mLastActivation = -1.0f;
    int mLastActivatedAction = -1;
    friend struct RadialMenuItem;
    std::unique_ptr<GLTexture> mTooltipTexture;
    std::string mTooltipText;
};
