// Copy and paste of the timeline's selections as locators: copying names the rows,
// cels or keys selected in the focused tree; pasting copies a property key onto a
// property row's frame, or post effects onto a layer.
#include "animation/LocatorClipboard.h"
#include "animation/Timeline.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "layers/LayerModel.h"
#include "layers/LayerRow.h"
#include "layers/PropertyRoot.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "ui_Timeline.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <cstdio>

namespace {

// Cuts the text into records of kTextLength characters; a shorter remainder at the end is dropped,
// and empty text gives an empty list.
std::vector<Locator> parse(const std::string& data)
{
    std::vector<Locator> out;
    for (size_t at = 0; at + Locator::kTextLength <= data.size(); at += Locator::kTextLength)
        out.emplace_back(data.substr(at, Locator::kTextLength));
    return out;
}

void putOnClipboard(const std::string& data)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // The token of the document open at the copy goes along with the data; pasteSelection hands
    // unpack the token of the document open at the paste.
    const std::string token = LocatorClipboard::documentToken(FavelApp::instance().document());
    // The clipboard takes ownership of the mime data, hence the release().
    clipboard->setMimeData(LocatorClipboard::pack(data, token).release());
    Loggin::instance()(LOG_ECHO, "Copy %i bytes of locator data to the clipboard\n", int(data.size()));
}

// Null counts as no post effect, so one locator that doesn't resolve keeps pasteSelection from
// treating the list as effects.
bool isPostEffect(const ShaderProperties* set) { return set && set->kind == ShaderProperties::PostEffect; }

// A kind outside the table is as unreadable as kind 0.
bool knownKind(const Locator& l) { return l.kind > Locator::Invalid && l.kind <= Locator::LoopEnd; }

// Whether every locator names a live layer with a known kind.
bool allResolve(const std::vector<Locator>& all)
{
    FavelApp& app = FavelApp::instance();
    // Layer -1 passes too, and so does an empty list as a whole. The property a locator names is
    // not looked up here; the callers resolve it themselves.
    return std::all_of(all.begin(), all.end(), [&](const Locator& l) {
        return knownKind(l) && l.layer >= -1 && l.layer < app.getLayerCount();
    });
}

} // namespace

// The layer tree's focus is tested before the cel table's. With neither focused the result is
// false and the clipboard keeps what it had.
bool Timeline::copySelection(bool testOnly, std::string& text)
{
    text = "Copy Item";
    ZwLayerTree& layers = *mUI->mLayerTable;
    ZwLayerTree& cels = *mUI->mCelTable;
    std::string data;
    bool copied = false;
    if (layers.hasFocus()) {
        data = layers.getLocatorDataForSelection();
        const std::vector<Locator> all = parse(data);
        if (all.size() == 1 && all[0].kind == Locator::LayerRowKind)
            text = "Copy Layer";
        else if (all.size() == 1 && all[0].kind == Locator::Property)
            text = "Copy Property";
        // The layer tree's selection is copied whatever it holds; several rows, or a row of
        // another kind, just keep the general text.
        copied = true;
    } else if (cels.hasFocus()) {
        data = cels.getLocatorDataForSelection();
        const std::vector<Locator> all = parse(data);
        if (!testOnly) {
            std::printf("Focus is celtable with %i selections\n", int(all.size()));
            for (const Locator& l : all)
                std::printf("Locator:  %s\n", l.getDescription().c_str());
        }
        // Column 0 stands before the frames, so a current cell in column 5 is asked for a key at
        // frame 4.
        const QModelIndex current = cels.currentIndex();
        LayerRow* row = LayerModel::rowOf(current);
        // The cel table copies one index at a time. For several the locators are gathered and
        // printed, but false keeps them off the clipboard.
        if (cels.selectionModel()->selectedIndexes().size() > 1) {
            copied = false;
        } else if (celSelectionIsAllCels()) {
            text = "Copy Cel";
            copied = true;
        } else if (row && row->asShaderProperties() && row->hasKeyAtFrame(current.column() - 1)) {
            text = "Copy Property Key";
            copied = true;
            if (!testOnly)
                std::printf("got a property\n");
        }
    }
    if (copied && !testOnly)
        putOnClipboard(data);
    return copied;
}

