#pragma once
// The export dialog: the resolution or, for a pixel-mode document, its own size or a
// fixed size it is scaled to, glow only and deferred anti-aliasing, beside a live
// preview of the export area. The window that owns it loads its export settings into
// it before each showing (reconfigure); OK asks for the layered or SVG options where
// the type needs them, checks the image's size and hands the settings back.
#include "foundation/QMath.h"
#include "io/ExportSettings.h"

#include <QDialog>

#include <functional>
#include <memory>

class ExportPreviewSource;
class Ui_ExportDialog;

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // What OK asks of the window: the layered and SVG options forms (false on their
    // Cancel, which keeps this dialog open), and the export started with the settings.
    struct Host {
        std::function<bool(ExportSettings&)> askPSDOptions = [](ExportSettings&) { return true; };
        std::function<bool(ExportSettings&)> askSVGOptions = [](ExportSettings&) { return true; };
        std::function<void(const ExportSettings&)> startExport = [](const ExportSettings&) {};
    };

    ExportDialog(QWidget* parent, ExportPreviewSource& source, Host host);
    ~ExportDialog() override;

    // Loads the settings and adapts the form to the document and the export type.
    void reconfigure(const ExportSettings& settings);
    // Shows the dialog with the focus on OK and draws the preview.
    void show();
    const ExportSettings& workingSettings() const { return mSettings; }
    Ui_ExportDialog& form() { return *mForm; }

public slots:
    void sliderChanged(const int& value);
    void accept() override;
    void reject() override;
    void hitQualityButton() { sliderChanged(0); }
    // Takes the fixed output size from the width and height boxes when editing ends.
    void adjustPixelSizeInputs();
    // Keeps width, height and the two percentages consistent in pixel mode.
    void syncPixelSizeInputs(bool widthLeads);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui_ExportDialog> mForm;
    ExportPreviewSource& mSource;
    Host mHost;
    bool mUpdating = false;
    ExportSettings mSettings;

    bool pixelMode();
    bool scaledInEffect();
    // The most pixels the width and height boxes allow.
    QSize sizeLimits();
    void showControls(bool svg, bool pixel);
    // Loads the fixed output size into the size boxes (pixel mode, not SVG).
    void prepareFixedSize(QSize limits);
    void setZoomLimit();
    void showSizeWarning(float zoom);
    // The linked and unlinked cases of syncPixelSizeInputs.
    void syncLinked(bool widthLeads, QMath::IVec2 exported);
    void syncUnlinked(QMath::IVec2 exported);
    void drawPreview();
};
