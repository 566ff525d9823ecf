#pragma once
// The editor of one shader's parameters: it keeps its own copy of the shader's set,
// whose frame-0 values are its current values, and tells its owner when they change.
// It never writes a layer; the owner reads `properties` and applies it.
#include "foundation/QMath.h"
#include "layers/ShaderProperties.h"

#include <QWidget>

#include <string>

class TykShader;
class ZwSlottedDialog;

class GenericShaderPropertiesWidget : public QWidget {
    Q_OBJECT
public:
    explicit GenericShaderPropertiesWidget(QWidget* parent = nullptr);
    // A curves editor for "Curves" and "Pro Curves", else the generic editor; the
    // caller owns it.
    static GenericShaderPropertiesWidget* createWidgetForShader(const std::string& name, QWidget* parent);

    virtual void setShader(TykShader* shader);
    // Frame 0 of the editor's set takes the set's values at the current frame, by
    // label; a set of another shader is refused.
    virtual void updateFromProperties(ShaderProperties set);
    virtual void applyDefaults() {}
    virtual void colorChanged(QMath::Vec4) {}
    virtual void colorCanceled() {}
    virtual void colorAccepted() {}

    void emitValuesChanged() { emit valuesChanged(); }

    // The dialog that opens colour pickers for the editor; set by the owner.
    ZwSlottedDialog* owner = nullptr;
    TykShader* shader = nullptr;
    ShaderProperties properties;

signals:
    void valuesChanged();
    void editingWasFinished();

public slots:
    virtual void valueChanged(const int&) {}
    virtual void valueChanged(const double&) {}
    virtual void buttonHit() {}
    virtual void editingFinished();

protected:
    // The frame the owner edits.
    static int currentFrame();
    // Set while the editor moves its own controls, so their signals are ignored.
    bool updating = false;
};
