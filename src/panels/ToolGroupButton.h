#pragma once
// The tool-strip button that stands for a group of tools: it shows one tool of the
// group, makes it active when clicked, pops up a row of entries for all its tools
// and cycles through them on its own shortcut.
#include <QMenu>
#include <QToolButton>

#include <string>
#include <vector>

class ToolGroupButton;

struct ToolInfo {
    int toolId = 0;   // the application's tool slot
    int position = 0; // in the group
    std::string toolName;
    std::string iconFile;
};

// The pop-up: a row of entry buttons laid out over the group button.
class ToolGroupMenu : public QMenu {
public:
    ToolGroupMenu(ToolGroupButton* group, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ToolGroupButton* mGroup;
};

// One entry of the pop-up. The pop-up holds the mouse, so the entry reports hovering
// to its group and takes a release that began elsewhere as a click.
class ToolGroupMenuButton : public QToolButton {
public:
    ToolGroupMenuButton(ToolGroupButton* group, QWidget* parent);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    ToolGroupButton* mGroup;
};

class ToolGroupButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolGroupButton(QWidget* parent = nullptr);

    // The style sheet of an icon button from its four pictures in Resources/ui.
    static std::string createStylesheetFromIconName(std::string base);

    ToolGroupMenu* mMenu = nullptr;
    QAction* mCycleAction = nullptr;
    std::vector<ToolInfo> mTools;
    ToolInfo mShown;
    int mButtonSize = 48;
    QToolButton* mHoveredEntry = nullptr;

public slots:
    void setIcon(std::string path);
    void addTool(int tool, std::string name, std::string iconPath);
    void activate();
    void cycle();
    // The position of the application's chosen tool in the group, -1 when outside it.
    int currentToolIndex();
    int selectedTool() const { return mShown.toolId; }
    int selectedToolIndex() const { return mShown.position; }
    // Shows that tool without making it active.
    void setSelectedToolIndex(int index);
    void setShortcutStrings(std::string key, std::string cycleKey);
    void updateUI();
    void showMenu(const QPoint& pos);
    void gonnaShowMenu();
    void mouseOverAButton(QToolButton* entry);

private:
    void setTool(const ToolInfo& info, bool activateIt);
    void showToolTip(const ToolInfo& info, const QString& key);
    bool mSizingEntries = false;
};
