// The main window's opener of the layer properties dialog and the commands that open
// it: a locked layer is refused, the dialog opens on the effect or page asked for,
// the menus and the desktop's file opens wait while it runs, and a new adjustment
// layer or a menu's effect whose dialog is cancelled is taken back; the timeline's
// layer options button and the document's cog open it.
#include "LiveWindow.h"

#include "animation/Timeline.h"
#include "commands/Akt.h"
#include "layers/CurvesWidget.h"
#include "layers/LayerPropertiesDialog.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/EffectMenus.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MenuDispatcher.h"
#include "render/ShaderCatalogue.h"
#include "render/TykShader.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "ui_LayerPropertiesDialog.h"
#include "ui_Timeline.h"

#include <QAction>
#include <QApplication>
#include <QFileOpenEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Opens the real layer properties dialog by the window's own routes, has a ModalAnswerer press Ok
// or Cancel, and checks both what the dialog showed and what the document holds afterwards. The
// fixture builds a small post effect from files it writes and enters it in the application's
// catalogue, where menu actions can find it by name. An inspector copies out what exists only
// while the dialog is up. Those copies start from values such as -9 that no list row can have, or
// from false, so a dialog that never opened fails the test.
class Opener : public LiveWindow {
protected:
    void SetUp() override
    {
        LiveWindow::SetUp();
        withoutRecords([] { makeDocument(1, 2); });
        // Both files share this base path and have to be on disk before the shader is constructed
        // from it.
        const std::string base = testfiles::inHome("shaders/Blur");
        testfiles::writeFile(base + ".vert", "void main() { gl_Position = ftransform(); }\n");
        testfiles::writeFile(base + ".frag", "UI_Uniform_Float(Amount, 0.0, 1.0, 0.5)\nvoid main() {}\n");
        // The constructor reports failure through this reference, and the assertion keeps a shader
        // that did not load out of the catalogue.
        bool ok = false;
        blur = std::make_unique<TykShader>(base, ok);
        ASSERT_TRUE(ok);
        app().getShaderCatalogue().mPostShaders.push_back(blur.get());
    }
    void TearDown() override
    {
        // This removes whichever entry is last, so a test that adds a shader of its own must take
        // it off again before it ends.
        app().getShaderCatalogue().mPostShaders.pop_back();
        LiveWindow::TearDown();
    }

    // Owns the shader. The catalogue and the ShaderProperties made in the tests are given the bare
    // pointer.
    std::unique_ptr<TykShader> blur;
};

// Yields null for any other kind of dialog, which lets an inspector tell them apart.
LayerPropertiesDialog* asLayerDialog(QDialog& dialog) { return qobject_cast<LayerPropertiesDialog*>(&dialog); }

TEST_F(Opener, ALockedLayerIsRefusedWithAWarning)
{
    app().getLayer(0)->mStatic.locked = true;
    // No dialog is expected; if one did open, the answerer would close and count it instead of
    // leaving the test waiting.
    testsupport::ModalAnswerer answerer(QMessageBox::Ok);
    EXPECT_FALSE(window().showLayerPropertiesWindow(false, -1));
    EXPECT_EQ(answerer.dialogsSeen(), 0);
    EXPECT_EQ(app().mWarningText, "The selected layer is locked.");
}

TEST_F(Opener, TheDialogOpensOnTheEffectOrPageAskedFor)
{
    app().getLayer(0)->addPostShader(ShaderProperties(blur.get()));
    // An effect index wins over the blend flag: {true, 0} selects effect row 0 and leaves the page
    // list without a current row. The layer has one effect, so index 5 is out of range and falls
    // back to page 0.
    struct Case {
        bool blend;
        int effect;
        int page, row;
    } cases[] = {{false, -1, 0, -1}, {true, -1, 1, -1}, {true, 0, -1, 0}, {false, 5, 0, -1}};
    for (const Case& c : cases) {
        testsupport::ModalAnswerer answerer(QMessageBox::Ok);
        int page = -9, row = -9;
        QSize size;
        // The lists belong to the dialog, so they are read while it runs. A failed assertion in
        // here leaves only the lambda, and the -9 values then fail the checks below.
        answerer.setInspector([&](QDialog& d) {
            LayerPropertiesDialog* dialog = asLayerDialog(d);
            ASSERT_TRUE(dialog);
            page = dialog->ui->mTopList->currentRow();
            row = dialog->ui->mPostEffectList->currentRow();
            size = dialog->size();
        });
        EXPECT_TRUE(window().showLayerPropertiesWindow(c.blend, c.effect));
        EXPECT_EQ(page, c.page) << c.blend << " " << c.effect;
        EXPECT_EQ(row, c.row) << c.blend << " " << c.effect;
        EXPECT_EQ(size, QSize(520, 520));
    }
}

