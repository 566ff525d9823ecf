// The Texture panel's construction, library, thumbnail grid and value controls.
#include "textures/TextureTab.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageFiles.h"
#include "panels/BackgroundDelegate.h"
#include "panels/ZwFloatingWindow.h"
#include "render/TykFBO.h"

#include "ui_TextureWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QGLWidget>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kLibraryIconEdge = 128;

// The Favel pixels as an image that owns a copy of them.
QImage imageOf(const unsigned char* rgba, int width, int height)
{
    // A QImage made over outside memory only refers to it; copy() detaches the result, so it stays
    // valid after the caller's pixel buffer is gone.
    return QImage(rgba, width, height, width * 4, QImage::Format_RGBA8888).copy();
}

// The size an image of that aspect takes to fit edge × edge, at least one pixel each way.
QSize fitted(double aspect, int edge)
{
    // The longer side takes the whole edge and the other follows from the aspect: 2.0 at edge 128
    // gives 128 x 64, 0.5 gives 64 x 128. Truncation could bring a very thin strip to 0, so the
    // next line lifts it to 1.
    const QSize size = aspect < 1.0 ? QSize(int(aspect * edge), edge) : QSize(edge, int(edge / aspect));
    return size.expandedTo(QSize(1, 1));
}

// A library entry's picture: the cached thumbnail while it is not older than the
// image, else one made from the image and cached; null when nothing could be read.
QImage libraryPicture(const std::string& fullPath, const std::string& thumbPath)
{
    // Equal times count as fresh. The existence test comes first, so the time of a missing
    // thumbnail is not asked for.
    const bool fresh = Util::fileExists(thumbPath) && Util::getFileModTime(thumbPath) >= Util::getFileModTime(fullPath);
    std::string shown = thumbPath;
    if (!fresh) {
        Loggin::instance()(LOG_ECHO, "Generating thumbnail for texture %s\n", fullPath.c_str());
        const ImageData image = Util::loadImage(fullPath);
        bool saved = false;
        // The height is tested before it divides in the aspect below.
        if (image.hasPixels() && image.height > 0) {
            const QSize size = fitted(double(image.width) / image.height, kLibraryIconEdge);
            const QImage thumb = imageOf(image.pixels, image.width, image.height)
                                     .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // A library name may hold subfolders, so the thumbnail's own folder has to be made
            // before saving; save() does not create folders.
            QDir().mkpath(QFileInfo(QString::fromStdString(thumbPath)).absolutePath());
            saved = thumb.save(QString::fromStdString(thumbPath), "PNG");
        }
        // A thumbnail that could not be made or written is passed over, and the full image is read
        // in its place.
        if (!saved)
            shown = fullPath;
    }
    QImage picture(QString::fromStdString(shown));
    // Second chance for a file QImage cannot read, a damaged cached thumbnail included: the
    // original goes through Util::loadImage. If that gives no pixels either, the null picture
    // tells loadLibrary to leave the entry out.
    if (picture.isNull()) {
        const ImageData image = Util::loadImage(fullPath);
        if (image.hasPixels())
            picture = imageOf(image.pixels, image.width, image.height);
    }
    return picture;
}

// The library takes lower-case jpg and png files that are neither hidden nor thumbnails.
bool isLibraryImage(const std::string& name)
{
    // The extension is what follows the last dot, so a name without a dot gets an empty one and is
    // refused.
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const std::string file = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    return (extension == "jpg" || extension == "png") && !file.empty() && file[0] != '.' &&
           name.find("_thumbnail.png") == std::string::npos;
}

} // namespace

const char* blendingModeText() { return "Blending Mode"; }
const char* samplingModeText() { return "Sampling Mode"; }
const char* wrapModeText() { return "Wrapping Mode"; }

TextureTab::LibraryFolders TextureTab::LibraryFolders::standard()
{
    // The values are matched to the struct's fields by position, so their order here must follow
    // its declaration.
    return {Util::pathForFile("Resources/Textures"), Util::addOnsDirectory() + "Texture Presets",
            Loggin::logDirectory() + "iconPreviews/textures"};
}

