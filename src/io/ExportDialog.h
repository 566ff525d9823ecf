#pragma once
// STAND-IN: for the export dialog with its preview: it opens nothing and accepts the
// settings as they are set, with the zoom the document asks for (its pixel zoom,
// or its stored export width over the export area) where it asks for one.
#include "io/ExportSettings.h"

class FavelApp;

class ExportDialog {
public:
    // Loads the settings as the dialog's working settings.
    void reconfigure(const ExportSettings& settings, FavelApp& app);
    // The working settings; the dialog's OK passes them on.
    const ExportSettings& workingSettings() const { return mSettings; }

private:
    ExportSettings mSettings;
};

// STAND-IN: for the animation options dialog: it opens nothing and answers OK with
// the settings as they are; a type that is no animation becomes a sprite sheet.
bool runAnimationOptions(ExportSettings& settings);
