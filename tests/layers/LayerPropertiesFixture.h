/*
 * Puts a small document and five test shaders in place, then lets a test drive the dialog through
 * its real widgets. The document comes first, then the shaders go into the application's
 * catalogue, and last the layers refresh their shader data. The fixture owns the shaders while the
 * catalogue holds plain pointers to them, so teardown runs in reverse: dialog, catalogue entries,
 * document. A test calls open() before ui() or addEffect(), since both go through the dialog
 * pointer.
 */
#pragma once
// The layer properties dialog offscreen over a small document: two blend modes and
// three post effects loaded without GL, plain layers 0 and 1 of four frames with a
// cel each, layer 0 current at frame 2.
#include "layers/LayerPropertiesDialog.h"

#include "document/Cel.h"
#include "layers/GenericShaderPropertiesWidget.h"
#include "render/ShaderCatalogue.h"
#include "render/TykShader.h"

#include "EditorShaders.h"
#include "support/SmallDocument.h"
#include "ui_LayerPropertiesDialog.h"

#include <QListWidget>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

class LayerProperties : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        // Runs the setup edits so that they leave no undo steps; tests can then expect an empty
        // history before their own first edit.
        withoutRecords([] {
            makeDocument(2, 4);
            for (int layer = 0; layer < 2; ++layer)
                app().justAddCel(layer, 0, Cel::FavelCel);
            app().rebuildFramesAndLayers();
            app().setLayerAndFrameDirectly(0, 2);
        });
        const std::string amount = "UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)\nvoid main() {}\n";
        blends.push_back(editortest::loadShader("Normal", amount));
        blends.push_back(editortest::loadShader("Screen", amount));
        // Blur alone declares a category, which gives the add menu both categorised and
        // uncategorised effects.
        effects.push_back(editortest::loadShader("Blur", "#define CATEGORY Softening\n" + amount));
        effects.push_back(editortest::loadShader("Sharpen", amount));
        effects.push_back(editortest::loadShader("Tint", "UI_Uniform_Color4(Shade, 1.0, 0.5, 0.0, 1.0)\nvoid main() {}\n"));
        ShaderCatalogue& catalogue = app().getShaderCatalogue();
        for (const auto& shader : blends) {
            ASSERT_TRUE(shader);
            catalogue.mBlendShaders.push_back(shader.get());
        }
        for (const auto& shader : effects) {
            ASSERT_TRUE(shader);
            catalogue.mPostShaders.push_back(shader.get());
        }
        // The layers were made before the shaders loaded; a document's sets carry their uniforms.
        for (int n = 0; n < 2; ++n)
            layer(n).updateShaderMetaData();
    }

    void TearDown() override
    {
        dialog.reset();
        ShaderCatalogue& catalogue = app().getShaderCatalogue();
        // Cuts the tail by the number added in SetUp, so entries that were there earlier stay;
        // this relies on the fixture's shaders still being last.
        catalogue.mBlendShaders.resize(catalogue.mBlendShaders.size() - blends.size());
        catalogue.mPostShaders.resize(catalogue.mPostShaders.size() - effects.size());
        SmallDocument::TearDown();
    }

    // On a second call the new dialog is built before the old one is destroyed, and references
    // from earlier ui() calls then dangle.
    LayerPropertiesDialog& open()
    {
        dialog = std::make_unique<LayerPropertiesDialog>(nullptr);
        return *dialog;
    }
    Ui_LayerPropertiesDialog& ui() { return *dialog->ui; }
    static Layer& layer(int n = 0) { return *app().getLayer(n); }

    // Chooses the add menu's entry of that text, in a submenu or not.
    void addEffect(const QString& name)
    {
        // findChildren searches recursively, which is how entries inside submenus are reached.
        for (QAction* action : dialog->addEffectMenu()->findChildren<QAction*>())
            if (action->text() == name) {
                emit dialog->addEffectMenu()->triggered(action);
                return;
            }
        ADD_FAILURE() << "no menu entry " << name.toStdString();
    }
    static std::vector<std::string> effectNames(const Layer& l)
    {
        std::vector<std::string> names;
        for (const auto& effect : l.mPostEffects)
            names.push_back(effect->name);
        return names;
    }
    std::vector<std::string> listNames()
    {
        std::vector<std::string> names;
        for (int r = 0; r < ui().mPostEffectList->count(); ++r)
            names.push_back(ui().mPostEffectList->item(r)->text().toStdString());
        return names;
    }

    // Declared before the dialog, so that the dialog is destroyed ahead of the shaders.
    std::vector<std::unique_ptr<TykShader>> blends;
    std::vector<std::unique_ptr<TykShader>> effects;
    std::unique_ptr<LayerPropertiesDialog> dialog;
};
