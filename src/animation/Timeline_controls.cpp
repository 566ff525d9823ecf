// The timeline's layer controls (opacity and glow keyed at the current frame), the
// thumbnail-size slider, the frame-count box and the check boxes of the layer-tree
// rows. While the panel fills its widgets (mIgnoreSignals) none of them acts.
#include "animation/Timeline.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "ui_Timeline.h"

#include <QScrollBar>
#include <QString>

#include <cstdio>

namespace {

// The layer a row widget names by its "LayerID", or null when it names none.
Layer* layerNamedBy(const QObject& widget)
{
    bool ok = false;
    const int n = widget.property("LayerID").toInt(&ok);
    FavelApp& app = FavelApp::instance();
    return ok && n >= -1 && n < app.getLayerCount() ? app.getLayer(n) : nullptr;
}

QString whatsThisOf(const QObject& sender)
{
    const auto* widget = qobject_cast<const QWidget*>(&sender);
    return widget ? widget->whatsThis() : QString();
}

} // namespace

void Timeline::sliderChanged(const int& value)
{
    if (sender() == mUI->mCelTable->horizontalScrollBar())
        mUI->mPlayheadTable->viewport()->update();
    if (mIgnoreSignals)
        return;
    if (sender() == mUI->mScaleSlider) {
        calcIconSize();
        updateSize();
        updateUI();
        return;
    }
    if (sender() == mUI->mOpacitySlider)
        keyLayerControl(Layer::OpacityRow, value / 255.0f, false);
    else if (sender() == mUI->mGlowSlider)
        keyLayerControl(Layer::GlowRow, mUI->mGlowSlider->adjustedValue(), false);
}

void Timeline::valueChanged(const double& value)
{
    if (mIgnoreSignals)
        return;
    if (sender() == mUI->mOpacitySpinner)
        keyLayerControl(Layer::OpacityRow, float(value), true);
    else if (sender() == mUI->mGlowSpinner)
        keyLayerControl(Layer::GlowRow, float(value), true);
}

// Stores opacity or glow as a key of the current layer at the current frame, leaving
// the undo record open for the changes that follow; perFrame reads the other rows at
// that frame instead of taking unanimated rows from frame 0.
void Timeline::keyLayerControl(int row, float value, bool perFrame)
{
    FavelApp& app = FavelApp::instance();
    Layer* layer = app.getLayer(app.getCurrentLayer());
    if (layer) {
        const int frame = app.getCurrentFrame();
        Layer::DynamicProps props = layer->dynamicData(frame, perFrame);
        if (row == Layer::OpacityRow) {
            props.opacity = value;
            props.opacityKey = true;
        } else {
            props.glow = value;
            props.glowKey = true;
        }
        app.setDynamicLayerProperty(row, layer->mNumber, frame, props, false);
        Util::redrawMainViewport("Timeline Slider Changed", true, true);
    }
    updateUI();
}

void Timeline::sliderReleased()
{
    if (mIgnoreSignals)
        return;
    FavelApp& app = FavelApp::instance();
    if (sender() == mUI->mOpacitySlider || sender() == mUI->mGlowSlider) {
        if (Layer* layer = app.getLayer(app.getCurrentLayer()))
            app.setDynamicLayerProperty(sender() == mUI->mGlowSlider ? Layer::GlowRow : Layer::OpacityRow,
                                        layer->mNumber, app.getCurrentFrame(),
                                        app.getCurrentLayerDynamicProperties(), true);
        else
            Util::debuggerBreak("No current layer found!");
    } else if (sender() == mUI->mScaleSlider) {
        Prefs& prefs = Prefs::instance();
        const int old = prefs.TimelinePreviewSize;
        prefs.TimelinePreviewSize = int(mUI->mScaleSlider->adjustedValue());
        prefs.setCallback();
        if (prefs.TimelinePreviewSize > old)
            app.updateAllFrames("Preview size changed");
    } else if (sender() == mUI->mFrameCountBox) {
        setFrameCount(mUI->mFrameCountBox->value());
        return;
    }
    updateUI();
}

