#pragma once
// The whole document as bytes, part by part: the records of the root and every layer,
// of every cel and key frame, and the settings block. Two documents are the same when
// every part is; the first part that differs names the difference.
#include "document/Favels.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using DocumentBytes = std::vector<std::pair<std::string, std::string>>;

inline std::string bytesOf(const BinaryData& data)
{
    return data.valid ? std::string(reinterpret_cast<const char*>(data.data), size_t(data.size)) : "(invalid)";
}

inline DocumentBytes documentBytes()
{
    FavelApp& app = FavelApp::instance();
    DocumentBytes parts;
    for (int n = -1; n < app.getLayerCount(); ++n)
        parts.emplace_back("layer " + std::to_string(n), bytesOf(app.getLayer(n)->toData()));
    for (int i = 0; i < app.getCelCount(); ++i)
        parts.emplace_back("cel " + std::to_string(i), bytesOf(app.getCelAtIndex(i)->createSaveData(true, false)));
    for (int f = 0; f < app.getNumAnimationFrames(); ++f) {
        const std::vector<char> frame = app.getKeyFrame(f).createSaveData();
        parts.emplace_back("frame " + std::to_string(f), std::string(frame.begin(), frame.end()));
    }
    unsigned char block[DocData::kBlockBytes] = {};
    app.getDocData().writeBlock(block);
    parts.emplace_back("settings", std::string(reinterpret_cast<const char*>(block), sizeof block));
    return parts;
}

// The document with the view (zoom and pan) left out: undo does not move the view.
inline DocumentBytes documentBytesWithoutView()
{
    DocData& doc = FavelApp::instance().getDocData();
    const float zoom = doc.zoom, panX = doc.viewPanX, panY = doc.viewPanY;
    doc.zoom = doc.viewPanX = doc.viewPanY = 0;
    DocumentBytes bytes = documentBytes();
    doc.zoom = zoom;
    doc.viewPanX = panX;
    doc.viewPanY = panY;
    return bytes;
}

// "" when both are the same document, else the first part that differs.
inline std::string firstDifference(const DocumentBytes& a, const DocumentBytes& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (a[i].first != b[i].first)
            return a[i].first + " / " + b[i].first;
        size_t at = 0;
        while (at < a[i].second.size() && at < b[i].second.size() && a[i].second[at] == b[i].second[at])
            ++at;
        return a[i].first + " at byte " + std::to_string(at) + " of " + std::to_string(a[i].second.size()) + " / " +
               std::to_string(b[i].second.size());
    }
    if (a.size() != b.size())
        return "part count " + std::to_string(a.size()) + " / " + std::to_string(b.size());
    return "";
}

// The history holds one step: undoing it gives the document from before, redoing it
// the one after, with the cels sound.
inline void expectOneUndoStep(const DocumentBytes& before)
{
    FavelApp& app = FavelApp::instance();
    const DocumentBytes after = documentBytes();
    app.undo(false);
    EXPECT_EQ(app.getUndoIndex(), 0) << "one step";
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
    app.redo(false);
    EXPECT_EQ(firstDifference(documentBytes(), after), "");
    EXPECT_TRUE(app.verifyCels());
}
