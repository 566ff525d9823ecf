/*
 * Keeps a Qt list in step with the document's cels, highest cel index in the top row, and turns
 * gestures on the list into document edits. The slots change the document through FavelApp and
 * then call updateUI, which refills the rows; thumbnails are refreshed separately by
 * updateIconForCel. mUpdating is the shared guard: it is set while code touches the list, so the
 * current-row signals this causes do not start another refresh. Each row stores its cel index
 * under Qt::UserRole, which is how a drag's new order is read back before the rows are refilled.
 */
#include "layers/LayerPicker.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "io/ImageProcessing.h"
#include "panels/BackgroundDelegate.h"
#include "ui_LayerPicker.h"

#include <QImage>
#include <QMenu>
#include <QScrollBar>

#include <cstdio>

int gRowHeight = 72;

namespace {

FavelApp& app() { return FavelApp::instance(); }

// The picker's rows: a background, a wide grey frame on the selected row, and the
// row height every row shares.
class CComboBoxPopupItemDelegate : public BackgroundDelegate {
public:
    explicit CComboBoxPopupItemDelegate(QObject* parent) : BackgroundDelegate(parent)
    {
        mSelectedFrameWidth = 3.0f;
        mSelectedFrameColor = QColor(75, 75, 75);
        mFrameWidth = 1.0f;
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const DocData& doc = app().getDocData();
        const QMath::Vec3 canvas = app().getCanvasSize();
        int width = 100;
        // The height test also keeps the division off zero. With gRowHeight 72 and a 1920 x 1080
        // canvas, 57 * 1920 / 1080 is cut to 101, and the margin makes it 111; without the
        // timeline the width stays 100.
        if (doc.showTimeline && canvas.y > 0)
            width = int(float(gRowHeight - 15) * canvas.x / canvas.y) + 10;
        if (doc.pickerFlagB && index.row() == app().getNumAnimationFrames() - 1)
            width += 30;
        return QSize(width, gRowHeight);
    }
};

} // namespace

LayerPicker::LayerPicker(QWidget* parent) : QDockWidget(parent), ui(std::make_unique<Ui_LayerPicker>())
{
    ui->setupUi(this);
    mActionMenu = new QMenu(this);
    mTimelineLayerMenu = mActionMenu->addMenu("TimelineLayer");
    mActionMenu->addActions({ui->actionInsert_Layer, ui->actionDuplicate_Layer, ui->actionMerge_Down,
                             ui->actionDelete_Layer});
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and frees
    // it.
    ui->mListWidget->setItemDelegate(new CComboBoxPopupItemDelegate(ui->mListWidget));
    connect(ui->mListWidget, &QListWidget::currentRowChanged, this, &LayerPicker::rowChanged);
    // A drag within the list moves rows, which Qt 5 reports as moved rows, not as a new layout.
    connect(ui->mListWidget->model(), &QAbstractItemModel::layoutChanged, this, &LayerPicker::orderChanged);
    connect(ui->mListWidget->model(), &QAbstractItemModel::rowsMoved, this, &LayerPicker::orderChanged);
    connect(ui->mListWidget, &QListWidget::customContextMenuRequested, this, &LayerPicker::showActionMenu);
    // QMenu also emits triggered for entries of its submenus, so this one connection serves the
    // timeline layer entries too, however often they are rebuilt.
    connect(mActionMenu, &QMenu::triggered, this, &LayerPicker::actionMenu);
    connect(ui->mOpacitySlider, &QSlider::sliderReleased, this, &LayerPicker::sliderReleased);
    connect(ui->mFPSSlider, &QSlider::sliderReleased, this, &LayerPicker::sliderReleased);
    ui->mRefreshButton->hide();
    // Forced, because the mode is already false and the call would otherwise return before placing
    // and sizing the panel.
    internalSetAnimationMode(false, true);
}

// Defaulted here rather than in the header, because unique_ptr needs the complete Ui_LayerPicker
// to delete it.
LayerPicker::~LayerPicker() = default;

// With 5 cels, row 0 shows cel 4 and row 4 shows cel 0. The formula is its own inverse, so
// updateIconForCel uses it to get from cel to row.
int LayerPicker::celOfRow(int row) { return app().getCelCount() - 1 - row; }

// Places the panel by its distance from the right screen edge: with a right edge of 1920, a width
// of 300 and an offset of 20, its left side lands at 1600. It also empties the list, so the rows
// are gone until updateUI fills them again. An unforced call with the same mode does neither,
// which lets updateUI call it on each refresh.
void LayerPicker::internalSetAnimationMode(bool b, bool force)
{
    if (b == mAnimationMode && !force)
        return;
    mAnimationMode = b;
    const Prefs& p = Prefs::instance();
    const int right = int(Util::getScreenSize(true).x);
    move(right - p.LayersWindowWidth - p.LayersWindowX, p.LayersWindowY);
    resize(p.LayersWindowWidth, p.LayersWindowHeight);
    ui->mOptionsWidget->show();
    ui->mListWidget->setFlow(QListView::TopToBottom);
    ui->mListWidget->setWrapping(false);
    ui->mListWidget->clear();
}

