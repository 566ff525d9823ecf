#pragma once
// The preferences dialog: every control writes its preference and saves the store
// the moment it changes, so OK and closing the window both keep everything.
#include <QDialog>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QTreeWidgetItem;
class UpdateChecker;
class Ui_KeyEditorWidget;
class Ui_PrefsWidget;
class Ui_PrefsAdvancedWidget;
class Ui_RadialMenuPrefsWidget;

class PrefsWidget : public QDialog {
    Q_OBJECT
public:
    // "Check Now" starts its check on updates, when given.
    explicit PrefsWidget(QWidget* parent = nullptr, UpdateChecker* updates = nullptr);
    ~PrefsWidget() override;

    // 0 General, 1 Radial Menu, 2 Keyboard, 3 Advanced.
    void setTab(int index);


public slots:
    void accept() override;
    void reject() override;
    // Every check box, spin box and combo box; the control is the sender.
    void checkBox(const int& value);
    // Every push and radio button and the space-bar box; the control is the sender.
    void button();
    // The keyboard tab (PrefsWidget_keys.cpp).
    void refreshShortcutList();
    void tableItemClicked(QTreeWidgetItem* item, int column);
    void tableItemDubClicked(QTreeWidgetItem* item, int column);
    void updateKeyHelpText();
    // Both menus of the radial menu editor.
    void actionMenu(QAction* entry);
    // The program is in front again: presets added meanwhile are listed.
    void favelsGotFocus();

private:
    void readPreferences();
    void fillCanvasSizes();
    void fillColorSchemes();
    void connectControls();
    void buildKeyList();
    // The row of a category path, its groups found or made on the way.
    QTreeWidgetItem* addKeyRow(const std::string& path);
    // Reset, Revert and the capture button; false for another sender.
    bool keyButton(QObject* from);

    std::unique_ptr<Ui_PrefsWidget> mUI;
    std::unique_ptr<Ui_PrefsAdvancedWidget> mAdvancedUI;
    std::unique_ptr<Ui_RadialMenuPrefsWidget> mRadialUI;
    std::unique_ptr<Ui_KeyEditorWidget> mKeysUI;
    QWidget* mAdvancedPage = nullptr;
    QWidget* mRadialPage = nullptr;
    QWidget* mKeysPage = nullptr;
    // The keyboard tree's rows by category path and by action path.
    std::map<std::string, QTreeWidgetItem*> mKeyRows;
    std::vector<std::string> mColorSchemePaths;
    UpdateChecker* mUpdates = nullptr;
};
