/*
 * Chooses the editor widget by shader name and keeps that editor's own parameter copy: setShader
 * replaces the whole copy, and updateFromProperties later refreshes only its frame 0.
 */
#include "layers/GenericShaderPropertiesWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "layers/CurvesWidget.h"
#include "layers/ProCurvesWidget.h"
#include "layers/ShaderPropertiesWidget.h"
#include "render/TykShader.h"

GenericShaderPropertiesWidget::GenericShaderPropertiesWidget(QWidget* parent) : QWidget(parent) {}

GenericShaderPropertiesWidget* GenericShaderPropertiesWidget::createWidgetForShader(const std::string& name,
                                                                                   QWidget* parent)
{
    if (name == "Curves")
        return new CurvesWidget(parent, false);
    if (name == "Pro Curves")
        return new ProCurvesWidget(parent);
    return new ShaderPropertiesWidget(parent);
}

int GenericShaderPropertiesWidget::currentFrame() { return FavelApp::instance().getCurrentFrame(); }

void GenericShaderPropertiesWidget::setShader(TykShader* s)
{
    // Setting the same shader again keeps the edited copy, and a null shader leaves the old
    // properties in place.
    if (s == shader)
        return;
    shader = s;
    if (shader)
        properties = shader->mProperties;
}

void GenericShaderPropertiesWidget::updateFromProperties(ShaderProperties set)
{
    if (!shader)
        return;
    if (set.name != shader->mShortName) {
        Loggin::instance()(LOG_ECHO, "Shader properties don't match our shader\n");
        return;
    }
    const float frame = float(currentFrame());
    // At frame 7, for example, each uniform's eased value for frame 7 lands in frame 0 of its
    // namesake. A label without a partner is passed over.
    for (const GUIUniform& from : set.uniforms)
        for (GUIUniform& to : properties.uniforms)
            if (to.label == from.label)
                to.values.set(0, from.getValue(frame, &set));
}

void GenericShaderPropertiesWidget::editingFinished() { emit editingWasFinished(); }
