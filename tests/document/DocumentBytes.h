#pragma once
// The open document as a save writes it: the records of the root and every layer,
// of every cel and every frame, and the settings block, one after another. Equal
// results before and after an edit mean the edit left nothing a file would keep.
#include "document/Favels.h"
#include "document/Layer.h"

#include <string>
#include <vector>

inline std::string documentBytes()
{
    FavelApp& app = FavelApp::instance();
    std::string out;
    const auto add = [&out](const BinaryData& record) {
        out += std::to_string(record.valid ? record.size : -1) + ":";
        if (record.valid)
            out.append(reinterpret_cast<const char*>(record.data), size_t(record.size));
    };
    for (int l = -1; l < app.getLayerCount(); ++l)
        add(app.getLayer(l)->toData());
    for (int i = 0; i < app.getCelCount(); ++i)
        add(app.getCelAtIndex(i)->createSaveData(false, false));
    for (int f = 0; f < app.getNumAnimationFrames(); ++f) {
        const std::vector<char> record = app.getKeyFrame(f).createSaveData();
        out += std::to_string(record.size()) + ":";
        out.append(record.begin(), record.end());
    }
    std::vector<unsigned char> settings(DocData::kBlockBytes);
    app.getDocData().writeBlock(settings.data());
    out.append(settings.begin(), settings.end());
    return out;
}
