/*
 * Ties the shape pane's controls to a CustomDrawer: an edit goes into the drawer's mShape or
 * through its editing calls, the drawer recomputes its geometry, and the controls are then brought
 * back in line. mUpdatingUI is raised while code fills the controls, so that the signals this
 * causes are not taken for user edits. Pictures are drawn in the context of a canvas lent by
 * attachCanvas, read back as bytes and shown as pixmaps. Without a CustomDrawer from setDrawer the
 * edits and refreshes do nothing, and without a valid canvas no pictures are made.
 */
#include "modes/CustomDrawerWidget.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "modes/CustomDrawer.h"

#include "ui_CustomDrawer.h"

#include <GL/glew.h>
#include <QGLWidget>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QMenu>

#include <cstdio>

namespace {

// Kept as a double so that the conversions between stored aspect and shown ratio are done in
// double precision; a shown ratio of 1.5 is stored as 1.5 times this unit.
constexpr double kAspectUnit = CustomShape::kAspectUnit;

} // namespace

CustomDrawerWidget::CustomDrawerWidget() : mUi(new Ui_CustomDrawer)
{
    // Creates the controls, so it has to come before any use of mUi's members.
    mUi->setupUi(this);
    // The form gives the sliders their scale and stops after their range, whose change read them already.
    for (ZwSnappingSlider* slider : {mUi->mAspectSlider, mUi->mVSpacingSlider, mUi->mRowOffsetSlider})
        slider->initProperties();
    for (QWidget* control : std::initializer_list<QWidget*>{
             mUi->mPointSpinner, mUi->mXSpinner, mUi->mYSpinner, mUi->mRowOffsetSlider, mUi->mRowOffsetSpinner,
             mUi->mResetButton, mUi->mPlusButton, mUi->mMinusButton, mUi->mAspectSlider, mUi->mAspectSpinner,
             mUi->mVSpacingSpinner, mUi->mVSpacingSlider, mUi->mColHFlipBox, mUi->mColVFlipBox, mUi->mRowHFlipBox,
             mUi->mRowVFlipBox, mUi->mColAngleSpinner})
        hookUpControl(control, true);
    hookUpControl(mUi->mLoadButton, false);
    hookUpControl(mUi->mSaveButton, false);
    // Both the signal and the slot are overloaded, so the int versions are named explicitly.
    connect(mUi->mLoadBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&FavelDrawerWidget::controlChanged));
    // The drawer's neighbour table has room for kMaxPoints edges per cell, so the spinner must not
    // offer more corners.
    mUi->mPointSpinner->setMaximum(CustomDrawer::kMaxPoints);
    setMinimumHeight(height());
    // The menu is a child of this pane, so Qt deletes it; it is refilled each time it is shown.
    mActionMenu = new QMenu(this);
    // With this policy Qt emits customContextMenuRequested for a right click in the grid instead
    // of handling the menu itself.
    mUi->mLoadBox->mGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mUi->mLoadBox->mGrid, &QWidget::customContextMenuRequested, this, &FavelDrawerWidget::showActionMenu);
    connect(mActionMenu, &QMenu::triggered, this, &FavelDrawerWidget::menuAction);
    Util::dewheelWidgetContents(this);
}

// mUi is a plain struct without a Qt parent, so it is deleted by hand; the controls it points to
// are children of the pane and go with it.
CustomDrawerWidget::~CustomDrawerWidget() { delete mUi; }

void CustomDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // A drawer of another mode gives null here, which the handlers below check before acting.
    mCustomDrawer = dynamic_cast<CustomDrawer*>(drawer);
    if (drawer)
        drawer->setGLViewportSize(mUi->mGLWidget->width(), mUi->mGLWidget->height());
}

// Maps the mouse to -1..1 across the preview with y up. For a view starting at x = 10 and 200
// wide, a mouse at 60 gives u = 0.25 and so -0.5. Unclamped results beyond 1 or -1 tell the caller
// that the mouse is outside.
QMath::Vec3 CustomDrawerWidget::getMousePosInGLWidget(bool clampToBorder)
{
    const QLabel* view = mUi->mGLWidget;
    if (!mDrawer)
        return QMath::Vec3();
    const QMath::Vec3 p = mDrawer->getMousePos();
    // The width is taken as at least 1, so a view that has no size yet does not divide by zero.
    float u = (p.x - float(view->x())) / float(std::max(view->width(), 1));
    float v = (p.y - float(view->y())) / float(std::max(view->height(), 1));
    if (clampToBorder) {
        u = std::clamp(u, 0.0f, 1.0f);
        v = std::clamp(v, 0.0f, 1.0f);
    }
    return QMath::Vec3(2.0f * u - 1.0f, 1.0f - 2.0f * v, 0);
}

