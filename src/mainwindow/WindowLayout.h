#pragma once
// The window's arrangement between runs: its own geometry and the tools its three
// group buttons show in the settings store; the floater containers, their pages, the
// timeline panel and the side column in the layout file (uistate.xml in the per-user
// data folder, else the shipped default); the layer picker's, palette's and timeline's
// places in the preferences.
#include <array>
#include <memory>
#include <string>

class PanelHost;
class QMainWindow;
class QWidget;
class TiXmlDocument;
class ToolGroupButton;

class WindowLayout {
public:
    // The fill, select and shape group buttons of the tool strip, any of them null.
    using GroupButtons = std::array<ToolGroupButton*, 3>;

    WindowLayout(QMainWindow& window, PanelHost& panels, std::string defaultLayoutPath = "./Resources/defaultUIState.xml");

    void setGroupButtons(const GroupButtons& buttons) { mGroupButtons = buttons; }

    // Once, when the window is first shown: the settings store, then the layout file,
    // then every container, the timeline and the areas settled.
    void restoreWindowState();
    // The settings store and the layout file; a failed write is logged and leaves the
    // file that was there.
    void saveWindowState();
    // At quit: saveWindowState, then the places of the layer picker (under the
    // Animation keys in the timeline view) and palette, when they exist, and of the timeline.
    void saveWindowPositionsAndSuch(QWidget* layerPicker, QWidget* palette);

    // What saveWindowState writes to the layout file.
    std::string layoutText() const;
    static std::string layoutPath();
    // A layout file, parsed; null (logged) when it can't be read or holds more than
    // layoutText can write.
    static std::unique_ptr<TiXmlDocument> readLayoutFile(const std::string& path);
    // The X the preferences keep for a window: its distance from the right edge of the
    // area all screens span.
    static int distanceFromRightEdge(const QWidget& window, float screensWidth);

private:
    void releasePlacedPages(TiXmlDocument& layout);
    void applyLayout(TiXmlDocument& layout);
    void settleDocks();

    QMainWindow& mWindow;
    PanelHost& mPanels;
    std::string mDefaultLayoutPath;
    GroupButtons mGroupButtons{};
};
