// STAND-IN: for the export dialog and the animation options dialog; see ExportDialog.h.
#include "io/ExportDialog.h"

#include "document/Favels.h"

void ExportDialog::reconfigure(const ExportSettings& settings, FavelApp& app)
{
    mSettings = settings;
    const float zoom = app.getDesiredExportZoom();
    if (zoom > 0.0f)
        mSettings.zoom = zoom;
}

bool runAnimationOptions(ExportSettings& settings)
{
    if (settings.type < 5 || settings.type > 8)
        settings.type = 6;
    return true;
}
