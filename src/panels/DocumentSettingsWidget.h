#pragma once
// The "Document Properties" dialog: edits the guide grid's line width, the canvas
// size in cells and the border trimming live while it is open, with the
// high-quality line preview forced on. OK records the edits as one undo state;
// Cancel puts those three settings back as they were when it opened.
#include <QDialog>

#include <memory>

namespace Ui {
class CanvasSizeDialog;
} // namespace Ui

class DocumentSettingsWidget : public QDialog {
    Q_OBJECT
public:
    explicit DocumentSettingsWidget(QWidget* parent);
    ~DocumentSettingsWidget() override;


public slots:
    void slider(const int& value);
    void doubleSpinner(const double& value);
    void checkBox(const int& state);
    void accept() override;
    void reject() override;

private:
    // The preference as it was before the dialog opened, saved.
    void restoreLinePreview();

    // What Cancel puts back.
    struct Saved {
        float outlineWidth = 0.0f;
        int width = 0, height = 0;
        uint8_t exportBorders = 0;
    };

    std::unique_ptr<Ui::CanvasSizeDialog> ui;
    Saved mSaved;
    bool mSavedLinePreview = false;
    bool updating = false;
};