void CustomDrawerWidget::updateUI()
{
    if (!mCustomDrawer)
        return;
    const CustomShape& shape = mCustomDrawer->mShape;
    // Each setter below can emit a change signal. Without the guard, controlChanged would write
    // half-updated controls back into the shape being read.
    mUpdatingUI = true;
    mUi->mPointSpinner->setValue(mCustomDrawer->getNumPoints());
    mUi->mRowOffsetSlider->setAdjustedValue(shape.rowOffset);
    mUi->mAspectSlider->setAdjustedValue(float(shape.columnAspect / kAspectUnit));
    mUi->mColVFlipBox->setChecked(shape.colVFlip != 0);
    mUi->mColHFlipBox->setChecked(shape.colHFlip != 0);
    mUi->mRowVFlipBox->setChecked(shape.rowVFlip != 0);
    mUi->mRowHFlipBox->setChecked(shape.rowHFlip != 0);
    mUi->mAspectSpinner->setValue(shape.columnAspect / kAspectUnit);
    mUi->mRowOffsetSpinner->setValue(shape.rowOffset);
    mUi->mColAngleSpinner->setValue(int(shape.colAngleDelta));
    mUi->mVSpacingSlider->setAdjustedValue(shape.verticalSpacing);
    mUi->mVSpacingSpinner->setValue(shape.verticalSpacing);
    // Lowered before updateCoords, which raises and lowers the guard itself.
    mUpdatingUI = false;
    updateCoords();
}

void CustomDrawerWidget::updateCoords()
{
    // With no valid selected corner the two coordinate spinners keep their last values.
    if (!mCustomDrawer || mCustomDrawer->mSelectedPoint < 0 ||
        mCustomDrawer->mSelectedPoint >= mCustomDrawer->getNumPoints())
        return;
    // Cell (0, 0) is neither mirrored nor turned, so this gives the corner exactly as it is stored
    // in mPoints.
    const QMath::Vec3 p = mCustomDrawer->getFavelPoint(mCustomDrawer->mSelectedPoint, 0, 0);
    mUpdatingUI = true;
    mUi->mXSpinner->setValue(p.x);
    mUi->mYSpinner->setValue(p.y);
    mUpdatingUI = false;
}

// The presets are remade first, because the grid is filled from the drawer's list and a grid
// position serves as the index into it.
void CustomDrawerWidget::updateInterfaceForCurrentVersion()
{
    if (!mCustomDrawer)
        return;
    mCustomDrawer->makePresets();
    fillPresetGrid();
}

void CustomDrawerWidget::fillPresetGrid()
{
    if (!mCustomDrawer)
        return;
    // Clearing and adding entries changes the box's current index, which would otherwise be
    // handled as the choice of a preset.
    mUpdatingUI = true;
    ZwGridComboBox& box = *mUi->mLoadBox;
    box.clear();
    box.clearGrid();
    mUi->mFavpIcon->setVisible(Prefs::instance().ExpOn);
    // This entry takes index 0, which controlChanged treats as no choice. The presets go into the
    // grid with empty icons at first, and paintPreview fills the grid again with pictures.
    box.addItem("Preset...");
    for (const CustomShape& preset : mCustomDrawer->mPresets)
        box.addItemToGrid(QString::fromStdString(preset.name), QIcon());
    mUpdatingUI = false;
    remakeIcons();
}

// The canvas is borrowed: the pane's destructor does not delete it.
void CustomDrawerWidget::attachCanvas(QGLWidget* canvas) { mCanvas = canvas; }

// Has the side effect of making the canvas's context current, so it must succeed before the drawer
// is asked to render anything.
bool CustomDrawerWidget::canvasCurrent()
{
    if (!mCanvas || !mCanvas->isValid())
        return false;
    mCanvas->makeCurrent();
    return true;
}

