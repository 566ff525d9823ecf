#pragma once
// Helpers for timeline edits on small documents: cels placed by name without undo
// records, the frame table and each layer's cel list read back by name, and the
// records one user step should leave.
#include "support/SmallDocument.h"

#include <gtest/gtest.h>

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace timeline {

inline FavelApp& app() { return FavelApp::instance(); }

// A cel named name on the layer from the frame on; no undo record.
inline Cel* place(int layer, int frame, const std::string& name, Cel::CelType type = Cel::FavelCel)
{
    app().setUndoSuspended(true);
    Cel* cel = app().justAddCel(layer, frame, type);
    app().setUndoSuspended(false);
    if (cel)
        cel->mProperties.name = name;
    return cel;
}

inline Cel* instanceOf(const Cel* master, int layer, int frame, const std::string& name)
{
    Cel* instance = place(layer, frame, name, Cel::InstanceCel);
    instance->mProperties.instanceTarget = master->mUID;
    return instance;
}

// The table position of the cel with the name; -1 when there is none.
inline int indexOf(const std::string& name)
{
    for (int i = 0; i < app().getCelCount(); ++i) {
        if (app().getCelAtIndex(i)->mProperties.name == name)
            return i;
    }
    return -1;
}

// An active cel loop over start..end on the layer, the tables rebuilt.
inline void loop(int layer, int start, int end, int mode = 0)
{
    Layer::CelLoop l;
    l.start = int16_t(start);
    l.end = int16_t(end);
    l.active = 1;
    l.mode = uint8_t(mode);
    app().getLayer(layer)->mStatic.loops.push_back(l);
    app().rebuildFramesAndLayers();
}

// An opacity key of the layer at the frame.
inline void keyOpacity(int layer, int frame)
{
    Layer::DynamicProps d;
    d.opacityKey = true;
    d.opacity = 0.5f;
    app().getLayer(layer)->setTimeData(d, frame, false, false);
}

// Starts the edit at (layer, frame) with an empty history and script log.
inline void startAt(int layer, int frame)
{
    app().setUndoSuspended(true);
    app().setCel(layer, frame);
    app().setUndoSuspended(false);
    app().clearUndo();
    app().mScripting.clearLog();
}

// The cel each frame shows on the layer, by name: "A|A|B|-".
inline std::string shown(int layer)
{
    std::string row;
    for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
        const Cel* cel = app().getCelAtIndex(app().getKeyFrame(f).celInLayer[layer]);
        row += (f ? "|" : "") + (cel ? cel->mProperties.name : std::string("-"));
    }
    return row;
}

// The layer's cels in frame order with their key frames: "A@0,B@2".
inline std::string keys(int layer)
{
    std::string list;
    for (const Cel* cel : app().getLayer(layer)->mCels)
        list += (list.empty() ? "" : ",") + cel->mProperties.name + "@" +
                std::to_string(cel->mProperties.firstFrame);
    return list;
}

inline std::string loops(int layer)
{
    std::string list;
    for (const Layer::CelLoop& l : app().getLayer(layer)->mStatic.loops)
        list += (list.empty() ? "" : ",") + std::to_string(l.start) + "-" + std::to_string(l.end);
    return list;
}

// The frames after 0 at which the layer's opacity is keyed: "3,5".
inline std::string opacityKeys(int layer)
{
    std::string list;
    const ShaderProperties& opacity = app().getLayer(layer)->mBuiltIn[Layer::OpacityRow];
    for (int f = 1; f < app().getNumAnimationFrames(); ++f) {
        if (opacity.keyFlags[size_t(f)])
            list += (list.empty() ? "" : ",") + std::to_string(f);
    }
    return list;
}

// The records of one user step, oldest first: each carries the step's name, and
// all but the newest are undone together with the next.
inline std::vector<Record> step(const std::string& group, const std::vector<std::pair<int, std::string>>& kinds)
{
    std::vector<Record> list;
    for (size_t i = 0; i < kinds.size(); ++i)
        list.push_back(Record{kinds[i].first, kinds[i].second, i + 1 < kinds.size(), group});
    return list;
}

// A parameterised case's description as a test name.
inline std::string testName(const char* what)
{
    std::string name = what;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Kinds and names of the records the timeline edits make.
inline const std::pair<int, std::string> kChangeCel{UndoField::ChangeCel, "Change Cel"};
inline const std::pair<int, std::string> kAddCel{UndoField::AddCel, "Add Cel"};
inline const std::pair<int, std::string> kDeleteCel{UndoField::DeleteCel, "Delete Cel"};
inline const std::pair<int, std::string> kDuplicateCel{UndoField::DuplicateCel, "Duplicate Cel"};
inline const std::pair<int, std::string> kCelData{UndoField::SetCelProperties, "Set Cel Data"};
inline const std::pair<int, std::string> kLayerData{UndoField::SetLayerStaticProperties, "Set Layer Data"};
inline const std::pair<int, std::string> kInsertSlice{UndoField::InsertPropertySlice, "Insert Property Slice"};
inline const std::pair<int, std::string> kRemoveSlice{UndoField::RemovePropertySlice, "Remove Property Slice"};
inline const std::pair<int, std::string> kInsertCel{UndoField::InsertPropertySlice, "Insert Cel"};
inline const std::pair<int, std::string> kRemoveCel{UndoField::RemovePropertySlice, "Remove Cel"};
inline std::pair<int, std::string> frames(const std::string& name) { return {UndoField::ModifyFrames, name}; }

} // namespace timeline

class TimelineDocument : public SmallDocument {
protected:
    // Checks what a frame or cel script expects its edit to leave: the frame rows and cel
    // lists of every layer, layer 0's loops, the current frame and the step's records,
    // and the same rows once rebuilt from the cels.
    template <class Script>
    static void expectOutcome(const Script& script)
    {
        ASSERT_TRUE(timeline::app().verifyCels());
        for (int l = 0; l < script.layers; ++l) {
            EXPECT_EQ(timeline::shown(l), script.rows[size_t(l)]) << "layer " << l;
            EXPECT_EQ(timeline::keys(l), script.cels[size_t(l)]) << "layer " << l;
        }
        EXPECT_EQ(timeline::loops(0), script.loops);
        EXPECT_EQ(timeline::app().getCurrentFrame(), script.currentFrame);
        EXPECT_EQ(records(), script.undo);
        timeline::app().rebuildFramesAndLayers();
        for (int l = 0; l < script.layers; ++l)
            EXPECT_EQ(timeline::shown(l), script.rows[size_t(l)]) << "layer " << l << " rebuilt from its cels";
    }
};
