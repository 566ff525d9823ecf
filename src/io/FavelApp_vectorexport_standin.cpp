// STAND-IN: for the SVG, CSV and XML exports, which come with their writers: each
// refuses with a message and writes nothing.
#include "document/Favels.h"

#include "foundation/UtilAlerts.h"

namespace {

bool refuse(const char* format)
{
    Util::showAlert(std::string("Favels can't export ") + format + " files yet.");
    return false;
}

} // namespace

bool FavelApp::exportSVG(const std::string&, const ExportSettings&) { return refuse("SVG"); }
bool FavelApp::exportCSV(const std::string&) { return refuse("CSV"); }
bool FavelApp::exportToXML(const std::string&) { return refuse("XML"); }
