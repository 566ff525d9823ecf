// Fuzz target of the custom shape files: every input is read as a shape file, as an
// SVG outline to import and as a downloaded feed of shapes. A shape that is taken has
// as many corners as a shape may, all of them numbers.
#include "FuzzSupport.h"

#include "document/CustomShape.h"
#include "foundation/UtilXml.h"
#include "modes/CustomDrawer.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string gFolder;

void checkTaken(const CustomShape& shape)
{
    if (shape.points.size() >= 3 && (int(shape.points.size()) > CustomShape::kMaxFileCorners || !shape.layoutIsSound()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    gFolder = fuzzsupport::startCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string shapePath = fuzzsupport::writeInput(gFolder, "input.fvc", data, size);
    checkTaken(CustomDrawer::readShapeFile(shapePath));
    CustomShape imported;
    if (CustomDrawer::importSVGShape(fuzzsupport::writeInput(gFolder, "input.svg", data, size), imported).empty() &&
        (imported.points.size() < 3 || int(imported.points.size()) > CustomShape::kMaxFileCorners ||
         !imported.layoutIsSound()))
        std::abort();
    if (const std::unique_ptr<TiXmlDocument> feed = Util::loadXmlFile(shapePath))
        for (const CustomShape& shape : CustomDrawer::shapesOfFeed(feed->FirstChildElement()))
            checkTaken(shape);
    return 0;
}
