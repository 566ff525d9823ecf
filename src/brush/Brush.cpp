#include "brush/Brush.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"

#include <functional>

bool Brush::fromXML(const TiXmlElement* element)
{
    const TiXmlElement* name = element ? element->FirstChildElement("name") : nullptr;
    std::string text;
    if (!name || !Util::readValue(const_cast<TiXmlElement*>(name), text) || text.empty())
        return false;
    mName = text;
    return true;
}

TiXmlElement* Brush::toXML() const
{
    auto* element = new TiXmlElement("Brush");
    element->LinkEndChild(Util::makeElementWithNameAndValue("name", mName));
    return element;
}

unsigned long Brush::hash() const { return static_cast<unsigned long>(std::hash<std::string>()(mName)); }

std::vector<Brush> Brush::readBrushFile(const std::string& path)
{
    std::vector<Brush> brushes;
    const std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(path);
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    for (const TiXmlElement* child = root ? root->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        Brush brush;
        if (Util::CICompare(child->ValueStr(), "Brush") && brush.fromXML(child))
            brushes.push_back(brush);
    }
    return brushes;
}

bool Brush::writeBrushFile(const std::vector<Brush>& brushes, const std::string& path)
{
    TiXmlDocument document;
    auto* root = new TiXmlElement("Brushes");
    document.LinkEndChild(root);
    for (const Brush& brush : brushes)
        root->LinkEndChild(brush.toXML());
    TiXmlPrinter printer;
    document.Accept(&printer);
    if (!Util::writeFileAtomically(path, printer.CStr(), int64_t(printer.Size())).ok()) {
        Loggin::instance()(LOG_WARN, "Couldn't write the brushes to %s\n", path.c_str());
        return false;
    }
    return true;
}
