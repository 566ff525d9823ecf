#pragma once
// The row widget of a property set (its switch, keying button and name) and of the
// document's property group row (the cog). Its buttons carry "LayerID" and
// "PropertyID" and send to the timeline.
#include "layers/LayerTreeIndexWidget.h"

#include <memory>

class Ui_PropertyDisplay;

class LayerTreePropertyWidget : public LayerTreeIndexWidget {
    Q_OBJECT
public:
    explicit LayerTreePropertyWidget(QWidget* parent);
    ~LayerTreePropertyWidget() override;

    void setText(const QString& text) override;
    void updateFromIndex(const QModelIndex& index) override;
    Ui_PropertyDisplay& form() { return *mUi; }

private:
    std::unique_ptr<Ui_PropertyDisplay> mUi;
};