// Builds the form, connects its controls and fills the menus. The handlers are shared and tell the
// controls apart by sender(). The application must already be reachable through
// FavelApp::instance(), because filling the menus reads the current slot from its store.
TextureTab::TextureTab(QWidget* parent) : FFGItem(parent), mUi(new Ui_TextureWidget)
{
    mUi->setupUi(this);
    setStyleSheet("");
    Ui_TextureWidget& ui = *mUi;
    for (QCheckBox* box : {ui.mTextureEnabledBox, ui.mLiveUpdateBox, ui.mNoGlowBox})
        connect(box, &QCheckBox::stateChanged, this, &TextureTab::checkBoxHit);
    connect(ui.mMappingModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &TextureTab::checkBoxHit);
    for (QPushButton* button :
         {ui.mLoadTextureButton, ui.mTykButton, ui.mAddButton, ui.mRemoveButton, ui.mResetPanButton})
        connect(button, &QPushButton::clicked, this, &TextureTab::hitButton);
    for (QDoubleSpinBox* spinner : {ui.mRotationSpinner, ui.mScaleSpinner, ui.mOpacitySpinner}) {
        // The typed lambda picks the double overload of changeValue, and passing this as context
        // keeps sender() working inside it. Undo states are recorded separately, when editing
        // finishes, so a run of value changes does not leave one state per step.
        connect(spinner, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                [this](double v) { changeValue(v); });
        connect(spinner, &QDoubleSpinBox::editingFinished, this, &TextureTab::addUndoState);
    }
    const auto intChange = [this](int v) { changeValue(v); };
    connect(ui.mRotationSlider, &QSlider::valueChanged, this, intChange);
    connect(ui.mOpacitySlider, &QSlider::valueChanged, this, intChange);
    connect(ui.mScaleSlider, &ZwSnappingSlider::valueSnapped, this, intChange);
    connect(ui.mAdvancedBox, &QCheckBox::stateChanged, this, intChange);
    connect(ui.mLibraryBox, qOverload<int>(&QComboBox::currentIndexChanged), this, intChange);
    connect(ui.mTextureTableWidget, &QTableWidget::itemSelectionChanged, this, &TextureTab::selectionChanged);
    connect(ui.mTextureTableWidget, &QWidget::customContextMenuRequested, this, &TextureTab::showActionMenu);
    connect(ui.mOptionsButton, &QWidget::customContextMenuRequested, this, &TextureTab::showActionMenu);
    // Dragging changes the value many times, but the undo state is taken once, on release.
    for (QSlider* slider : {static_cast<QSlider*>(ui.mRotationSlider), static_cast<QSlider*>(ui.mScaleSlider),
                            static_cast<QSlider*>(ui.mOpacitySlider)})
        connect(slider, &QSlider::sliderReleased, this, &TextureTab::addUndoState);

    ui.mTextureTableWidget->setItemDelegate(new BackgroundDelegate(ui.mTextureTableWidget));
    ui.mMappingModeBox->hide();
    ui.mTextureTableWidget->setAcceptDrops(true);
    // The menus have to exist before setupBlendMenu and repopulateMappingBox below, which clear
    // and fill them.
    mActionMenu = new QMenu(this);
    mBlendMenu = new QMenu(this);
    mMappingMenu = new QMenu(this);
    ui.mTykButton->hide();
    ui.mTextureTableWidget->mTextureTab = this;
    ui.mTextureTableWidget->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // The grid's cells take the thumbnails' size, and its first row none at all.
    ui.mTextureTableWidget->horizontalHeader()->setMinimumSectionSize(0);
    ui.mTextureTableWidget->verticalHeader()->setMinimumSectionSize(0);

    const Prefs& prefs = Prefs::instance();
    // mColumns is a divisor throughout the grid code, so it must never be 0. A preference outside
    // the range stays as it is for now; updateUI later sees the difference and has the clamped
    // value stored.
    mColumns = std::clamp(prefs.TextureCols, 1, 12);
    mMaxVisibleRows = std::clamp(prefs.TextureRows, 1, 100);

    setupBlendMenu();
    ui.mOptionsButton->setMenu(mActionMenu);
    ui.mBlendButton->setMenu(mBlendMenu);
    ui.mMappingButton->setMenu(mMappingMenu);
    Util::dewheelWidgetContents(this);
    repopulateMappingBox();
}