// The frame count the box asks for: frames are added after the last one or the last
// ones removed, as one step; a removal that loses cels asks first.
void Timeline::setFrameCount(int count)
{
    FavelApp& app = FavelApp::instance();
    Util::GUISuspender suspender;
    const int old = app.getNumAnimationFrames();
    if (count == old || count < 1 || count > FavelApp::kMaxFrames)
        return;
    Loggin::instance()(LOG_ECHO, "Frame count adjusted from %i to %i\n", old, count);
    int lost = 0;
    for (int i = 0; i < app.getCelCount(); ++i)
        if (app.getCelAtIndex(i)->mProperties.firstFrame >= count)
            ++lost;
    if (lost > 0 &&
        !Util::showAlert(
            QString::asprintf("Deleting these frames will remove %i cel%s. Continue?", lost, lost > 1 ? "s" : "")
                .toStdString(),
            true, true, 0.0f, true)) {
        Loggin::instance()(LOG_INFO, "Frame count canceled\n");
        mUI->mFrameCountBox->setValue(old);
        return;
    }
    {
        UndoLinker linker(app, "Change Frame Count", false);
        if (count > old) {
            app.setFrame(old - 1);
            app.addFrame(count - old);
        } else {
            for (int i = count; i < old; ++i)
                app.removeFrame(app.getNumAnimationFrames() - 1);
        }
    }
    // The document's count, which differs from the box's when it refused an edit.
    mUI->mFrameCountBox->setValue(app.getNumAnimationFrames());
    updateUI();
}

void Timeline::boolHit(bool on) { checkboxHit(on ? 1 : 0); }

void Timeline::checkboxHit(int state)
{
    if (mIgnoreSignals || !sender())
        return;
    const QString what = whatsThisOf(*sender());
    Layer* layer = layerNamedBy(*sender());
    const bool on = state != 0;
    if (what == "MasterViz" || what == "MasterLock" || what == "MasterOnionSkin") {
        const char* name = what == "MasterViz" ? "viz" : what == "MasterLock" ? "lock" : "onion skin";
        std::printf("This is %s for layer %i\n", name, sender()->property("LayerID").toInt());
        if (layer)
            setLayerSwitch(*layer, what, on);
    } else if (what == "PropertyViz" || what == "PropertyAnimated") {
        std::printf("This is viz for property %i of layer %i\n", sender()->property("PropertyID").toInt(),
                    sender()->property("LayerID").toInt());
        bool ok = false;
        const int id = sender()->property("PropertyID").toInt(&ok);
        ShaderProperties* row = layer && ok && id >= 0 && id < layer->getPropertyCount() ? layer->getProperty(id) : nullptr;
        if (row)
            setPropertySwitch(*layer, *row, what == "PropertyAnimated", on, state);
    }
}

// A layer's visible, locked or onion-skin flag as one step.
void Timeline::setLayerSwitch(Layer& layer, const QString& what, bool on)
{
    FavelApp& app = FavelApp::instance();
    Layer::StaticProps props = layer.mStatic;
    if (what == "MasterViz")
        props.visible = on;
    else if (what == "MasterLock")
        props.locked = on;
    else {
        app.clearCache();
        props.onionSkin = on;
    }
    app.setStaticLayerProperties(layer.mNumber, props, true);
}

// A property row's visible or animated flag as one step; a row already so records nothing.
void Timeline::setPropertySwitch(Layer& layer, ShaderProperties& row, bool animated, bool on, int state)
{
    FavelApp& app = FavelApp::instance();
    bool& flag = animated ? row.animated : row.enabled;
    if (flag == on)
        return;
    {
        UndoLinker linker(app, "Modify Property", false);
        app.editPropertySlice(app.getCurrentFrame(), [&] { flag = on; });
    }
    std::printf("%s checkbox for %s set to %i\n", animated ? "Animated" : "Viz", row.name.c_str(), state);
    if (layer.mNumber != app.getCurrentLayer())
        app.clearCache();
    app.updateAllFrames("Property State Toggled");
}
