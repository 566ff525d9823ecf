#include "animation/Timeline.h"

#include "animation/TimelineCells.h"
#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/PreviewIcon.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "render/GLWidget.h"
#include "panels/PanelHost.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

// The height of the stand-in's content, open and collapsed.
constexpr int kOpenHeight = 120;
constexpr int kCollapsedHeight = 20;
// The thumbnails' height in the layers-only view.
constexpr int kThumbnailHeight = 64;

QPixmap thumbnail(const ImageData& image)
{
    if (!image.hasPixels() || image.width <= 0 || image.height <= 0)
        return QPixmap();
    const QImage picture(image.pixels, image.width, image.height, QImage::Format_RGBA8888);
    return QPixmap::fromImage(picture.scaled(kThumbnailHeight, kThumbnailHeight, Qt::KeepAspectRatio));
}

} // namespace

Timeline::Timeline(PanelHost& host, QWidget* parent) : TykDockable(host, parent)
{
    setObjectName("Timeline");
    setWindowTitle("Timeline");
    QWidget* content = new QWidget(this);
    QHBoxLayout* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    LayerTreeTimeline::install(this);
    mLayerTable = new ZwLayerTree(content);
    mLayerTable->setObjectName("mLayerTable");
    mCelTable = new ZwLayerTree(content);
    mCelTable->setObjectName("mCelTable");
    ZwLayerTree::pair(*mLayerTable, *mCelTable);
    mTreeScrolling = std::make_unique<ScrollbarLocker>(mCelTable->verticalScrollBar(), mLayerTable->verticalScrollBar(), 0);
    row->addWidget(mLayerTable);
    row->addWidget(mCelTable, 1);
    setWidget(content);
    installEventFilter(&mKeyFilter);
    for (ZwLayerTree* view : {mCelTable, mLayerTable}) {
        mViewKeyFilters.push_back(std::make_unique<TLZurez>(host, *this));
        view->installEventFilter(mViewKeyFilters.back().get());
    }
    setMinimumHeight(kOpenHeight);
}

Timeline::~Timeline()
{
    if (LayerTreeTimeline::installed() == this)
        LayerTreeTimeline::install(nullptr);
}

std::vector<TykDockArea*> Timeline::getValidDockWidgets()
{
    const bool timelineView = FavelApp::instance().getDocData().showTimeline != 0;
    if (TykDockArea* area = timelineView ? host().timelineArea() : host().dockArea())
        return {area};
    return {};
}

void Timeline::setDocked(bool docked) { host().setTimelineDocked(docked); }

void Timeline::setCollapsed(bool collapsed)
{
    mCollapsed = collapsed;
    setMinimumHeight(collapsed ? kCollapsedHeight : kOpenHeight);
}

void Timeline::updateUI()
{
    if (mCollapsed || mIgnoreSignals)
        return;
    // Beside the cel table the layer tree keeps the layer list's width; alone it fills the panel.
    const bool timelineView = FavelApp::instance().getDocData().showTimeline != 0;
    mCelTable->setVisible(timelineView);
    mLayerTable->setMinimumWidth(timelineView ? ZwLayerTree::layerListWidth : 0);
    mLayerTable->setMaximumWidth(timelineView ? ZwLayerTree::layerListWidth : QWIDGETSIZE_MAX);
    mLayerTable->refresh(false);
    mCelTable->refresh(false);
    mCelTable->updateUI();
    mLayerTable->updateUI();
}

int Timeline::celColumnWidth() const { return kThumbnailHeight + 1; }

int Timeline::celRowHeight() const { return kThumbnailHeight + 1; }

QPixmap Timeline::celIcon(int cel) const
{
    FavelApp& app = FavelApp::instance();
    return cel >= 0 && cel < app.getCelCount() ? thumbnail(app.getCelAtIndex(cel)->mPreviewImage) : QPixmap();
}

QPixmap Timeline::layerIcon(const Layer& layer, int frame) const
{
    const bool has = frame >= 0 && frame < int(layer.mIcons.size()) && !layer.mIcons[size_t(frame)].image.isNull();
    return has ? QPixmap::fromImage(layer.mIcons[size_t(frame)].image) : QPixmap();
}

QMath::IVec2 Timeline::layerIconSize() const
{
    FavelApp& app = FavelApp::instance();
    const QMath::Vec4 area = app.getCroppedExportArea();
    const double aspect = area.w > 0.0f ? double(area.z) / double(area.w) : 1.0;
    const bool timelineView = app.getDocData().showTimeline != 0;
    const QSize icon = TimelineCells::calcIconSize(aspect, kThumbnailHeight, timelineView, false).layerIcon;
    return QMath::IVec2(icon.width(), icon.height());
}

QColor Timeline::definedColor(const std::string& name) const
{
    MainWindow* window = MainWindow::getMW();
    const QMath::Vec4 c = window ? window->getDefinedColor(name) : QMath::Vec4(-1, -1, -1, -1);
    if (c.x < 0)
        return QColor(Qt::gray);
    // Each channel times 255, truncated.
    auto channel = [](float v) { return int(qBound(0.0f, v, 1.0f) * 255.0f); };
    return QColor(channel(c.x), channel(c.y), channel(c.z), channel(c.w));
}

bool Timeline::canvasHasSelection() const
{
    return FavelApp::instance().hasFavelSelection() || PixelBrush::hasPixelSelection();
}

void Timeline::canvasKey(QKeyEvent& event, bool release)
{
    MainWindow* window = MainWindow::getMW();
    GLWidget* canvas = window ? window->getGLWidget() : nullptr;
    if (!canvas)
        return;
    QKeyEvent key(release ? QEvent::KeyRelease : QEvent::KeyPress, event.key(), event.modifiers(), event.text(),
                  event.isAutoRepeat(), ushort(event.count()));
    QCoreApplication::sendEvent(canvas, &key);
}

void Timeline::flagCanvasRedraw()
{
    MainWindow* window = MainWindow::getMW();
    if (GLWidget* canvas = window ? window->getGLWidget() : nullptr)
        canvas->setNeedsRepaint();
}

// STAND-IN: for the deletion of the trees' and the frame tables' selections, which
// deletes nothing until the trees' and the timeline's deletion exist.
void Timeline::deleteSelectionOf(QObject*) {}