TextureTab::~TextureTab()
{
    // The preview's GL objects belong to the canvas context.
    if (QGLWidget* gl = mCanvas) {
        // GL deletes names in whichever context is current, so the canvas context is made current
        // first. The buffer is reset here by hand, since the members' own destruction comes after
        // this body, when another context might be current.
        gl->makeCurrent();
        if (mPreviewTexture != kNoPreviewTexture)
            glDeleteTextures(1, &mPreviewTexture);
        mPreviewBuffer.reset();
    }
    delete mUi;
}

Texturer& TextureTab::store() const { return FavelApp::instance().getTexturer(); }

Texturer::Favture& TextureTab::current() const
{
    Texturer& textures = store();
    // The store always holds slot 0; one emptied meanwhile gets it back before the panel writes to it.
    if (textures.slotCount() == 0)
        textures.addImage("");
    // An index outside the list is brought to the nearest slot: with 3 slots, -1 gives slot 0 and
    // 5 gives slot 2. The result refers into the store's own list, so edits through it change the
    // document's slot directly.
    const int index = std::clamp(textures.getCurrentIndex(), 0, textures.slotCount() - 1);
    return textures.favtures[size_t(index)];
}

void TextureTab::finishInit()
{
    if (mInitialised)
        return;
    mInitialised = true;
    adjustSize();
}

void TextureTab::addUndoState() { FavelApp::instance().createTextureUndoState(); }

void TextureTab::showEvent(QShowEvent* event)
{
    // The library is read when the panel is first shown, not at construction, because it may have
    // to generate thumbnails.
    if (!mLibraryLoaded)
        loadLibrary();
    FFGItem::showEvent(event);
}

// Lists both folders, gets a picture for each usable image and adds it to the box and its grid.
// The flag is set at the start, so showEvent does not load again even if no image was usable.
void TextureTab::loadLibrary(const LibraryFolders& folders)
{
    ScopedBlock block("TextureTab::loadLibrary");
    mLibraryLoaded = true;
    std::vector<std::string> names = Util::listDir(folders.builtIn, false);
    // The leading plus marks a name as coming from the add-ons folder; it is taken off below
    // before the path is built.
    for (const std::string& name : Util::listDir(folders.addOns, true))
        names.push_back("+" + name);
    QDir().mkpath(QString::fromStdString(folders.thumbnails));

    ZwGridComboBox* box = mUi->mLibraryBox;
    box->clearGrid();
    box->addItem("Texture Library");
    mLibraryPaths.clear();
    for (std::string name : names) {
        if (!isLibraryImage(name))
            continue;
        const bool addOn = name[0] == '+';
        if (addOn)
            name.erase(0, 1);
        const std::string fullPath = (addOn ? folders.addOns : folders.builtIn) + "/" + name;
        // The name keeps its subfolder and loses its extension: wood/oak.jpg becomes
        // wood/oak_thumbnail.png under the thumbnails folder.
        const std::string thumbPath = folders.thumbnails + "/" + name.substr(0, name.rfind('.')) + "_thumbnail.png";
        QImage picture = libraryPicture(fullPath, thumbPath);
        if (picture.isNull()) {
            Loggin::instance()(LOG_WARN, "Failed to load texture library image %s\n", fullPath.c_str());
            continue;
        }
        // Stored only once the picture is known to be readable, so the paths keep the same order
        // as the entries added to the box, which begins with a title entry that has no path.
        mLibraryPaths.push_back(fullPath);
        // Brings the longer side to the icon edge, which matters when the full image stood in for
        // the thumbnail.
        picture = picture.width() > picture.height() ? picture.scaledToWidth(kLibraryIconEdge)
                                                      : picture.scaledToHeight(kLibraryIconEdge);
        QIcon icon;
        const QPixmap pixmap = QPixmap::fromImage(picture);
        // Qt derives a greyed picture for a disabled icon when none is given; setting the same
        // pixmap for all modes and states keeps the texture's look unchanged.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                icon.addPixmap(pixmap, mode, state);
        const QString text = QString::fromStdString(name);
        box->addItem(text, QVariant());
        box->addItemToGrid(text, icon);
        box->setIconSize(QSize(64, 64));
    }
    box->setCurrentIndex(0);
}

