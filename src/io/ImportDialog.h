#pragma once
// The image import dialog: turns a picture, or the frames of an animated one, into
// cells on a layer it adds at once, previewing each choice of conversion and scale
// live on the canvas. OK keeps the import as one undo step with the added layer;
// Cancel takes the conversion and the layer back. The document's glow, which the
// conversion turns off, comes back with Cancel and with the step's undo.
#include "document/DocData.h"
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"

#include <QDialog>

#include <memory>
#include <vector>

class FavelApp;

namespace Ui {
class ImportDialog;
}

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // canvas, when given, takes the wheel while the dialog is open.
    ImportDialog(FavelApp& app, QWidget* parent, QWidget* canvas = nullptr);
    ~ImportDialog() override;

    // Adds the import layer; called once, before setData.
    void begin();
    // One picture, or a sequence whose first picture is shown and whose others
    // become the next frames on OK.
    void setData(const ImageData& image);
    void setData(const std::vector<ImageData>& images);
    // The picture converted with the present choices into the current cel.
    void apply();
    // The largest scale factor that fits the grid, and which controls apply.
    void calcMaxZoom();

    std::unique_ptr<Ui::ImportDialog> ui;

public slots:
    void buttonPressed();
    void valueChanged(double);
    void accept() override;
    void reject() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int mode() const;
    void convertFurtherFrames();

    FavelApp& mApp;
    QWidget* mCanvas;
    ImageData mImage;
    std::vector<ImageData> mFurtherImages;
    bool mLayerAdded = false;
    BinaryData mBefore;
    // The settings before the first conversion: its glow and canvas size come back.
    DocData mSettingsBefore;
};