void CustomDrawerWidget::updateGL()
{
    QLabel* view = mUi->mGLWidget;
    if (!mCustomDrawer || !canvasCurrent())
        return;
    // drawToBuffer lays out its rows by the viewport size, so this must match the size given to
    // the image below, or the rows would be read askew.
    mCustomDrawer->setGLViewportSize(view->width(), view->height());
    // On failure the pane goes on showing the previous picture.
    if (!mCustomDrawer->drawToBuffer())
        return;
    // The image only wraps mPreviewPixels. OpenGL delivers the bottom row first, so mirrored turns
    // the rows over, and it also makes the copy that outlives the next render.
    const QImage rows(mCustomDrawer->mPreviewPixels.data(), view->width(), view->height(), QImage::Format_RGBA8888);
    view->setPixmap(QPixmap::fromImage(rows.mirrored()));
}

void CustomDrawerWidget::paintEvent(QPaintEvent*)
{
    // The counter is the left operand, so it advances at each paint. The first two paints do no GL
    // work; from the third on, the icons are made if they are still wanted.
    if (mPaints++ >= 2 && mRemakeIcons)
        paintPreview();
}

void CustomDrawerWidget::paintPreview()
{
    if (!mCustomDrawer || !canvasCurrent())
        return;
    ScopedBlock block("paintPreview");
    mUpdatingUI = true;
    const std::vector<std::vector<uint8_t>> icons = mCustomDrawer->renderPresetIcons();
    const std::vector<CustomShape>& presets = mCustomDrawer->mPresets;
    // The renderer returns an empty list when its buffer cannot be used. The sizes then differ,
    // the old grid stays, and mRemakeIcons remains set so that a later paint tries again.
    if (icons.size() == presets.size()) {
        ZwGridComboBox& box = *mUi->mLoadBox;
        box.clear();
        box.clearGrid();
        box.addItem("Preset...");
        const int side = CustomDrawer::kIconSide;
        for (size_t i = 0; i < presets.size(); ++i) {
            const QImage icon(icons[i].data(), side, side, QImage::Format_RGBA8888);
            box.addItemToGrid(QString::fromStdString(presets[i].name), QIcon(QPixmap::fromImage(icon)));
        }
        mRemakeIcons = false;
    }
    mUpdatingUI = false;
    updateGL();
}

// Used after a slider edit: the geometry is recomputed, then updateUI sets the matching spinner.
// The caller must have checked mCustomDrawer, since it is used here unchecked.
void CustomDrawerWidget::layoutChanged()
{
    mCustomDrawer->recalcLines();
    updateUI();
}

void CustomDrawerWidget::controlChanged(const int& value)
{
    if (mUpdatingUI || !mCustomDrawer)
        return;
    CustomShape& shape = mCustomDrawer->mShape;
    // One slot serves many controls, so the sender decides which field changes.
    const QObject* from = sender();
    if (from == mUi->mPointSpinner) {
        mCustomDrawer->setNumPoints(value);
    } else if (from == mUi->mLoadBox) {
        // Also ends the nested call that the reset to index 0 below causes.
        if (value == 0)
            return;
        // The box's own value just signals that something was picked; the preset's index is the
        // grid's selection.
        const int index = mUi->mLoadBox->getGridSelection();
        Loggin::instance()(LOG_ECHO, "Load custom preset %i\n", index);
        if (index < 0)
            Loggin::instance()(LOG_ECHO, "Got bad index for customdrawer loadshape.\n");
        else
            mCustomDrawer->loadPreset(index);
        // Back to the heading entry, so that picking the same preset again counts as a change and
        // loads it again.
        mUi->mLoadBox->setCurrentIndex(0);
        updateUI();
        return;
    } else if (from == mUi->mRowOffsetSlider) {
        shape.rowOffset = mUi->mRowOffsetSlider->adjustedValue();
        layoutChanged();
    } else if (from == mUi->mAspectSlider) {
        shape.columnAspect = float(mUi->mAspectSlider->adjustedValue() * kAspectUnit);
        layoutChanged();
    } else if (from == mUi->mVSpacingSlider) {
        shape.verticalSpacing = mUi->mVSpacingSlider->adjustedValue();
        layoutChanged();
    } else if (from == mUi->mColVFlipBox || from == mUi->mColHFlipBox || from == mUi->mColAngleSpinner ||
               from == mUi->mRowHFlipBox || from == mUi->mRowVFlipBox) {
        // The five tiling controls share this branch and are read together, whichever of them
        // changed.
        shape.colHFlip = mUi->mColHFlipBox->isChecked() ? 1 : 0;
        shape.colVFlip = mUi->mColVFlipBox->isChecked() ? 1 : 0;
        shape.rowHFlip = mUi->mRowHFlipBox->isChecked() ? 1 : 0;
        shape.rowVFlip = mUi->mRowVFlipBox->isChecked() ? 1 : 0;
        shape.colAngleDelta = float(mUi->mColAngleSpinner->value());
        // The pane has no control for the row turn.
        shape.rowAngleDelta = 0.0f;
        // Matrices first: recalcLines tests neighbours through them and would otherwise record
        // those of the previous flips and angle.
        mCustomDrawer->updateTransforms();
        mCustomDrawer->recalcLines();
    }
    if (!mCustomDrawer->isHidden()) {
        FavelApp::instance().pan(0, 0);
        Util::redrawMainViewport("Custom Drawer Control Changed", true, true);
        repaint();
    }
    createSpeedPaintEntry();
}

