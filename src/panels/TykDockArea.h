#pragma once
// A column or row of the main form that stacks docked panels along its box layout
// (a vertical box makes a column): it inserts and removes them, works out where a
// dragged panel or tab lands, opens up while something is dragged over it, fits its
// size to its content, collapses windows when its column runs short, and writes and
// reads its list of panels in the saved layout.
#include <QWidget>

#include <vector>

class PanelHost;
class QFrame;
class QSpacerItem;
class TiXmlElement;
class TykDockable;
class ZwFloatingWindow;

class TykDockArea : public QWidget {
    Q_OBJECT
public:
    // The form gives the area its layout.
    TykDockArea(PanelHost& host, QWidget* parent);

    // At the drop index `index`; -1 appends. A container of several windows docks as
    // one container per window.
    virtual void addWidget(TykDockable* dockable, int index);
    virtual void removeWidget(TykDockable* dockable);
    virtual void setPeeking(bool peeking);
    virtual bool isVertical() const;
    // A new element owned by the caller.
    virtual TiXmlElement* toXML();
    virtual bool fromXML(TiXmlElement* element);

    bool hasStuff() const;
    std::vector<TykDockable*> getDockables() const;
    int getWidgetDropIndex(QPoint global) const;
    void updateSize();
    // Collapses windows, one at a time, until the column's pages fit; the growing
    // window stays open.
    void makeSureThisFits(ZwFloatingWindow* growing);
    void tempShow();
    void tempHide();
    void scrollToThis(TykDockable* dockable);
    void fixLayersTabSize();
    void finishInit();

    QFrame* mBottomLine;
    bool mTempShown = false;
    bool mPeeking = false;
    QSpacerItem* mSpacer = nullptr;
    QWidget* mPeekWidget;
    bool mInitialised = false;
    // The minimum width (column) or height (row) the form gave, kept while peeking.
    int mRestingThickness = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void splitIntoSingles(TykDockable* dockable, int index);
    void setPeekingProperty(bool peeking);
    void setThickness(int minimum);
    void showWithScrollArea(bool visible);

    PanelHost& mHost;
};