// The sizes keep the table about equally wide for the usual column counts. With 6 pixels of
// padding on each side, 2 columns take 2 * 132 = 264, 3 take 3 * 84 = 252, 4 take 4 * 60 = 240 and
// 6 take 6 * 44 = 264.
int TextureTab::thumbSizeForColumns(int columns)
{
    switch (columns) {
    case 2: return 120;
    case 3: return 72;
    case 6: return 32;
    default: return 48;
    }
}

// Rebuilds the whole grid from the store: cell sizes first, then rows and thumbnails, then the
// selection and the controls. Needed when the number of slots or columns changes; for one slot's
// look, updatePreview is enough.
void TextureTab::updateTextures()
{
    ScopedBlock block("TextureTab::updateTextures");
    ZwDropTable* table = mUi->mTextureTableWidget;
    table->setColumnCount(mColumns);
    // The first row starts at height 0 and gets its real height when updatePreview puts an item
    // into it.
    table->setRowHeight(0, 0);
    mThumbSize = thumbSizeForColumns(mColumns);
    mPadding = 6;
    for (int column = 0; column < mColumns; ++column)
        table->setColumnWidth(column, mThumbSize + 2 * mPadding);
    table->setIconSize(QSize(mThumbSize, mThumbSize));

    Texturer& textures = store();
    const int count = textures.slotCount();
    // Clearing the table moves its selection, which would choose another slot.
    const int remembered = textures.getCurrentIndex();
    table->clear();
    // Rounds up to whole rows: with 4 columns, 4 slots give 3 / 4 + 1 = 1 row and 5 slots give 4 /
    // 4 + 1 = 2.
    table->setRowCount((count - 1) / mColumns + 1);
    Loggin::instance()(LOG_ECHO, "Updating TextureTab with %i textures\n", count);
    // clear() removed the items, so each call makes a new one and sets its row's height from the
    // mThumbSize chosen above.
    for (int i = 0; i < count; ++i)
        updatePreview(i);
    // Put back before updateUI, which selects the cell of the store's current index. The clamp
    // covers a list that has become shorter than the remembered index.
    textures.setCurrentIndex(std::clamp(remembered, 0, std::max(0, count - 1)));
    mNeedsRefresh = true;
    adjustSize();
    updateUI();
    paintToBuffer();
}

