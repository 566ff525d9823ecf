#pragma once
// Layer Properties: edits the current layer live (general settings, blend mode and
// its parameters, post effects, sub-loops). The dialog keeps its own stack of the
// layer's records, which Ctrl+Z and Ctrl+Shift+Z walk; OK leaves one undo step,
// Cancel leaves the layer and the history as they were at opening.
#include "foundation/BinaryData.h"
#include "panels/ZwSlottedDialog.h"

#include <QSize>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ColorPicker;
class GenericShaderPropertiesWidget;
class Layer;
class QMenu;
class TykShader;
class Ui_LayerPropertiesDialog;
class UndoLinker;

class LayerPropertiesDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    // The page a snapshot was taken on: the page list's rows, then one per post effect.
    enum Page { GeneralPage = 0, BlendingPage = 1, AnimationPage = 2, FirstEffectPage = 3 };
    // One snapshot: the page shown and the layer's record.
    struct LPDUndo {
        int page = GeneralPage;
        BinaryData data;
    };

    explicit LayerPropertiesDialog(QWidget* parent);
    ~LayerPropertiesDialog() override;

    // The opener's tick while the dialog runs.
    void update(float dt);
    void jumpToPostShader(int i);
    void jumpToBlendMode();
    // Every control shows the current layer.
    void updateUI();
    // The post-effect list again from the layer, keeping the selected row.
    void redoShaderList();
    // A new effect editor for the shader (null: an empty one), loaded from the selected effect.
    void setShader(TykShader* shader);
    void addUndoState();
    void undo();
    void redo();

    bool accepted() const { return mAccepted; }
    GenericShaderPropertiesWidget* effectEditor() const { return mEffectEditor; }
    ColorPicker* colorPicker() const { return mColorPicker; }
    QMenu* addEffectMenu() const { return mAddEffectMenu; }
    int snapshotIndex() const { return mSnapshotIndex; }
    const std::vector<LPDUndo>& snapshots() const { return mSnapshots; }

    std::unique_ptr<Ui_LayerPropertiesDialog> ui;

public slots:
    void accept() override;
    void reject() override;
    void valueChanged(const int& value) override;
    void valueChanged(const double& value) override;
    void buttonHit() override;
    void button2() override;
    void itemChanged(QListWidgetItem* item) override;
    void menuAction(QAction* action) override;
    void editingFinished() override;
    void colorChanged(const QColor& colour) override;
    void cancelColor() override;
    void acceptColor() override;
    void showColorPicker(QWidget* widget, QMath::Vec4 colour, bool showAlpha) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    using ZwSlottedDialog::itemChanged;

    // Construction steps.
    void hookUpControls();
    void fillPageList(const Layer& layer);
    void makeColorPicker();
    void buildAddEffectMenu();
    void fillBlendModeBox(const Layer& layer);

    // General page.
    void selectPage(QObject* list, int row);
    void toggleAnimated(int row, bool animated);
    void applyStaticControls(QObject* from);
    void applyValue(QObject* from, double value);
    void pickGridColor();

    // Blending and effect pages (LayerPropertiesDialog_effects.cpp).
    void refreshBlendPage(const Layer& layer);
    void refreshEffectPage(const Layer& layer);
    // The blend-mode box's entry of a name no loaded shader carries; -1 when there is none.
    int missingBlendEntry() const;
    void showBlendMode(const std::string& name, bool missing);
    void blendValuesChanged();
    void effectValuesChanged();
    void orderChanged();
    void removeEffect();
    void setOverlayShaderName(const std::string& name);

    // Snapshots, OK and Cancel (LayerPropertiesDialog_undo.cpp).
    int shownPage() const;
    void showPage(int page);
    void restore(const LPDUndo& snapshot);
    // Undoes what the history recorded while the dialog was open and drops it, so
    // that neither Undo nor Redo can reach it; false when nothing was recorded.
    bool takeBackRecords();
    void endUndoLinker();

    ColorPicker* mColorPicker = nullptr;
    QMath::Vec4 mSavedColor;
    QSize mFixedSize;
    uint8_t mSavedGridKey = 0;
    bool mUpdating = false;
    std::unique_ptr<UndoLinker> mUndoLinker;
    // The serial of the history's newest applied record at opening; 0 for none.
    uint64_t mSerialAtOpen = 0;
    QMenu* mAddEffectMenu = nullptr;
    GenericShaderPropertiesWidget* mEffectEditor = nullptr;
    std::string mNameAtOpen;
    bool mAccepted = false;
    int mSnapshotIndex = 0;
    std::vector<LPDUndo> mSnapshots;
    BinaryData mInitialSnapshot;
};