// The clipboard's data is checked first, then the target row, then whether the two fit together.
// The document is changed only after the last check, so a refused paste leaves it as it was.
bool Timeline::pasteSelection(bool testOnly, std::string& text)
{
    text = "Paste Data";
    FavelApp& app = FavelApp::instance();
    const LocatorClipboard::Unpacked data =
        LocatorClipboard::unpack(QApplication::clipboard()->mimeData(), LocatorClipboard::documentToken(app.document()));
    if (!data.present)
        return false;
    std::printf("Paste:  locator data size:  %i bytes\n", data.bytes);
    const std::vector<Locator>& all = data.locators;
    if (!data.accepted || !allResolve(all))
        return false;
    const bool treeFocus = mUI->mLayerTable->hasFocus();
    const bool oneKey = all.size() == 1 && all[0].kind == Locator::PropertyKey;
    // The test for an empty list is needed because all_of is true of one, and a paste of nothing
    // would then report success.
    const bool effects = treeFocus && !all.empty() && std::all_of(all.begin(), all.end(), [](const Locator& l) {
        return l.kind == Locator::Property && isPostEffect(l.resolveProperty());
    });
    // Used for a single key only, where it is the name of the property set the key belongs to; it
    // stays empty if that set doesn't resolve.
    std::string shader;
    for (const Locator& l : all)
        if ((l.kind == Locator::Property || l.kind == Locator::PropertyKey) && l.resolveProperty())
            shader = l.resolveProperty()->name;
    // When the layer tree lacks the focus the cel table's current index is the target, even if the
    // focus is in neither.
    const QModelIndex target = (treeFocus ? mUI->mLayerTable : mUI->mCelTable)->currentIndex();
    LayerRow* row = LayerModel::rowOf(target);
    Layer* layer = row ? row->getLayer() : nullptr;
    if (!layer)
        return false;
    if (!testOnly)
        std::printf("layerrow is %s\n", row->getDescription().c_str());
    // A current index in column 0 passes frame -1, which pastePropertyKey refuses.
    if (oneKey)
        return pastePropertyKey(all[0], *row, *layer, target.column() - 1, shader, testOnly, text);
    if (!effects)
        return false;
    text = "Paste Property";
    // Effects can be dropped on a layer's own row or on its property root; other rows are refused.
    if (!row->asLayer() && !row->asPropertyRoot())
        return false;
    if (!testOnly) {
        UndoLinker linker(app, "Copy Post Effect", false);
        // Each locator resolved to a post effect when effects was worked out, so the pointer is
        // not tested again.
        for (const Locator& l : all)
            layer->copyPFXShader(l.resolveProperty(), 0);
    }
    return true;
}

bool Timeline::pastePropertyKey(const Locator& key, LayerRow& row, Layer& layer, int frame, const std::string& shader,
                                bool testOnly, std::string& text)
{
    text = "Paste Property Key";
    ShaderProperties* source = key.resolveProperty();
    ShaderProperties* target = row.asShaderProperties();
    if (!testOnly)
        Loggin::instance()(LOG_ECHO, "Trying to paste property key from %s to shader %s\n", key.getDescription().c_str(),
                           shader.c_str());
    // A key goes only onto a property row whose set has the same name as the key's own.
    if (!target || target->name != shader) {
        if (!testOnly)
            Loggin::instance()(LOG_ECHO, "Shader names don't match\n");
        return false;
    }
    // An unresolved source leaves shader empty, which a target with an empty name would match, so
    // source needs its own test. The key's frame comes from clipboard data and must lie within 0
    // to kFrames - 1.
    if (!source || frame < 0 || key.frame < 0 || key.frame >= Layer::kFrames)
        return false;
    if (!testOnly) {
        Loggin::instance()(LOG_ECHO, "Pasting property key\n");
        layer.copyPropertyKeyframe(source, target, key.frame, frame);
    }
    // A test reaches this point through the same checks as a real paste, so its answer tells
    // whether the paste would go ahead.
    return true;
}