// The layer tree's double-clicks on a row's name: the layer and its property rows open
// the dialog on their page or effect; the Transform row picks the transform tool.
TEST_F(Opener, ADoubleClickOnALayerTreeRowOpensItsPageOrPicksTheTransformTool)
{
    app().getLayer(0)->addPostShader(ShaderProperties(blur.get()));
    // The blend row shows for a mode other than Normal.
    app().getLayer(0)->mStatic.blendMode = "Multiply";
    // Row rectangles and hit tests need a window that has been shown and laid out.
    window().show();
    ZwLayerTree* tree = window().getTimeline()->getLayerTable();
    ASSERT_NE(tree, nullptr);
    // Set once for the whole loop: the first three cases must leave this tool alone, and the
    // Transform row comes last because it changes it.
    app().setTool(FavelApp::SELECT);
    const struct {
        const char* what;
        int property; // -1: the layer's own row
        int page, effectRow; // -9: no dialog
    } cases[] = {
        {"the layer", -1, 0, -1},
        {"its blend row", Layer::BlendRow, 1, -1},
        {"its effect", Layer::FirstPostEffectRow, -1, 0},
        {"its Transform row", Layer::TransformRow, -9, -9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A cancelled dialog puts the layer's rows back anew: each case finds its row.
        Layer* layer = app().getLayer(0);
        // Property rows can be clicked only under an expanded layer, so the layer's flag is set
        // before the refresh and the row is looked up after it.
        layer->expanded = true;
        tree->refresh(true);
        tree->expand(tree->getIndexForThing(tree->rootIndex(), layer, -1));
        // The cast gives both arms of the conditional the same pointer type.
        LayerRow* row = c.property < 0 ? static_cast<LayerRow*>(layer) : layer->getProperty(c.property);
        const QModelIndex index = tree->getIndexForThing(tree->rootIndex(), row, -1);
        ASSERT_TRUE(index.isValid());
        tree->scrollTo(index);
        const QRect shown = tree->visualRect(index);
        ASSERT_FALSE(shown.isEmpty());
        // Makes sure that the click will land on the intended row and not on a neighbour or
        // outside the visible part.
        ASSERT_EQ(tree->indexAt(shown.center()), index);
        testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
        int page = -9, effectRow = -9;
        answerer.setInspector([&](QDialog& d) {
            LayerPropertiesDialog* dialog = asLayerDialog(d);
            ASSERT_TRUE(dialog);
            page = dialog->ui->mTopList->currentRow();
            effectRow = dialog->ui->mPostEffectList->currentRow();
        });
        QMouseEvent click(QEvent::MouseButtonDblClick, shown.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // An item view receives its mouse events through its viewport, and visualRect gives
        // viewport coordinates, so the centre needs no conversion.
        QCoreApplication::sendEvent(tree->viewport(), &click);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(effectRow, c.effectRow);
        EXPECT_EQ(answerer.dialogsSeen(), c.page == -9 ? 0 : 1);
        // The Transform row opens no dialog and shows its effect here instead, in the tool that is
        // now current.
        EXPECT_EQ(app().getCurrentToolSlot(), c.page == -9 ? FavelApp::LAYER_TRANSFORM : FavelApp::SELECT);
    }
    app().setTool(FavelApp::SELECT);
}

TEST_F(Opener, WhileItRunsTheMenusAndTheDesktopsFileOpensWait)
{
    const std::string path = testfiles::inHome("other.fvd");
    const std::string opening = "got request for file open " + path;
    QAction effect("Blur");
    // The bare action passes for a menu's effect entry: its text is the effect's name and its
    // status tip the one the constant provides.
    effect.setStatusTip(kEffectEntryTip);
    // File open events are sent to the application object, so the window sees them only as an
    // event filter on it.
    qApp->installEventFilter(&window());
    testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
    LogTail log;
    bool asked = false;
    answerer.setInspector([&](QDialog&) {
        // The answerer may offer the dialog again while it closes.
        if (std::exchange(asked, true))
            return;
        window().menus()->dispatcher().dispatch(&effect, false);
        QFileOpenEvent open(QString::fromStdString(path));
        QCoreApplication::sendEvent(qApp, &open);
        EXPECT_FALSE(log.has(opening));
    });
    window().showLayerPropertiesWindow(false, -1);
    qApp->removeEventFilter(&window());
    EXPECT_TRUE(log.has("waits until the open dialog or export has finished"));
    // The effect must be absent after the dialog as well, and the log line above shows that the
    // action was held back rather than never dispatched.
    EXPECT_TRUE(app().getLayer(0)->mPostEffects.empty());
    // Gives a request put off to the event loop its chance to run; the filter is not needed for
    // that.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.has(opening)) << "the file opens once the dialog is closed";
}

TEST_F(Opener, ACancelledDialogTakesBackTheNewAdjustmentLayerOrEffect)
{
    const int layers = app().getLayerCount();
    {
        testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
        // Changes a setting before the cancel, so there is an edit as well as a new layer to take
        // back.
        cancel.setInspector([](QDialog& d) { asLayerDialog(d)->ui->mHalftoneBox->setChecked(true); });
        Akt::doAction(Akt::NewLayerAdjustment, 1.0f);
        EXPECT_EQ(cancel.dialogsSeen(), 1);
    }
    EXPECT_EQ(app().getLayerCount(), layers);
    // The next redo is the layer's addition, which shows that the halftone edit left no step of
    // its own on top.
    EXPECT_EQ(app().getRedoName(), "Add Layer") << "no cancelled edit is left to redo";

    QAction effect("Blur");
    effect.setStatusTip(kEffectEntryTip);
    {
        testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
        window().menus()->dispatcher().dispatch(&effect, false);
    }
    EXPECT_TRUE(app().getLayer(0)->mPostEffects.empty());

    testsupport::ModalAnswerer ok(QMessageBox::Ok);
    Akt::doAction(Akt::NewLayerAdjustment, 1.0f);
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    // Indices start at 0, so the old count is the index of a layer added at the end.
    EXPECT_EQ(app().getLayer(layers)->mType, Layer::LayerAdjustment);
}

TEST_F(Opener, AnAddedCurvesEffectOpensOnItsPlot)
{
    // Filled only when the catalogue has no Curves effect yet, and so also the sign that an entry
    // has to be removed at the end.
    std::unique_ptr<TykShader> loaded;
    if (!app().getPostShader("Curves")) {
        loaded = ShaderCatalogue::makeEffectShader("./Resources/Shaders/Post Effects/Curves.frag", "");
        app().getShaderCatalogue().mPostShaders.push_back(loaded.get());
    }
    QAction effect("Curves");
    effect.setStatusTip(kEffectEntryTip);
    bool plot = false;
    {
        testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
        cancel.setInspector([&](QDialog& d) {
            LayerPropertiesDialog* dialog = asLayerDialog(d);
            auto* curves = qobject_cast<CurvesWidget*>(dialog->effectEditor());
            // isHidden tells whether the widget itself was hidden, whatever the state of its
            // parents. The plot counts only if the editor is a curves widget, both it and its area
            // are unhidden, and the new effect is the selected row.
            plot = curves && !curves->isHidden() && !dialog->ui->mShaderArea->isHidden() &&
                   dialog->ui->mPostEffectList->currentRow() == 0;
        });
        window().menus()->dispatcher().dispatch(&effect, false);
    }
    EXPECT_TRUE(plot);
    EXPECT_TRUE(app().getLayer(0)->mPostEffects.empty()) << "the cancelled effect is taken back";
    // The entry goes before its shader is destroyed at the end of the test, and the fixture's
    // shader is then last again for TearDown.
    if (loaded)
        app().getShaderCatalogue().mPostShaders.pop_back();
}

TEST_F(Opener, TheTimelinesLayerOptionsAndTheDocumentsCogOpenTheDialog)
{
    Timeline* line = window().getTimeline();
    ASSERT_TRUE(line);
    app().getLayer(0)->addPostShader(ShaderProperties(blur.get()));
    QToolButton cog;
    cog.setWhatsThis("Root Cog");
    // This form of connect is resolved at run time: a misspelt slot would give just a warning, and
    // the cog's case would then fail with no dialog seen.
    QObject::connect(&cog, SIGNAL(clicked()), line, SLOT(button()));
    struct Case {
        const char* what;
        Layer::LayerType type;
        QAbstractButton* button;
        int layer, row; // current while the dialog runs, the effect it shows
    };
    // Both layer cases use the same layer and effect, so the type alone decides whether the dialog
    // opens on effect row 0 or on none. For the cog the current layer is -1 while the dialog runs.
    const Case cases[] = {
        {"a layer's options", Layer::LayerPlain, line->form().mLayerOptionsButton, 0, -1},
        {"an adjustment layer's options", Layer::LayerAdjustment, line->form().mLayerOptionsButton, 0, 0},
        {"the document's cog", Layer::LayerPlain, &cog, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().getLayer(0)->mType = c.type;
        app().setLayer(0);
        testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
        int layer = -9, row = -9;
        answerer.setInspector([&](QDialog& d) {
            if (LayerPropertiesDialog* dialog = asLayerDialog(d)) {
                layer = app().getCurrentLayer();
                row = dialog->ui->mPostEffectList->currentRow();
            }
        });
        c.button->click();
        EXPECT_EQ(answerer.dialogsSeen(), 1);
        EXPECT_EQ(layer, c.layer);
        EXPECT_EQ(row, c.row);
        // Matters most for the cog, where the current layer has to return from -1 to 0.
        EXPECT_EQ(app().getCurrentLayer(), 0) << "the current layer again";
    }
    app().getLayer(0)->mType = Layer::LayerPlain;
}

} // namespace