void LayerPicker::updateUI()
{
    ScopedBlock block("updateUI");
    // Filling the list can change its current row, and rowChanged would then come back in here.
    if (mUpdating)
        return;
    mUpdating = true;
    internalSetAnimationMode(false, false);
    QListWidget* list = ui->mListWidget;
    const int cels = app().getCelCount();
    // The surplus does not tell which row lost its cel, so the whole list is dropped. Too few rows
    // are handled by appending below.
    if (list->count() > cels) {
        Loggin::instance()(LOG_ECHO, "Cel has been deleted! (count:%i.  cels: %i)  Redoing list widget\n",
                           list->count(), cels);
        list->clear();
    }
    const DocData& doc = app().getDocData();
    ui->mAnimationModeBox->setChecked(doc.showTimeline);
    ui->mFGFrameBox->setChecked(doc.pickerFlagB);
    ui->mBGFrameBox->setChecked(doc.pickerFlagA);
    while (list->count() < cels) {
        list->addItem(new QListWidgetItem());
        // The count already includes the new bottom row: with 5 cels and a fourth row just added,
        // that row is 3 and its cel is 5 - 4 = 1.
        updateIconForCel(cels - list->count());
    }
    for (int row = 0; row < list->count(); ++row)
        fillRow(row);
    ui->mGlowBox->setEnabled(!doc.glowOff);
    mUpdating = false;
}

void LayerPicker::fillRow(int row)
{
    const int c = celOfRow(row);
    Cel* cel = app().getCelAtIndex(c);
    QListWidgetItem* item = ui->mListWidget->item(row);
    if (!cel || !item)
        return;
    const bool current = cel == app().getCurrentCel();
    const int grey = current ? 230 : row % 2 ? 200 : 170;
    item->setBackground(QColor(grey, grey, grey));
    // orderChanged depends on this being the cel's index from before a drag, so it is rewritten
    // for the row on each refill.
    item->setData(Qt::UserRole, c);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable |
                   Qt::ItemIsEnabled);
    const Layer* layer = app().getLayer(cel->mProperties.layer);
    item->setCheckState(layer && layer->mStatic.visible ? Qt::Checked : Qt::Unchecked);
    item->setSelected(current);
    item->setText(QString::asprintf("%s [%i:L%i, F%i]", cel->mProperties.name.c_str(), c, cel->mProperties.layer,
                                    cel->mProperties.firstFrame));
}

void LayerPicker::updateIconForCel(int i)
{
    ScopedBlock block("updateIconForCel");
    if (i == -1) {
        for (int c = 0; c < app().getCelCount(); ++c)
            updateIconForCel(c);
        return;
    }
    QListWidgetItem* item = ui->mListWidget->item(app().getCelCount() - 1 - i);
    const Cel* cel = app().getCelAtIndex(i);
    const DocData& doc = app().getDocData();
    const float w = float(doc.x1 - doc.x0), h = float(doc.y1 - doc.y0);
    // Leaves the old icon in place when there is nothing to draw, and keeps w / h from dividing by
    // zero.
    if (!item || !cel || w <= 0 || h <= 0 || !cel->mPreviewImage.hasPixels())
        return;
    // The earlier value is restored at the end, since updateUI calls this in mid-fill and still
    // needs its guard afterwards.
    const bool wasUpdating = mUpdating;
    mUpdating = true;
    const ImageData& preview = cel->mPreviewImage;
    int pw = 0, ph = 0;
    unsigned char* padded = Util::padImageToAspectRatio(preview.pixels, preview.width, preview.height, w / h, pw, ph);
    if (padded) {
        // A QImage built on a raw buffer does not copy it, so padded may be freed only after this
        // chain has made its own image.
        const QImage icon = QImage(padded, pw, ph, QImage::Format_ARGB32).scaledToHeight(64).mirrored().rgbSwapped();
        delete[] padded;
        item->setIcon(QIcon(QPixmap::fromImage(icon)));
        // The icon size belongs to the whole list, so the last thumbnail made sets it for every
        // row.
        ui->mListWidget->setIconSize(icon.size());
        item->setToolTip(QString::fromStdString(Util::SillyName(reinterpret_cast<unsigned long>(preview.pixels))));
    }
    mUpdating = wasUpdating;
}

