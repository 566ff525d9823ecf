#pragma once
// The Adjustments dialog: one post effect applied to the current cel, chosen from a
// menu of the loaded effects, tuned in its parameter editor and previewed on the
// canvas; OK keeps the last preview as one undo step, Cancel restores the cel.
#include "foundation/BinaryData.h"
#include "panels/ZwSlottedDialog.h"
#include "ui_AdjustmentsDialog.h"

#include <functional>
#include <memory>
#include <string>

class Cel;
class ColorPicker;
class QMenu;
class ShaderProperties;
class TykShader;

class ColorAdjustmentDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    explicit ColorAdjustmentDialog(QWidget* parent);
    ~ColorAdjustmentDialog() override;

    void begin();
    bool canGoAgain() const;
    void applyAgain();
    void apply(bool final);
    void setShader(std::string name);
    TykShader* getCurrentShader();

    std::unique_ptr<Ui_AdjustmentsDialog> mUi;
    ColorPicker* mPicker = nullptr;
    QMath::Vec4 mEditedColour;
    int mNormalSize[2] = {340, 400};
    QMenu* mShaderMenu = nullptr;
    bool mUpdating = false;
    std::unique_ptr<ShaderProperties> mShaderProperties;
    GenericShaderPropertiesWidget* mParamWidget = nullptr;
    BinaryData mCelBackup;
    bool mApplied = false;
    // What applies the effect to a cel; the application's bake unless a test puts its own.
    std::function<void(Cel*, ShaderProperties*, bool final)> mBake;

public slots:
    void accept() override;
    void reject() override;
    void valueChanged(const int& value) override;
    void valueChanged(const double& value) override;
    void colorChanged(const QColor& colour) override;
    void cancelColor() override;
    void acceptColor() override;
    void showColorPicker(QWidget* widget, QMath::Vec4 colour, bool showAlpha) override;
    void valuesChanged();
    void radioButton();

private:
    void rebuildMenu();
    // The cel the current layer shows at the current frame, or null.
    static Cel* currentCel();
    void restoreCel();
};