// Redraws one slot's thumbnail and tooltip, making the table item if the cell has none. An ID
// outside the list is ignored, so callers can pass the store's current index unchecked.
void TextureTab::updatePreview(int ID)
{
    Texturer& textures = store();
    if (ID < 0 || ID >= textures.slotCount())
        return;
    ScopedBlock block("TextureTab::updatePreview");
    ZwDropTable* table = mUi->mTextureTableWidget;
    // Slots fill the grid row by row: with 4 columns, slot 6 is in row 1, column 2.
    const int row = ID / mColumns, column = ID % mColumns;
    auto* item = dynamic_cast<TextureWidgetItem*>(table->item(row, column));
    if (!item) {
        item = new TextureWidgetItem;
        // The table takes ownership of the item.
        table->setItem(row, column, item);
        table->setRowHeight(row, mThumbSize + 2 * mPadding);
    }
    item->mIndex = ID;

    const Texturer::Favture& slot = textures.favtures[size_t(ID)];
    QImage source;
    if (slot.croppedBuffer.bytes && slot.cropWidth > 0 && slot.cropHeight > 0) {
        // This image only refers to the slot's buffer. It is drawn into square within this call,
        // so the finished icon does not depend on the buffer's lifetime.
        source = QImage(slot.croppedBuffer.bytes.get(), slot.cropWidth, slot.cropHeight, slot.cropWidth * 4,
                        QImage::Format_RGBA8888);
    } else {
        source = QImage(mThumbSize, mThumbSize, QImage::Format_RGBA8888);
        source.fill(Qt::white);
    }
    // Fitted into the thumbnail's square (a long strip of a texture makes no huge picture)
    // and padded to it, centred on transparency.
    const QSize size = fitted(double(source.width()) / source.height(), mThumbSize);
    // A slot sampled by nearest pixel gets a thumbnail scaled the same way, so hard pixel edges
    // are not blurred.
    const Qt::TransformationMode smoothing =
        slot.samplingMode == Texturer::SAMPLE_NEAREST ? Qt::FastTransformation : Qt::SmoothTransformation;
    const QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio, smoothing);
    const int edge = mThumbSize;
    QImage square(edge, edge, QImage::Format_RGBA8888);
    square.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so painting on square has
    // ended before it is turned into a pixmap. A 48 x 12 picture in a 48 square is drawn 18 pixels
    // down.
    QPainter(&square).drawImage((edge - scaled.width()) / 2, (edge - scaled.height()) / 2, scaled);
    item->setIcon(QIcon(QPixmap::fromImage(square)));

    const std::string file = QFileInfo(QString::fromStdString(slot.image.name)).fileName().toStdString();
    // The size shown is the crop's, not the whole image's, and the kilobytes are rounded down, so
    // under 1024 bytes reads as 0 KB.
    item->setToolTip(QString::asprintf("%s (%i x %i, %i KB)  (Right click for more options)", file.c_str(),
                                       slot.cropWidth, slot.cropHeight, int(slot.image.compressedSize / 1024)));
}

// Lays the panel out from top to bottom: the table's size comes from its rows, the buttons go
// below it, and the details below the buttons. Each step uses the position set before it, so the
// order matters.
void TextureTab::adjustSize()
{
    Ui_TextureWidget& ui = *mUi;
    ZwDropTable* table = ui.mTextureTableWidget;
    const int top = ui.mTextureStuff->y() + table->y();
    const int rows = (store().slotCount() - 1) / mColumns + 1;
    const int shown = std::min(rows, mMaxVisibleRows);
    // A scroll bar takes width from the cells, so 16 pixels are added when one is needed or still
    // visible.
    const bool scroll = rows > mMaxVisibleRows || table->verticalScrollBar()->isVisible();
    const int cell = mThumbSize + 2 * mPadding;
    const int height = shown * cell + mColumns;
    const int width = table->columnCount() * cell + (scroll ? 16 : 0);
    table->setFixedSize(width, height);
    ui.mButtonPanel->move(ui.mButtonPanel->x(), table->y() + height);
    std::printf("Texturetablewidth size set to %i x %i\n", width, height);
    const bool details = ui.mAdvancedBox->isChecked();
    ui.mControlPanel->setVisible(details);
    ui.mControlPanel->move(ui.mControlPanel->x(), ui.mButtonPanel->y() + ui.mButtonPanel->height());
    setMinimumHeight(height + top + ui.mButtonPanel->height() + (details ? ui.mControlPanel->height() : 0));
    if (mFloatingWindow)
        mFloatingWindow->updateContainerSize();
}

