#pragma once
// The export engine driven as a batch export drives it: every tile rendered, one call
// at a time, and the file written before it returns.
#include "document/Favels.h"

namespace bench {

// False when the export could not start or its file was not written.
inline bool exportToTheEnd(FavelApp& app, const ExportSettings& settings)
{
    if (!app.exportImage(settings))
        return false;
    while (app.exportNextPiece())
        app.mExport.waitForWriter();
    return app.mExport.written;
}

} // namespace bench
