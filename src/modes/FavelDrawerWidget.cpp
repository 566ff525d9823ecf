/*
 * Links a mode's pane to its controls, the shared colour picker and the mode itself. Control
 * signals go to handlers that subclasses override, while the end of an edit makes an undo point
 * unless mUpdatingUI is set. Picker signals count only while the host names this pane as its
 * client, so showColorPicker must run before a colour can arrive. Painting and mouse events are
 * handed to mDrawer, and most handlers do nothing until one is set. The DrawerPane functions let
 * callers work with a DrawerUIBase that may not be a widget at all.
 */
#include "modes/FavelDrawerWidget.h"

#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilKeyNames.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QGLWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>

// The container starts without a parent, so that another widget can adopt it, and stays hidden
// until showCompanion shows it.
FavelDrawerWidget::FavelDrawerWidget() : mBrushOptionsWidget(new QWidget())
{
    mBrushOptionsWidget->hide();
    setProperty("canFlash", true);
}

FavelDrawerWidget::~FavelDrawerWidget()
{
    // If an adopting parent has already destroyed the container, the QPointer reads null and the
    // delete does nothing.
    delete mBrushOptionsWidget.data();
}

void FavelDrawerWidget::attachColorPickers(ColorPickerHost* pickers)
{
    // A picker given up is left connected: its signals reach a pane only while the pane is its client.
    mPickers = pickers;
    if (!mPickers)
        return;
    ColorPicker* picker = mPickers->getColorPicker();
    // Unique connections let the same picker be attached again without each colour arriving twice.
    connect(picker, &ColorPicker::currentColorChanged, this, &FavelDrawerWidget::colorChanged, Qt::UniqueConnection);
    connect(picker, &ColorPicker::rejected, this, &FavelDrawerWidget::cancelColor, Qt::UniqueConnection);
}

bool FavelDrawerWidget::isColorClient() const { return mPickers && mPickers->mColorPickerClient == this; }

void FavelDrawerWidget::startPickerAt(QMath::Vec4 color)
{
    // Clamped before scaling, so a channel stays within 0..255; 0.5 gives 127.5 and is cut to 127.
    const auto channel = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255); };
    mSavedColor = QColor(channel(color.x), channel(color.y), channel(color.z));
    if (mPickers)
        mPickers->getColorPicker()->setCurrentColor(mSavedColor, true);
}

void FavelDrawerWidget::showColorPicker()
{
    Loggin::instance()(LOG_ECHO, "Favel drawer show color picker!\n");
    if (!mPickers)
        return;
    // Claimed before the picker opens, so that a colour signal sent while it opens already finds
    // this pane as the client.
    mPickers->mColorPickerClient = this;
    mPickers->showColorPicker(false, false);
}

void FavelDrawerWidget::colorChanged(const QColor& color)
{
    if (!isColorClient() || !mDrawer)
        return;
    // The picker's alpha is dropped: the mode gets an opaque colour.
    mDrawer->colorChanged(QMath::Vec4(float(color.redF()), float(color.greenF()), float(color.blueF()), 1.0f));
    Util::redrawMainViewport("FavelDrawer color changed", true, false);
    drawGL();
}

void FavelDrawerWidget::cancelColor()
{
    // A cancel travels the same path as a pick, so the mode and the canvas both return to the
    // saved colour. It comes back in whole steps: a channel that began at 0.5 returns as 127/255,
    // about 0.498.
    if (isColorClient())
        colorChanged(mSavedColor);
}

void FavelDrawerWidget::triggerUndoState()
{
    // Values filled in by the program are not edits by the user and must not add undo points.
    if (!mUpdatingUI)
        FavelApp::instance().createRenderModeUndoState(false, false);
}

void FavelDrawerWidget::createSpeedPaintEntry() { FavelApp::instance().createRenderModeUndoState(false, true); }