void LayerPicker::rowChanged(int row)
{
    // Clearing the list reports row -1, which needs no refresh.
    if (row >= 0 && !mUpdating)
        updateUI();
}

void LayerPicker::orderChanged()
{
    QListWidget* list = ui->mListWidget;
    const int n = app().getCelCount();
    for (int row = 0; row < list->count(); ++row) {
        // Rows of three cels hold 2, 1, 0. Dragging the top one to the bottom gives 1, 0, 2, so
        // cel 1 gets index 2, cel 0 gets 1 and cel 2 gets 0.
        const int c = list->item(row)->data(Qt::UserRole).toInt();
        if (Cel* cel = app().getCelAtIndex(c)) {
            std::printf("Row %i:  cel %i (->%i) (%s)\n", row, c, n - 1 - row, cel->mProperties.name.c_str());
            cel->mIndex = n - 1 - row;
        }
    }
    // Runs after the loop, because the indexes stored in the rows are still in the old numbering.
    app().reSortCels();
    Util::redrawMainViewport("Layer picker order", true, false);
    updateUI();
    // updateUI makes thumbnails only for rows it appends, so moved rows need theirs redrawn here.
    updateIconForCel(-1);
}

void LayerPicker::rebuildTimelineLayerMenu()
{
    mTimelineLayerMenu->clear();
    const Cel* current = app().getCurrentCel();
    const int layer = current ? current->mProperties.layer : -1;
    QAction* none = mTimelineLayerMenu->addAction("None(Master Layer)");
    none->setWhatsThis("MasterLayer");
    none->setCheckable(true);
    none->setChecked(layer == -1);
    for (int i = 0; i < app().getCelCount(); ++i) {
        if (app().getCelAtIndex(i) == current)
            continue;
        // Labels count from one: cel 3 reads "4", and actionMenu subtracts the one again. The
        // whatsThis text marks the entry for that branch.
        QAction* entry = mTimelineLayerMenu->addAction(QString::number(i + 1));
        entry->setWhatsThis("MasterLayer");
        entry->setCheckable(i == layer);
        entry->setChecked(i == layer);
    }
}

void LayerPicker::showActionMenu(const QPoint& at)
{
    const Cel* current = app().getCurrentCel();
    // Cel 0 has none below it to merge into.
    ui->actionMerge_Down->setEnabled(current && current->mIndex > 0);
    ui->actionDelete_Layer->setEnabled(app().getCelCount() > 1);
    rebuildTimelineLayerMenu();
    mActionMenu->popup(ui->mListWidget->viewport()->mapToGlobal(at));
}

void LayerPicker::actionMenu(QAction* action)
{
    const QString text = action->text();
    Loggin::instance()(LOG_ECHO, "Action Menu:  %s\n", text.toLocal8Bit().constData());
    if (action == ui->actionDelete_Layer) {
        deleteCurrentCel();
    } else if (action == ui->actionMerge_Down) {
        if (const Cel* current = app().getCurrentCel(); current && current->mIndex > 0) {
            // A refresh that reaches this panel during the merge returns at once; the rows are
            // refilled when it is done.
            mUpdating = true;
            app().mergeCels(current->mIndex, current->mIndex - 1);
            mUpdating = false;
            updateUI();
            updateIconForCel(-1);
        }
    } else if (action->whatsThis() == "MasterLayer") {
        // Rows are cels: a cel's layer is the timeline's to change, so the choice is only logged.
        const int layer = text == "None(Master Layer)" ? -1 : text.toInt() - 1;
        Loggin::instance()(LOG_ECHO, "Setting layer for current cel to %i\n", layer);
    }
    updateUI();
}

void LayerPicker::deleteCurrentCel()
{
    const Cel* current = app().getCurrentCel();
    // Checked again here, so the last cel stays even if the slot is reached without the menu's
    // disabled state.
    if (app().getCelCount() <= 1 || !current)
        return;
    if (!Util::showAlert("Are you sure you want to remove this cel?", true, true))
        return;
    mUpdating = true;
    app().removeCel(current->mIndex);
    // Emptied so that updateUI appends every row anew instead of reusing rows of shifted cels.
    ui->mListWidget->clear();
    mUpdating = false;
    updateUI();
    updateIconForCel(-1);
}

void LayerPicker::sliderReleased()
{
    // sender() is null outside a signal, so a direct call would take the second branch.
    if (sender() == ui->mOpacitySlider)
        app().finishUndoState();
    else
        app().createDocDataUndoState(false, false);
    updateUI();
}

void LayerPicker::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    const int height = 72;
    if (height == gRowHeight)
        return;
    gRowHeight = height;
    updateIconForCel(-1);
}

void LayerPicker::dropEvent(QDropEvent*) { std::printf("Layerpicker drop event\n"); }
