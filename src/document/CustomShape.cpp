/*
 * Reads a custom cell shape from XML, checks that it can be laid out, and measures and
 * fingerprints its geometry. fromXML fills a separate record and has layoutIsSound judge it before
 * it replaces this one, so a refused element leaves nothing half-read. The hash, the box and the
 * checks use a corner's x and y and pass over z.
 */
#include "document/CustomShape.h"

#include "foundation/BinaryData.h"
#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "foundation/UtilBinary.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

unsigned int CustomShape::hash() const
{
    ScopedBlock block("hash");
    Util::ByteWriter out;
    // The state block's field forms: the count biased, then big-endian floats and bytes.
    Util::oldWriteInt32(int(points.size()), out);
    // The order of the writes is part of the result: moving one changes the hash of an unchanged
    // shape.
    for (const QMath::Vec3& p : points) {
        Util::writeFloat32(p.x, out);
        Util::writeFloat32(p.y, out);
    }
    for (float v : {rowOffset, columnAspect, verticalSpacing})
        Util::writeFloat32(v, out);
    for (uint8_t flip : {colHFlip, colVFlip, rowHFlip, rowVFlip})
        Util::writeByte(char(flip), out);
    Util::writeFloat32(colAngleDelta, out);
    Util::writeFloat32(rowAngleDelta, out);
    return Util::hashData(reinterpret_cast<const unsigned char*>(out.data()), int64_t(out.size()));
}

QMath::Vec4 CustomShape::bounds() const
{
    // The box starts inside out so that the first corner sets all four sides: (2, 3) alone gives
    // (2, 3, 2, 3). This relies on coordinates within -9999..9999.
    QMath::Vec4 box(9999, 9999, -9999, -9999);
    for (const QMath::Vec3& p : points) {
        box.x = std::min(box.x, p.x);
        box.y = std::min(box.y, p.y);
        box.z = std::max(box.z, p.x);
        box.w = std::max(box.w, p.y);
    }
    return box;
}

bool CustomShape::layoutIsSound() const
{
    // Infinity would pass the tests for above 0, so finiteness is tested apart.
    const auto finite = [](std::initializer_list<float> values) {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    };
    if (!finite({rowOffset, columnAspect, verticalSpacing, colAngleDelta, rowAngleDelta}))
        return false;
    if (!(columnAspect > 0.0f) || !(verticalSpacing > 0.0f))
        return false;
    // An empty corner list passes here; fromXML tests the number of corners itself.
    return std::all_of(points.begin(), points.end(), [&](const QMath::Vec3& p) { return finite({p.x, p.y}); });
}

namespace {

// x of the first child named "x" and y of the first named "y"; a missing one stays 0.
QMath::Vec3 readCorner(TiXmlElement* point)
{
    QMath::Vec3 corner;
    Util::readValue(point->FirstChildElement("x"), corner.x);
    Util::readValue(point->FirstChildElement("y"), corner.y);
    return corner;
}

// A flip is set or clear, whatever number the file holds.
void readFlip(TiXmlElement* element, uint8_t& flip)
{
    // hash writes the flip bytes as they are, so storing 2 as 1 lets shapes mirrored alike hash
    // alike.
    unsigned char value = flip;
    if (Util::readValue(element, value))
        flip = value != 0 ? 1 : 0;
}

} // namespace

bool CustomShape::fromXML(TiXmlElement* element)
{
    CustomShape read;
    if (const char* named = element ? element->Attribute("name") : nullptr)
        read.name = named;
    bool tooMany = false;
    // A null element skips the loop and is refused below for having no corners.
    for (TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const std::string tag = child->ValueStr();
        const auto is = [&](const char* name) { return Util::CICompare(tag, name); };
        if (is("offset"))
            Util::readValue(child, read.rowOffset);
        else if (is("spacing"))
            Util::readValue(child, read.columnAspect);
        else if (is("point")) {
            // Once set, tooMany stays set: corner 4097 refuses the whole shape instead of cutting
            // it to 4096.
            tooMany = tooMany || int(read.points.size()) >= kMaxFileCorners;
            if (!tooMany)
                read.points.push_back(readCorner(child));
        } else if (is("vSpacing"))
            Util::readValue(child, read.verticalSpacing);
        else if (is("colHFlip"))
            readFlip(child, read.colHFlip);
        else if (is("rowHFlip"))
            readFlip(child, read.rowHFlip);
        else if (is("colVFlip"))
            readFlip(child, read.colVFlip);
        else if (is("rowVFlip"))
            readFlip(child, read.rowVFlip);
        else if (is("colAngleDelta"))
            Util::readValue(child, read.colAngleDelta);
        else if (is("rowAngleDelta"))
            Util::readValue(child, read.rowAngleDelta);
    }
    if (read.points.size() <= 2 || tooMany || !read.layoutIsSound()) {
        Loggin::instance()(LOG_WARN, "Trying to create a custom shape from invalid XML.\n");
        return false;
    }
    // read began with the defaults, so taking it also drops this record's old file path.
    read.isUserShape = true;
    read.isSaved = false;
    *this = std::move(read);
    return true;
}