// Handles the spinners with decimals. Each layout edit also moves its twin slider, and the guard
// stays up for the whole body so that the slider's signal does not write its own value back over
// the typed one.
void CustomDrawerWidget::controlChanged(const double& value)
{
    if (mUpdatingUI || !mCustomDrawer)
        return;
    mUpdatingUI = true;
    CustomShape& shape = mCustomDrawer->mShape;
    const QObject* from = sender();
    if (from == mUi->mXSpinner || from == mUi->mYSpinner) {
        // A corner moves as a whole, so both coordinates are sent although one spinner changed.
        mCustomDrawer->setSelectedPointPos(
            QMath::Vec3(float(mUi->mXSpinner->value()), float(mUi->mYSpinner->value()), 0));
    } else if (from == mUi->mRowOffsetSpinner) {
        shape.rowOffset = float(value);
        mCustomDrawer->recalcLines();
        mUi->mRowOffsetSlider->setAdjustedValue(float(value));
    } else if (from == mUi->mAspectSpinner) {
        shape.columnAspect = float(value * kAspectUnit);
        mCustomDrawer->recalcLines();
        mUi->mAspectSlider->setAdjustedValue(float(value));
    } else if (from == mUi->mVSpacingSpinner) {
        shape.verticalSpacing = float(value);
        mCustomDrawer->recalcLines();
        mUi->mVSpacingSlider->setAdjustedValue(float(value));
    }
    createSpeedPaintEntry();
    mUpdatingUI = false;
}

void CustomDrawerWidget::buttonHit()
{
    if (!mCustomDrawer)
        return;
    const QObject* from = sender();
    const std::string folder = FavelApp::instance().getDocumentDirectory();
    if (from == mUi->mResetButton) {
        mCustomDrawer->reset();
    } else if (from == mUi->mSaveButton) {
        const std::string path = Util::getSaveFileName("Save Custom Shape", folder + "/Custom Shape.fvc",
                                                       "Fav Pattern Files (*.fvc);;All files (*.*)", "");
        std::printf("Opened %s\n", path.c_str());
        // An empty path means the dialog was cancelled, which is logged, while a failed write is
        // shown to the user.
        if (path.empty())
            Loggin::instance()(LOG_ECHO, "custom shape save canceled\n");
        else if (const Util::Result saved = mCustomDrawer->saveShape(path); !saved.ok())
            Util::showAlert("The shape could not be saved:  " + saved.message());
    } else if (from == mUi->mPlusButton) {
        mCustomDrawer->zoomIn();
    } else if (from == mUi->mMinusButton) {
        mCustomDrawer->zoomOut();
    } else if (from == mUi->mLoadButton) {
        std::printf("LOAD CUSTOM SHAPE\n");
        // ExpOn decides whether SVG files get a filter of their own; the drawer tells the two
        // formats apart by the path, so the filter does not affect reading.
        const std::string filters = Prefs::instance().ExpOn
                                        ? "Favel Shape files (*.fvc);;SVG files (*.svg);;All files (*.*)"
                                        : "Favel Shape files (*.fvc);;All files (*.*)";
        const std::string path = Util::getOpenFileName("Open Custom Shape", folder, filters);
        if (!path.empty())
            mCustomDrawer->loadShape(path);
    }
}

void CustomDrawerWidget::triggerUndoState()
{
    // An edit can change how far the cells reach, so the canvas is fitted before the base class
    // takes its step.
    FavelApp::instance().adjustCanvasSize();
    FavelDrawerWidget::triggerUndoState();
}

