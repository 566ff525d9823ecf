#pragma once
// The dockable that holds a vertical stack of floating windows: it fits its size to
// them, forwards the window's ticks and refreshes to them, hands its windows to a
// floating container it is released near, and writes and reads its windows and tabs
// in the saved layout.
#include "panels/TykDockable.h"

#include <QProxyStyle>

class FFGItem;
class FloaterContainer;
class QSpacerItem;
class QVBoxLayout;
class ZwFloatingWindow;

// Draws no frame around its container; it owns the style it proxies.
class FloaterContainerStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit FloaterContainerStyle(FloaterContainer* container);
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    FloaterContainer* mContainer;
};

class FloaterContainer : public TykDockable {
    Q_OBJECT
public:
    FloaterContainer(PanelHost& host, QWidget* parent);
    ~FloaterContainer() override;

    void addFloater(ZwFloatingWindow* floater);
    void removeFloater(ZwFloatingWindow* floater);
    // Fits the container to its windows; `changed` is the window that grew, or null.
    void updateSize(QWidget* changed);
    void steppedUpdate(float dt);
    void fileWasLoaded();
    void updateInterfaceForCurrentVersion();
    void fixDragon();
    void switchToTab(FFGItem* page);
    // Hands the windows to a floating container whose bottom it was released near.
    void snapPosition();
    void printInfo();

    void doneDraggingWindow() override;
    std::vector<TykDockArea*> getValidDockWidgets() override;
    TiXmlElement* toXML() override;
    bool fromXML(TiXmlElement* element) override;
    std::string getClassName() override { return "FloaterContainer"; }
    void updateUI() override;
    std::string getIdentifier() override;
    void setCollapsed(bool collapsed) override;
    bool isCollapsed() override;
    void setFloating(bool floating) override;
    void finishInit() override;

    QVBoxLayout* mLayout;
    std::vector<ZwFloatingWindow*> mFloaters;
    QSpacerItem* mSpacer;
    QWidget* mContents;

private:
    void readTabSet(TiXmlElement* tabSet);

    FloaterContainerStyle* mStyle;
};
