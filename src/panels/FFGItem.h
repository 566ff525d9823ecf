#pragma once
// The base of every panel page shown as a tab of a floating window: the window that
// shows it, its running time and the operations through which the window drives it.
// Its window title is its tab name, its object name its reference page, and its
// minimum size the size of the window that shows it.
#include <QWidget>

#include <string>

class QAction;
class ZwFloatingWindow;

class FFGItem : public QWidget {
    Q_OBJECT
public:
    explicit FFGItem(QWidget* parent);

    // The page became the shown tab, or the program got the focus.
    virtual void activated();
    // Once per tick while shown; answers the running time.
    virtual float steppedUpdate(float dt);
    virtual void updateUI() {}
    virtual void fileWasLoaded() {}
    virtual void updateInterfaceForCurrentVersion() {}
    // The second set-up stage; subclasses run it once (mInitialised).
    virtual void finishInit() {}

    // Shows the page's container, opens its window and raises the container.
    void makeSureImVisible();
    // Holds the page at this height and refits the window that shows it.
    void setFixedPageHeight(int height);

    ZwFloatingWindow* mFloatingWindow = nullptr;
    std::string mValidTag = "Valid";
    std::string mSavedStyleSheet;
    float mRunningTime = 0.0f;
    bool mInitialised = false;

public slots:
    virtual void showActionMenu(const QPoint&) {}
    virtual void menuAction(QAction*) {}
    virtual void changeValue(const int&) {}
    virtual void changeValue(const double&) {}
    virtual void hitButton() {}
    virtual void addUndoState() {}
};