void FavelDrawerWidget::hookUpControl(QWidget* control, bool undoRedo)
{
    if (!control) {
        std::printf("null object!|n");
        return;
    }
    using Self = FavelDrawerWidget;
    // The handlers are overloaded, so the int version has to be named; being virtual, the
    // subclass's override is what runs.
    const auto intChanged = qOverload<const int&>(&Self::controlChanged);
    QMetaObject::Connection value, undo;
    // A check box is also a button, so the classes are tried from the most particular.
    if (auto* slider = qobject_cast<QSlider*>(control)) {
        value = connect(slider, &QSlider::valueChanged, this, intChanged);
        // A drag sends many values but only one release, so it makes a single undo point.
        if (value && undoRedo)
            undo = connect(slider, &QSlider::sliderReleased, this, &Self::triggerUndoState);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        value = connect(box, &QCheckBox::stateChanged, this, intChanged);
        // Qt changes the box's state before it emits released, so the undo point already holds the
        // new state.
        if (value && undoRedo)
            undo = connect(box, &QCheckBox::released, this, &Self::triggerUndoState);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        value = connect(button, &QAbstractButton::clicked, this, &Self::buttonHit);
        if (value && undoRedo)
            undo = connect(button, &QAbstractButton::released, this, &Self::triggerUndoState);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        value = connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, intChanged);
        // Editing ends on Enter or on loss of focus, so typing several digits makes one undo point
        // rather than one for each.
        if (value && undoRedo)
            undo = connect(spin, &QSpinBox::editingFinished, this, &Self::triggerUndoState);
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(control)) {
        value = connect(doubleSpin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                        qOverload<const double&>(&Self::controlChanged));
        if (value && undoRedo)
            undo = connect(doubleSpin, &QDoubleSpinBox::editingFinished, this, &Self::triggerUndoState);
    } else {
        Loggin::instance()(LOG_ERROR, "Don't know how to hook up a %s\n", control->metaObject()->className());
        return;
    }
    // Either failure is reported: a lost value signal leaves the control dead, a lost undo signal
    // leaves its edits without undo points.
    if (!value || (undoRedo && !undo))
        Util::showAlert(Util::stringWithFormat("Problem connecting %s %s\n", control->metaObject()->className(),
                                     control->objectName().toUtf8().constData()));
}

// Maps the mode's mouse position to the preview's GL coordinates, -1..1 with y pointing up. With
// the preview at x 10 and 200 wide, a mouse x of 60 gives u = 0.25 and so -0.5; a v of 0.25 gives
// +0.5. Without clamping, positions outside the preview go beyond that range.
QMath::Vec3 FavelDrawerWidget::getMousePosInGLWidget(bool clampToBorder)
{
    if (!mGLWidget || !mDrawer)
        return QMath::Vec3();
    const QMath::Vec3 p = mDrawer->getMousePos();
    // The divisor is at least 1, since a preview with no size yet would divide by zero.
    float u = (p.x - float(mGLWidget->x())) / float(std::max(mGLWidget->width(), 1));
    float v = (p.y - float(mGLWidget->y())) / float(std::max(mGLWidget->height(), 1));
    if (clampToBorder) {
        u = std::clamp(u, 0.0f, 1.0f);
        v = std::clamp(v, 0.0f, 1.0f);
    }
    return QMath::Vec3(2.0f * u - 1.0f, 1.0f - 2.0f * v, 0);
}

void FavelDrawerWidget::paintgl()
{
    if (!mDrawer)
        return;
    // Without a preview the mode still gets its call, but no context is made current and no
    // viewport size is set.
    if (!mGLWidget) {
        mDrawer->drawInterfaceGL();
        return;
    }
    mGLWidget->makeCurrent();
    QPainter painter(mGLWidget);
    // The mode must know the preview's size before it draws, and a resize comes through here as
    // well.
    mDrawer->setGLViewportSize(mGLWidget->width(), mGLWidget->height());
    painter.setPen(Qt::black);
    mDrawer->drawInterfaceGL();
    painter.end();
}

void FavelDrawerWidget::mousePressEvent(QMouseEvent* event)
{
    if (!mDrawer)
        return;
    // Qt's default double-click handler calls this one, which is why the event's type can tell a
    // second click from a plain press.
    mDrawer->mousePressEvent(float(event->x()), float(event->y()), event->button() == Qt::RightButton,
                             event->type() == QEvent::MouseButtonDblClick);
    // Control on this system where the design's Command key is.
    mDrawer->mMoveWholeShape = event->modifiers().testFlag(Qt::ControlModifier);
}

void FavelDrawerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (mDrawer)
        mDrawer->mouseReleaseEvent(float(event->x()), float(event->y()), event->button() == Qt::RightButton);
}

void FavelDrawerWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (mDrawer)
        mDrawer->mouseMoveEvent(float(event->x()), float(event->y()));
}

// Only the keys that change how the canvas takes the mouse reach it from a pane.
void FavelDrawerWidget::forwardKey(QKeyEvent* event, bool pressed)
{
    std::printf(pressed ? "[drawer widget]key down %i\n" : "[drawer widget]key up %i\n", event->key());
    Util::logEvent(event);
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Shift)
        FavelApp::instance().keyboard(event->key(), pressed, event->isAutoRepeat());
}

void FavelDrawerWidget::keyPressEvent(QKeyEvent* event) { forwardKey(event, true); }

void FavelDrawerWidget::keyReleaseEvent(QKeyEvent* event) { forwardKey(event, false); }

// Dropping the focus when the pointer leaves ends an edit in a number box, which makes its undo
// point, and hands the keyboard back to the canvas.
void FavelDrawerWidget::leaveEvent(QEvent*)
{
    clearFocus();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->clearFocus();
    Util::focusCanvas();
}

void FavelDrawerWidget::paintEvent(QPaintEvent*) { drawGL(); }

void FavelDrawerWidget::resizeEvent(QResizeEvent*)
{
    if (mGLWidget)
        paintgl();
}

void FavelDrawerWidget::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void FavelDrawerWidget::dropEvent(QDropEvent*) { std::printf("Drawer Options Drop\n"); }

namespace DrawerPane {

// The cast fails for a missing application object and also for a console-only one, neither of
// which can support widgets.
bool canMakeWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QIcon tintedIcon(const std::string& path)
{
    const QPixmap picture(QString::fromStdString(Util::recoloredIcon(path)));
    QIcon icon;
    if (picture.isNull())
        return icon;
    // Filling all eight combinations keeps Qt from deriving its own greyed picture for the
    // disabled mode.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            icon.addPixmap(picture, mode, state);
    return icon;
}

DrawerUIBase* makePlain() { return make<FavelDrawerWidget>(); }

void release(DrawerUIBase* pane)
{
    // A widget outliving the application object can no longer be deleted; it goes with the process.
    if (asWidget(pane) && !QCoreApplication::instance())
        return;
    // Panes that are not widgets come here even after the application object has gone; a null pane
    // is harmless.
    delete pane;
}

// Null for a null pane or one that is not a widget; the callers below treat both as nothing to do.
FavelDrawerWidget* asWidget(DrawerUIBase* pane) { return dynamic_cast<FavelDrawerWidget*>(pane); }

void showCompanion(DrawerUIBase* pane, bool show)
{
    FavelDrawerWidget* widget = asWidget(pane);
    // The container can be gone before its pane, so it is tested as well as the widget.
    if (QWidget* bar = widget ? widget->getBrushOptionsWidget() : nullptr)
        bar->setVisible(show);
}

void showAndRepaint(DrawerUIBase* pane)
{
    if (FavelDrawerWidget* widget = asWidget(pane)) {
        widget->show();
        // Paints at once instead of waiting for the event loop, so the pane is up to date on
        // return.
        widget->repaint();
    }
}

// False means that no brush was taken, whether the pane is no widget or its kind has no brushes.
bool selectBrush(DrawerUIBase* pane, unsigned int mode)
{
    FavelDrawerWidget* widget = asWidget(pane);
    return widget && widget->selectBrush(mode);
}

bool nextBrush(DrawerUIBase* pane)
{
    FavelDrawerWidget* widget = asWidget(pane);
    return widget && widget->nextBrush();
}

bool previousBrush(DrawerUIBase* pane)
{
    FavelDrawerWidget* widget = asWidget(pane);
    return widget && widget->previousBrush();
}

} // namespace DrawerPane
