#pragma once
// A pixel brush preset and the XML files that hold presets.
#include <string>
#include <vector>

class TiXmlElement;

// STAND-IN: for the pixel brush preset (its shape, dynamics, texture and shader
// settings); it keeps the preset's name, which is what tells presets apart here.
class Brush {
public:
    // False for an element without a name.
    bool fromXML(const TiXmlElement* element);
    // A new element "Brush" the caller owns.
    TiXmlElement* toXML() const;
    unsigned long hash() const;

    // Every child element "Brush" (in any case) that fromXML accepts; empty when
    // the file cannot be read.
    static std::vector<Brush> readBrushFile(const std::string& path);
    // Writes the root "Brushes" with one element per brush; false when the file
    // could not be written, which then keeps its previous content.
    static bool writeBrushFile(const std::vector<Brush>& brushes, const std::string& path);

    std::string mName;
};
