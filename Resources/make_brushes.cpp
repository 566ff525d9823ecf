// Makes the built-in brush presets, "Resources/Pixel Brushes.xml", with the program's
// own brush writer. Run it from the source tree after the build has rendered the tips
// of Resources/BrushTextures (scripts/make-brushes.sh does both); the same program
// always writes the same file.
//
//     make_brushes <output file>
#include "brush/Brush.h"

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The path the presets name their tip by, relative to the program's folder.
const char* const kGrainTip = "./Resources/BrushTextures/Grain.png";

Brush preset(const char* name, const char* category, const std::function<void(Brush&)>& set)
{
    Brush brush;
    brush.name = name;
    brush.category = category;
    set(brush);
    return brush;
}

std::vector<Brush> presets()
{
    return {
        preset("Paint", "Base", [](Brush& b) {
            b.hardness = 1.0f;
            b.spacing = 0.1f;
            b.penPressure = 1;
        }),
        preset("Soft Round", "Base", [](Brush& b) {
            b.hardness = 0.0f;
            b.spacing = 0.1f;
            b.penPressure = 4;
        }),
        preset("Pencil", "Base", [](Brush& b) {
            b.setBrushType(BrushType::Pencil);
            b.supportsHardness = false;
        }),
        preset("Square", "Base", [](Brush& b) {
            b.shape = BrushShape::Square;
            b.supportsHardness = false;
            b.spacing = 0.1f;
        }),
        preset("Airbrush", "Textured", [](Brush& b) {
            b.setBrushType(BrushType::Airbrush);
            b.flow = 0.2f;
            b.spacing = 0.05f;
            b.penPressure = 32;
        }),
        preset("Grain", "Textured", [](Brush& b) {
            b.texture = GLTexture::getSharedTexture(kGrainTip);
            b.shape = BrushShape::Texture;
            b.spacing = 0.25f;
            b.rotationJitter = 360.0f;
            b.sizeJitter = 0.2f;
            b.positionJitter = 0.1f;
            b.penPressure = 1;
        }),
    };
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_brushes <output file>\n");
        return 2;
    }
    const std::vector<Brush> brushes = presets();
    for (const Brush& brush : brushes) {
        if (brush.shape == BrushShape::Texture && !brush.tipImage()) {
            std::fprintf(stderr, "make_brushes: the tip of %s is missing; build the pictures first\n",
                         brush.name.c_str());
            return 1;
        }
    }
    return Brush::writeBrushFile(brushes, argv[1]) ? 0 : 1;
}
