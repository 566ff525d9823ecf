#pragma once
// The radial menu tab's editor: the process's radial menu in editor preview, drawn
// off screen and shown as a picture. A click on an action item opens the menu of
// actions for it; the style, the clears and the presets edit the same menu, and
// each edit that changes it is saved to radialMenu.xml.
#include "foundation/QMath.h"

#include <QLabel>

#include <map>
#include <string>

class QAction;
class QMenu;
class RadialMenu;
class Ui_RadialMenuPrefsWidget;

class RadialMenuEditor : public QLabel {
    Q_OBJECT
public:
    explicit RadialMenuEditor(QWidget* parent = nullptr);

    void setUI(Ui_RadialMenuPrefsWidget* ui);
    // Menu coordinates to widget pixels (origin bottom left), 6 pixels of margin.
    QMath::Matrix getTransform() const;
    // A widget point (y down) in menu coordinates.
    QMath::Vec3 toMenu(QPoint widgetPoint) const;
    void paintGL();
    void updateUI();

    void setActionForSelectedItem(int action);
    // 0 two rings, 1 three, 2 four: the rings shown; none are added.
    void setStyle(int style);
    // Both save the menu after the user agreed.
    void clearRing(int ring);
    void clearMenu();

    void populatePresetMenu();
    void doPreset(QAction* entry);
    void loadPreset(const std::string& path);
    // Runs an entry of the action menu for the selected (or last selected) item.
    void chooseAction(QAction* entry);

    QMenu* actionMenu() const { return mActionMenu; }
    QMenu* presetMenu() const { return mPresetMenu; }
    // The folder of the user's presets, ending in a separator.
    static std::string userPresetFolder();
    static std::string builtInPresetFolder();
    // The file a typed preset name is saved as, or "" for a name that may not be one.
    static std::string presetFileName(const std::string& typed);

public slots:
    void timerCallback();
    void buttonPress();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RadialMenu* menu() const;
    void saveMenu();
    void fillActionMenu();
    void saveAsPreset();
    void managePresets();

    Ui_RadialMenuPrefsWidget* mUI = nullptr;
    bool mUpdating = false;
    bool mHasClick = false;
    int mUserPresetIndex = 9999;
    QMenu* mActionMenu = nullptr;
    QMenu* mPresetMenu = nullptr;
};