void TextureTab::setupPreviewTable(unsigned cols, unsigned maxVisibleRows)
{
    // The clamped values go to both the members and the preferences. updateTextures ends in
    // updateUI, which calls back here while the two differ, so storing them equal is what ends
    // that loop.
    mMaxVisibleRows = int(std::clamp(maxVisibleRows, 1u, 100u));
    mColumns = int(std::clamp(cols, 1u, 12u));
    Prefs& prefs = Prefs::instance();
    prefs.TextureCols = mColumns;
    prefs.setCallback();
    prefs.TextureRows = mMaxVisibleRows;
    prefs.setCallback();
    updateTextures();
}

// Copies the current slot and the document's setting into the controls. It does not write to the
// slot, because mUpdating makes the controls' handlers return at once while it is set.
void TextureTab::updateUI()
{
    ScopedBlock block("TextureTab::updateUI");
    const Prefs& prefs = Prefs::instance();
    if (prefs.TextureCols != mColumns || prefs.TextureRows != mMaxVisibleRows) {
        // Negative values clamp like 0.
        setupPreviewTable(unsigned(std::max(0, prefs.TextureCols)), unsigned(std::max(0, prefs.TextureRows)));
        // The call above has already reached updateUI again through updateTextures, this time with
        // matching preferences, so nothing is left to do here.
        return;
    }
    Ui_TextureWidget& ui = *mUi;
    mUpdating = true;
    ui.mTextureEnabledBox->setChecked(FavelApp::instance().getDocData().Favturing != 0);
    ui.mTextureStuff->setEnabled(ui.mTextureEnabledBox->isChecked());
    const Texturer::Favture& slot = current();
    ui.mRotationSpinner->setValue(slot.rotation);
    // The slider holds whole degrees: 12.7 shows as 12. With the guard on, that rounded value is
    // not sent back, and the slot keeps its fraction.
    ui.mRotationSlider->setValue(int(slot.rotation));
    ui.mScaleSpinner->setValue(slot.scale);
    ui.mScaleSlider->setAdjustedValue(slot.scale);
    ui.mOpacitySlider->setAdjustedValue(slot.opacity);
    ui.mOpacitySpinner->setValue(slot.opacity);
    ui.mNoGlowBox->setChecked(slot.glowOff != 0);
    ui.mLiveUpdateBox->setChecked(store().getLiveUpdate());
    const int index = store().getCurrentIndex();
    if (index >= 0) {
        ZwDropTable* table = ui.mTextureTableWidget;
        // The old cell is deselected before the current cell moves. The guard keeps these steps
        // from reaching the store through selectionChanged.
        if (QTableWidgetItem* item = table->currentItem())
            item->setSelected(false);
        table->setCurrentCell(index / mColumns, index % mColumns);
        if (QTableWidgetItem* item = table->currentItem())
            item->setSelected(true);
    }
    repopulateMappingBox();
    ui.mNoGlowBox->setVisible(prefs.ExpOn);
    ui.mFavpIcon->setVisible(prefs.ExpOn);
    mUpdating = false;
    // Painted after the guard is released, and only when something marked the preview as out of
    // date.
    if (mNeedsRefresh)
        paintToBuffer();
}

void TextureTab::checkBoxHit()
{
    if (mUpdating)
        return;
    Ui_TextureWidget& ui = *mUi;
    QObject* from = sender();
    FavelApp& app = FavelApp::instance();
    if (from == ui.mTextureEnabledBox) {
        // This setting belongs to the document's data and not to a slot, hence the separate kind
        // of undo state; updateUI then enables or greys the texture controls.
        app.getDocData().Favturing = ui.mTextureEnabledBox->isChecked() ? 1 : 0;
        app.createDocDataUndoState(false, false);
        updateUI();
    } else if (from == ui.mNoGlowBox) {
        current().glowOff = ui.mNoGlowBox->isChecked() ? 1 : 0;
    } else if (from == ui.mMappingModeBox) {
        const int index = ui.mMappingModeBox->currentIndex();
        // The first four modes are stored as their index and later entries from 128 up: index 4
        // becomes 128, index 5 becomes 129. repopulateMappingBox reverses this, so the two must
        // change together.
        current().mappingMode = uint8_t(index <= 3 ? index : index + 124);
    } else if (from == ui.mLiveUpdateBox) {
        store().setLiveUpdate(ui.mLiveUpdateBox->isChecked());
    }
    addUndoState();
    paintToBuffer();
    Util::redrawMainViewport("Texturetab checkbox", true, false);
}