void CustomDrawerWidget::showActionMenu(const QPoint& at)
{
    // The entries depend on the preset under the selection, so the menu is rebuilt each time. With
    // no valid selection it stays empty and is not shown.
    mActionMenu->clear();
    const int index = mUi->mLoadBox->getGridSelection();
    if (!mCustomDrawer || index < 0 || index >= int(mCustomDrawer->mPresets.size()))
        return;
    const CustomShape& preset = mCustomDrawer->mPresets[size_t(index)];
    // The preset's name serves as a heading; being disabled, it cannot be triggered.
    mActionMenu->addAction(QString::fromStdString(preset.name))->setEnabled(false);
    // Built-in presets get the heading alone. A user's shape offers deletion once it is saved and
    // saving before that.
    if (preset.isUserShape)
        mActionMenu->addAction(preset.isSaved ? "Delete Shape" : "Save to Add-ons Folder");
    // The grid reports the click relative to its viewport, so the viewport does the mapping to the
    // screen. popup returns at once, and the choice arrives later in menuAction.
    mActionMenu->popup(mUi->mLoadBox->mGrid->viewport()->mapToGlobal(at));
}

void CustomDrawerWidget::menuAction(QAction* action)
{
    // Selection and list are read and checked again, because either may have changed while the
    // menu was open.
    const int index = mUi->mLoadBox->getGridSelection();
    if (!mCustomDrawer || index < 0 || index >= int(mCustomDrawer->mPresets.size()))
        return;
    Loggin::instance()(LOG_ECHO, "ZwGridComboBox:  %s, action: %s\n", objectName().toLocal8Bit().constData(),
                       action->text().toLocal8Bit().constData());
    const CustomShape& preset = mCustomDrawer->mPresets[size_t(index)];
    // Actions are recognised by their text, so these strings must stay identical to the ones in
    // showActionMenu.
    if (action->text() == "Save to Add-ons Folder") {
        if (const Util::Result saved = mCustomDrawer->savePresetToAddOns(index); !saved.ok())
            Util::showAlert("The shape could not be saved:  " + saved.message());
    } else if (action->text() == "Delete Shape") {
        // The name and path are copied into the question before the file is deleted, and deletion
        // goes ahead just when the alert returns true.
        const std::string question = Util::stringWithFormat(
            "Do you want to delete the shape %s permanently?\nIt's located at:  %s?", preset.name.c_str(),
            preset.filePath.c_str());
        if (Util::showAlert(question, true, true))
            if (const Util::Result deleted = mCustomDrawer->deletePresetFile(index); !deleted.ok())
                Util::showAlert(deleted.message());
    }
}

void CustomDrawerWidget::keyPressEvent(QKeyEvent* event)
{
    // Repeats from a held key are dropped, so holding Delete removes one corner and not a whole
    // run of them.
    if (event->isAutoRepeat() || !mCustomDrawer)
        return;
    const int key = event->key();
    Loggin::instance()(LOG_ECHO, "[custom drawer widget]key down %i\n", key);
    // Space and Shift are also passed on to the application, which would not see them while this
    // pane has the keyboard focus.
    if (key == Qt::Key_Space || key == Qt::Key_Shift)
        FavelApp::instance().keyboard(key, true, false);
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        mCustomDrawer->removePoint(mCustomDrawer->mSelectedPoint);
        triggerUndoState();
    } else if (key == Qt::Key_S) {
        mCustomDrawer->resnap();
    } else if (key == Qt::Key_Space) {
        // Panning lasts until the release of Space clears the flag in keyReleaseEvent.
        mCustomDrawer->mPanning = true;
        setCursor(Qt::OpenHandCursor);
    }
}

void CustomDrawerWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || !mCustomDrawer)
        return;
    const int key = event->key();
    Loggin::instance()(LOG_ECHO, "[custom drawer widget]key up %i\n", key);
    // Other keys have nothing to undo on release; these two were reported as pressed and must be
    // reported as released.
    if (key != Qt::Key_Space && key != Qt::Key_Shift)
        return;
    FavelApp::instance().keyboard(key, false, false);
    // Releasing Shift while Space is still held must not end the panning.
    if (key == Qt::Key_Space) {
        setCursor(Qt::ArrowCursor);
        mCustomDrawer->mPanning = false;
    }
}
