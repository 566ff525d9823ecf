#pragma once
// STAND-IN: for the generated editor of a shader's parameters (one control per
// uniform, presets, colour buttons); until it exists the editor is an empty form
// that keeps the parameter set it is given, so dialogs can hand it on unchanged.
#include "layers/ShaderProperties.h"

#include <QWidget>

#include <memory>
#include <string>

class TykShader;
class ZwSlottedDialog;

class GenericShaderPropertiesWidget : public QWidget {
    Q_OBJECT
public:
    explicit GenericShaderPropertiesWidget(QWidget* parent = nullptr);
    static GenericShaderPropertiesWidget* createWidgetForShader(const std::string& name, QWidget* parent);

    void setShader(TykShader* shader) { mShader = shader; }
    void updateFromProperties(const ShaderProperties& properties) { mProperties = properties; }
    const ShaderProperties& properties() const { return mProperties; }
    // Nothing to reset: there are no controls.
    void applyDefaults() {}
    void colorChanged(float r, float g, float b, float a) {}
    void colorCanceled() {}

    // The dialog whose picker edits a colour parameter.
    ZwSlottedDialog* mOwner = nullptr;

signals:
    void valuesChanged();

private:
    TykShader* mShader = nullptr;
    ShaderProperties mProperties;
};

// The form's first editor is the same empty form.
using ShaderPropertiesWidget = GenericShaderPropertiesWidget;
