#include "layers/GenericShaderPropertiesWidget.h"

GenericShaderPropertiesWidget::GenericShaderPropertiesWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("GenericShaderPropertiesWidget");
}

GenericShaderPropertiesWidget* GenericShaderPropertiesWidget::createWidgetForShader(const std::string& name,
                                                                                   QWidget* parent)
{
    auto* editor = new GenericShaderPropertiesWidget(parent);
    editor->setObjectName(QString::fromStdString(name));
    return editor;
}
