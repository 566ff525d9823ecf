#pragma once
// Documents as files from elsewhere, mutated and fuzzed, bring them: cut short,
// misframed, with unknown blocks or instances of nothing, with values out of
// their range. Each is built from a
// document of the program's own writer on the test grid (a painted cel 0 on
// layer 0 and frame 0, and a second frame) and must open repaired, with the
// corruption warning. The fuzzer's seeds hold them as damaged-<name>.fvd.
#include "DocumentFiles.h"
#include "textures/Texturer.h"

#include <functional>
#include <string>
#include <vector>

struct DamagedDocument {
    std::string name;
    std::string bytes;
};

namespace damaged {

inline FavelApp& app() { return FavelApp::instance(); }

inline std::string writtenDocument()
{
    app().mScripting.clearLog();
    Util::ByteWriter out;
    EXPECT_TRUE(app().writeDocument(out));
    return std::string(out.data(), out.size());
}

enum class Instance { None, OfTheFirstCel, OfNothing, OfAMissingCel, OfItself };

inline Favel& paintedCell() { return app().getCelAtIndex(0)->favels()[2 + 2 * FavelApp::FAVEL_WIDTH]; }

// A new document with two frames and cel 0 painted, and the instance on frame 1;
// then the damage, if any, is done to it before it is written.
inline std::string twoFrames(Instance instance, const std::function<void()>& damage = {})
{
    app().newFile();
    std::vector<KeyFrame> frames(2);
    app().replaceFrames(frames.data(), 2);
    app().rebuildFramesAndLayers();
    Favel& cell = paintedCell();
    cell.color[0] = cell.color[3] = 255;
    if (damage)
        damage();
    if (instance != Instance::None) {
        Cel* cel = app().justAddCel(0, 1, Cel::InstanceCel);
        EXPECT_NE(cel, nullptr);
        if (cel) {
            const uint32_t targets[] = {0, app().getCelAtIndex(0)->mUID, 0, 0xBEEF, cel->mUID};
            cel->mProperties.instanceTarget = targets[int(instance)];
        }
    }
    const std::string bytes = writtenDocument();
    app().newFile();
    return bytes;
}

inline size_t tagAt(const std::string& bytes, const char* tag)
{
    const size_t at = bytes.find(std::string(tag) + '\0');
    EXPECT_NE(at, std::string::npos) << tag;
    return at;
}

inline std::string withInt32(std::string bytes, size_t at, int32_t delta)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    v += uint32_t(delta);
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(v >> (8 * i));
    return bytes;
}

// Values out of their range, as no writer of this program makes them.
inline std::vector<DamagedDocument> outOfRange()
{
    const auto with = [](const char* name, const std::function<void()>& damage) {
        return DamagedDocument{name, twoFrames(Instance::None, damage)};
    };
    return {
        with("texture-id-past-the-store", [] { paintedCell().texID = 7; }),
        with("shard-mode-9", [] { paintedCell().shardShape = 9; }),
        with("canvas-mode-7", [] { app().getDocData().canvasMode = 7; }),
        with("export-type-9", [] { app().mExport.settings.type = 9; }),
        with("pixel-layer-16", [] { app().getLayer(0)->mStatic.pixelLayer = 16; }),
        with("tween-105", [] { app().getLayer(0)->mBuiltIn[Layer::OpacityRow].tweens.set(0, 105); }),
        with("garbled-property-set-name", [] { app().getLayer(0)->mBuiltIn[Layer::GlowRow].name = "Gl\x7fw Str"; }),
        with("cel-on-a-group",
             [] {
                 Layer* group = app().justAddLayer(Layer::LayerGroup, true);
                 auto* cel = new Cel(Cel::FavelCel);
                 cel->mProperties.layer = int16_t(group->mNumber);
                 cel->mProperties.firstFrame = 1;
                 app().adoptCel(cel);
             }),
    };
}

} // namespace damaged

inline std::vector<DamagedDocument> damagedDocuments()
{
    using namespace damaged;
    const std::string valid = twoFrames(Instance::None);
    const size_t firstBlock = tagAt(valid, "ExportSettings");
    const size_t versionBlock = tagAt(valid, "VersionData");
    const size_t exportLength = firstBlock + sizeof "ExportSettings";
    const size_t textureLength = tagAt(valid, "FavtureData") + sizeof "FavtureData";
    // The texture block without its last byte, framed as that long.
    std::string textureCut = withInt32(valid, textureLength, -1);
    textureCut.erase(textureLength + 4 + size_t(app().getTexturer().createSaveData().size) - 1, 1);
    const std::string unknown = FileBytes().block("Sprinkles", "abc").s;
    std::vector<DamagedDocument> documents = {
        {"instance-of-nothing", twoFrames(Instance::OfNothing)},
        {"instance-of-a-missing-cel", twoFrames(Instance::OfAMissingCel)},
        {"instance-of-itself", twoFrames(Instance::OfItself)},
        {"cut-after-the-modes", valid.substr(0, firstBlock)},
        {"cut-before-the-version-block", valid.substr(0, versionBlock)},
        {"block-one-byte-too-long", withInt32(valid, exportLength, 1)},
        {"block-one-byte-too-short", withInt32(valid, exportLength, -1)},
        {"unknown-block", valid.substr(0, versionBlock) + unknown + valid.substr(versionBlock)},
        {"texture-block-cut-short", textureCut},
    };
    for (DamagedDocument& d : outOfRange())
        documents.push_back(std::move(d));
    return documents;
}