// Handles the spinners: stores the value in the slot, has the store recompute what depends on it,
// then moves the matching slider. The guard stays on meanwhile, or the slider's signal would
// return through the int overload and replace 45.5 degrees with 45.
void TextureTab::changeValue(const double& value)
{
    if (mUpdating)
        return;
    mUpdating = true;
    Ui_TextureWidget& ui = *mUi;
    QObject* from = sender();
    Texturer::Favture& slot = current();
    const int index = store().getCurrentIndex();
    if (from == ui.mRotationSpinner) {
        double degrees = value;
        // Whole turns are taken off or added until the angle lies from 0 to 360: 370 becomes 10
        // and -30 becomes 330, while exactly 360 stays.
        while (degrees > 360)
            degrees -= 360;
        while (degrees < 0)
            degrees += 360;
        slot.rotation = float(degrees);
        store().calcXforms();
        ui.mRotationSlider->setValue(int(degrees));
        updatePreview(index);
    } else if (from == ui.mScaleSpinner) {
        slot.scale = float(value);
        store().calcXforms();
        ui.mScaleSlider->setAdjustedValue(float(value));
        updatePreview(index);
    } else if (from == ui.mOpacitySpinner) {
        slot.opacity = float(value);
        // Rotation and scale go into the matrices, but opacity goes through the cropped buffer.
        // That buffer is what updatePreview draws from, so it is rebuilt first.
        store().updateCroppedBuffer(index);
        ui.mOpacitySlider->setAdjustedValue(float(value));
        updatePreview(index);
    }
    mNeedsRefresh = true;
    FavelApp::instance().clearCache();
    Util::redrawMainViewport("TextureTab value changed", true, false);
    mUpdating = false;
    Util::redrawMainViewport("TextureTab changeValue", true, true);
}

// Handles the sliders, the library box and the details checkbox. The guard is not set here, so
// when setting a spinner changes its value, the double overload runs as well and stores the value
// as the spinner holds it.
void TextureTab::changeValue(const int& value)
{
    if (mUpdating)
        return;
    Ui_TextureWidget& ui = *mUi;
    QObject* from = sender();
    if (from == ui.mLibraryBox) {
        chooseLibraryEntry();
        return;
    }
    Texturer::Favture& slot = current();
    const int index = store().getCurrentIndex();
    if (from == ui.mRotationSlider) {
        slot.rotation = float(value);
        store().calcXforms();
        ui.mRotationSpinner->setValue(value);
        updatePreview(index);
    } else if (from == ui.mScaleSlider) {
        slot.scale = ui.mScaleSlider->adjustedValue();
        store().calcXforms();
        ui.mScaleSpinner->setValue(slot.scale);
        updatePreview(index);
    } else if (from == ui.mOpacitySlider) {
        slot.opacity = ui.mOpacitySlider->adjustedValue();
        store().updateCroppedBuffer(index);
        ui.mOpacitySpinner->setValue(slot.opacity);
    } else if (from == ui.mAdvancedBox) {
        Loggin::instance()(LOG_ECHO, "Clicked advanced checkbox!\n");
        adjustSize();
        // The preview is painted a quarter of a second later, once the event loop has had time to
        // handle the new layout.
        QTimer::singleShot(250, this, &TextureTab::paintToBuffer);
    }
    mNeedsRefresh = true;
    FavelApp::instance().clearCache();
    updateUI();
    repaint();
    Util::forceOccasionalRedraw("Texture Tab Value Changed");
}

