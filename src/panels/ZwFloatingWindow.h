#pragma once
// One tabbed group of panel pages inside a floater container: its tab strip with the
// help, collapse and detach buttons, and under it the shown page. It adds, moves and
// removes pages, collapses to its strip, fits itself to the shown page, flashes the
// page area when a page is brought forward and keeps strip and pages in agreement.
#include <QColor>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class FFGItem;
class FloaterContainer;
class HelpButton;
class PanelHost;
class QListWidgetItem;
class QToolButton;
class Ui_Floater;
class ZwFloaterTabWidget;

class ZwFloatingWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZwFloatingWindow(PanelHost& host, QWidget* parent = nullptr);
    ~ZwFloatingWindow() override;

    void addItem(FFGItem* page, int index);
    void removeItem(FFGItem* page);
    void setCurrentItem(int index);
    void switchToTab(FFGItem* page);
    void setCollapsed(bool collapsed);
    bool isCollapsed() const;
    void steppedUpdate(float dt);
    FFGItem* currentItem() const;
    void updateUI();
    void fileWasLoaded();
    void updateInterfaceForCurrentVersion();
    void finishInit();
    // The page-area flash colour; invalid while not flashing.
    QColor getFlashColor() const;
    void updateTabNames();
    // Reports broken pages; changes nothing.
    void valid8() const;
    PanelHost& host() const { return mHost; }
    ZwFloaterTabWidget* tabStrip() const;
    HelpButton* helpButton() const;
    QToolButton* collapseButton() const;
    QToolButton* floatButton() const;

    FloaterContainer* mContainer = nullptr;
    std::vector<FFGItem*> mPages;
    int mCurrentIndex = -1;
    bool mUpdatingTabs = false;
    float mRunningTime = 0.0f;
    std::string mSavedStyleSheet;
    float mFlashTime = -1.0f;
    float mToggleTime = 0.0f;
    bool mInitialised = false;

public slots:
    void fixDragon();
    void favelsGotFocus();
    void favelsLostFocus();
    void buttonPressed();
    void tabChanged(int row);
    void vizChanged(bool) {}
    void updateSize();
    void updateContainerSize();
    void tabLayoutChanged();
    void tabClicked(QListWidgetItem* item);
    void tabDoubleClicked(QListWidgetItem* item);
    void syncTabAndDisplay();
    Q_INVOKABLE FFGItem* getItemWithName(std::string name) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent*) override {}

private:
    void showPage(int index, bool fromStrip);
    void detach();
    bool tabsMatchPages() const;
    // The container re-fits around this window, or around nothing while collapsed.
    void refitContainer();
    // The collapse button shows the expand pictures while collapsed.
    void showCollapsePictures(bool collapsed);

    PanelHost& mHost;
    std::unique_ptr<Ui_Floater> mUi;
};
