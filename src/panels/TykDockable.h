#pragma once
// The base of the panels that either stack in one of the program's dock areas or
// float as tool windows (floater containers, the timeline): docking by dragging the
// floating panel by its title bar over an area, and the panel's part of the saved
// layout.
#include <QDockWidget>

#include <string>
#include <vector>

class FloaterTitleBar;
class PanelHost;
class QFrame;
class TiXmlElement;
class TykDockArea;

class TykDockable : public QDockWidget {
    Q_OBJECT
public:
    TykDockable(PanelHost& host, QWidget* parent);

    virtual void startedDraggingWindow();
    virtual void doneDraggingWindow();
    virtual void draggedWindow();
    // The valid area under the cursor, or null.
    virtual TykDockArea* getDockableWidget();
    virtual std::vector<TykDockArea*> getValidDockWidgets() = 0;
    // A new element owned by the caller.
    virtual TiXmlElement* toXML();
    virtual bool fromXML(TiXmlElement* element);
    // The element name in the saved layout.
    virtual std::string getClassName() = 0;
    virtual void updateUI() = 0;
    // The name of this dockable in a dock area's saved list.
    virtual std::string getIdentifier();
    virtual void setShowTitleBar(bool show);
    virtual void setCollapsed(bool collapsed) = 0;
    virtual bool isCollapsed() = 0;
    virtual void setFloating(bool floating);
    virtual void finishInit() {}
    virtual void dockInAvailableArea();

    // Floating panels out of the way for a while, and back.
    void tempHide();
    void tempShow();
    PanelHost& host() const { return mHost; }

    FloaterTitleBar* mTitleBar;
    bool mDragging = false;
    TykDockArea* mDockArea = nullptr;
    bool mStoredFloating = true;
    bool mStoredOpen = false;
    int mStoredX = 0, mStoredY = 0;
    QFrame* mBottomLine;
    bool mTempHidden = false;

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void dockInto(TykDockArea* area, int index);

    PanelHost& mHost;
    QWidget* mNoTitleBar;
};