void TextureTab::selectionChanged()
{
    ZwDropTable* table = mUi->mTextureTableWidget;
    // Changes made by the panel itself are ignored, and so are those that come while the table has
    // a drag source cell set.
    if (mUpdating || table->mDragSourceCell >= 0)
        return;
    mUpdating = true;
    int index = table->currentRow() * mColumns + table->currentColumn();
    // The last row can have cells beyond the last slot: with 5 slots in 4 columns, row 1, column 2
    // gives 6, so the choice falls back to slot 0. Without a current cell, row and column are -1
    // and the negative index is raised to 0 below.
    if (index >= store().slotCount()) {
        if (QTableWidgetItem* item = table->currentItem())
            item->setSelected(false);
        index = 0;
    }
    store().setCurrentIndex(std::max(index, 0));
    mNeedsRefresh = true;
    mUpdating = false;
    updateUI();
}

void TextureTab::setupBlendMenu()
{
    // actions() returns a copy of the list, so each action can remove itself from the menu as it
    // is deleted without disturbing the loop.
    qDeleteAll(mBlendMenu->actions());
    mBlendMenu->clear();
    const uint8_t mode = current().blendMode;
    for (int i = 0; i < 4; ++i) {
        const auto blend = Texturer::BlendMode(i);
        // Modes that cannot be used are left out, so an action's place in the menu may differ from
        // its mode number; the check mark compares the number.
        if (!Texturer::canUseBlendMode(blend))
            continue;
        QAction* action = mBlendMenu->addAction(Texturer::nameForBlendMode(blend));
        action->setCheckable(true);
        action->setChecked(mode == i);
        connect(action, &QAction::triggered, this, &TextureTab::menuActionBlendMode);
    }
}

// Rebuilds the mapping menu, whose extra entries depend on the current drawer, then refreshes the
// other two menus. The earlier guard state is put back at the end because updateUI calls this with
// the guard already on and still needs it.
void TextureTab::repopulateMappingBox()
{
    const bool wasUpdating = mUpdating;
    mUpdating = true;
    qDeleteAll(mMappingMenu->actions());
    mMappingMenu->clear();
    FavelDrawer* drawer = FavelApp::instance().getCurrentDrawer();
    const std::vector<std::string> extra = drawer ? drawer->getExtraMappingModes() : std::vector<std::string>();
    const int mode = current().mappingMode;
    // Undoes the stored form: 129 becomes position 5, while 0 to 3 stay. The label occupies
    // position 4, so position 5 is the first extra entry, entries[4], which the loop below
    // compares as 4 + 1.
    const int position = mode >= 128 ? mode - 124 : mode;
    std::vector<QAction*> entries;
    for (int i = 0; i < 4; ++i)
        entries.push_back(mMappingMenu->addAction(Texturer::nameForDefaultMappingMode(Texturer::TileMode(i))));
    QAction* label = mMappingMenu->addAction("----More choices available in different Shape Modes----");
    label->setEnabled(false);
    if (!extra.empty() && drawer)
        label->setText(QString::asprintf("----%s Mode-Specifc----", drawer->getName().c_str()));
    for (const std::string& name : extra)
        entries.push_back(mMappingMenu->addAction(QString::fromStdString(name)));
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* action = entries[i];
        action->setCheckable(true);
        // Entries from the fifth on sit below the label.
        action->setChecked(int(i < 4 ? i : i + 1) == position);
        connect(action, &QAction::triggered, this, &TextureTab::menuActionMappingMode);
    }
    QComboBox* box = mUi->mMappingModeBox;
    // A mode the box has no entry for shows as the first one. The guard matters here: otherwise
    // checkBoxHit would take this index as a choice and overwrite the slot's mapping mode.
    box->setCurrentIndex(position < box->count() ? position : 0);
    setupActionMenu();
    setupBlendMenu();
    mUpdating = wasUpdating;
}
