// STAND-IN: for the SVG export, which comes with its writer: it refuses with a
// message and writes nothing.
#include "document/Favels.h"

#include "foundation/UtilAlerts.h"

bool FavelApp::exportSVG(const std::string&, const ExportSettings&)
{
    Util::showAlert("Favels can't export SVG files yet.");
    return false;
}
