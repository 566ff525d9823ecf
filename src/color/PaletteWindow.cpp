/*
 * Runs the palette page around the swatch table: it paints the cells, keeps the controls in step
 * with the document's palette, and carries out its buttons, options menu and keys. Changes go to
 * the document's palette through the application or directly, and updateUI copies the state back
 * into the widgets. Presets are listed by populatePresetMenu, which gives each action an index
 * into one of two path lists, and loadPreset follows that index back to the file. Pictures,
 * whether dropped, chosen or rendered from the document, share one route through
 * importPaletteFromImage.
 */
#include "color/PaletteWindow.h"

#include "color/ImageToPaletteDialog.h"
#include "color/PaintingColor.h"
#include "color/PaletteTable.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/Prefs.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "io/ImageFiles.h"
#include "layers/ZwDropButton.h"
#include "mainwindow/MainWindow.h"
#include "panels/DeleteOTron.h"
#include "render/GLWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <map>

using QMath::IVec2;
using QMath::Vec4;

const char* const __paletteFileFormats = "Favels Palette files (*.fvp);;Photoshop Swatches (*.aco);;Image Files (*.png "
                                         "*.jpg *.jpeg *.bmp *.gif *.psd);;GIMP Palettes (*.gpl);;All files (*.*)";
// Pictures are left out here, as exportPaletteFile writes no image format.
const char* const __paletteExportFormats =
    "Favels Palette files (*.fvp);;Photoshop Swatches (*.aco);;GIMP Palettes (*.gpl);;All files (*.*)";

namespace {

// Relative, so the built-in presets are found only while the working directory is the one that
// holds Resources.
const char* const kBuiltInPresets = "./Resources/ColorPalettes";

FavelApp& app() { return FavelApp::instance(); }
Palette& docPalette() { return app().getPalette(); }
std::string userPresetFolder() { return Util::addOnsDirectory() + "Color Palettes/"; }

// The name without folder and extension.
QString presetTitle(const std::string& path)
{
    return QString::fromStdString(Util::changeExtension(Util::getFileSansDirectory(path), ""));
}

QWidget* canvasWidget()
{
    // Null when there is no main window, so callers test it before sending events.
    MainWindow* window = MainWindow::getMW();
    return window ? window->getGLWidget() : nullptr;
}

} // namespace

int PaletteMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Enlarges menu icons to 96 pixels so that the palette previews can be read; every other
    // metric comes from the base style.
    if (metric == PM_SmallIconSize)
        return 96;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void PaletteDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model's items hold no colour: each cell is looked up in the document's palette at paint
    // time, so a repaint is enough to show a changed swatch.
    const PaletteEntry* entry = docPalette().atGridPos(IVec2(index.column(), index.row()));
    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    if (entry)
        painter->fillRect(inner, QColor(int(entry->color.x * 255), int(entry->color.y * 255), int(entry->color.z * 255)));
    QStyleOptionViewItem plain(option);
    // The selected state is removed for the base painting, whose highlight would otherwise cover
    // the swatch. The frame below replaces it.
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
    const auto pen = [](const QColor& color, int width) {
        return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    };
    if (option.state & QStyle::State_Selected) {
        painter->save();
        // A white frame inside a black one stays visible on both light and dark swatches.
        painter->setPen(pen(Qt::white, 2));
        painter->drawRect(option.rect.adjusted(2, 2, -2, -2));
        painter->setPen(pen(Qt::black, 2));
        painter->drawRect(inner);
        painter->restore();
    }
    const IVec2 hover = mWindow->table()->mHoverCell;
    // The plus sign marks an empty cell under the pointer, where a click would add the painting
    // colour.
    if (!entry && hover.x == index.column() && hover.y == index.row()) {
        painter->save();
        painter->setPen(pen(Qt::white, 6));
        const int cx = (option.rect.left() + option.rect.right()) / 2;
        const int cy = (option.rect.top() + option.rect.bottom()) / 2;
        painter->drawLine(cx, cy + 6, cx, cy - 6);
        painter->drawLine(cx + 6, cy, cx - 6, cy);
        painter->restore();
    }
}

PaletteWindow::PaletteWindow(QWidget* parent, ColorPickerHost& pickers) : FFGItem(parent), mUi(new Ui_PaletteWindow)
{
    mUi->setupUi(this);
    mUi->mPaletteTable->attach(pickers, this);
    mUi->mPaletteTable->setItemDelegate(new PaletteDelegate(this));
    // updateUI does nothing until this is set. It must come after setupUi, and buildOptionsMenu
    // must run before updateUI, which ticks that menu's actions.
    mReady = true;
    buildOptionsMenu();
    updateUI();
    // Connected after the first updateUI, so filling in the initial state doesn't count as user
    // input.
    connect(mUi->mAutoFillBox, &QCheckBox::stateChanged, this, &PaletteWindow::checkbox);
    // Actions in the preset submenus arrive here as well, because a QMenu passes their triggers up
    // to the menu that opened it.
    connect(mOptionsMenu, &QMenu::triggered, this, &PaletteWindow::menuAction);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{mUi->mGOLButton, mUi->mTrashButton,
                                                                      mUi->mRGBRadio, mUi->mHSVRadio})
        connect(b, &QAbstractButton::clicked, this, &PaletteWindow::buttonHit);
    mUi->mGOLButton->hide();
    setAcceptDrops(true);
    Util::dewheelWidgetContents(this);
    populatePresetMenu();
}

// The delegate has no parent: it goes with the page.
PaletteWindow::~PaletteWindow()
{
    QAbstractItemDelegate* delegate = mUi->mPaletteTable->itemDelegate();
    // The view doesn't own its delegate, so it is detached first and keeps no pointer to the
    // deleted object.
    mUi->mPaletteTable->setItemDelegate(nullptr);
    delete delegate;
}

void PaletteWindow::buildOptionsMenu()
{
    mOptionsMenu = new QMenu(this);
    mPresetMenu = mOptionsMenu->addMenu("Preset Palettes");
    mPresetMenu->setObjectName("palettePresetsMenu");
    // An empty text stands for a separator. menuAction recognises the entries by these exact
    // texts, so a changed wording must be changed there too.
    for (const char* text : {"Save Preset...", "Manage Presets...", "", "Clear Palette", "Import Palette...",
                             "Export Palette...", "Populate from Document", ""}) {
        if (*text)
            mOptionsMenu->addAction(text);
        else
            mOptionsMenu->addSeparator();
    }
    mHSVGradientsAction = mOptionsMenu->addAction("Use HSV Gradients");
    mShowBackgroundAction = mOptionsMenu->addAction("Show Background Color");
    mHSVGradientsAction->setCheckable(true);
    mShowBackgroundAction->setCheckable(true);
    mUi->mMenuButton->setMenu(mOptionsMenu);
}

void PaletteWindow::addPresetAction(QMenu* menu, const std::string& path, const char* objectName,
                                    std::vector<std::string>& paths)
{
    // A file that can't be read gets no action and no path, which keeps the indexes in step with
    // the list.
    PaletteData data;
    if (!data.loadFile(path).ok())
        return;
    paths.push_back(path);
    QAction* action = menu->addAction(presetTitle(path));
    const ImageData preview = data.generatePreview(8);
    if (preview.pixels) {
        // This QImage only borrows the preview's pixels, which end with this function; copy()
        // gives the icon its own. Each row is four bytes a pixel, so 80 pixels make 320 bytes.
        const QImage icon(preview.pixels, preview.width, preview.height, preview.width * 4, QImage::Format_RGBA8888);
        action->setIcon(QIcon(QPixmap::fromImage(icon.copy())));
    }
    action->setObjectName(objectName);
    // The action carries the index of the path just added: the first preset gets 0. The object
    // name tells loadPreset which list the index belongs to.
    action->setData(int(paths.size() - 1));
}

void PaletteWindow::populatePresetMenu()
{
    ScopedBlock block("populatePresetMenu");
    QElapsedTimer timer;
    timer.start();
    // actions() returns a copy of the list, so submenus can be deleted during the walk. They are
    // deleted by hand because QMenu::clear() doesn't delete submenus, and they would pile up with
    // each refill.
    for (QAction* action : mPresetMenu->actions()) {
        std::printf("action:  %s\n", action->text().toLocal8Bit().constData());
        if (QMenu* sub = action->menu()) {
            std::printf("menu:  %s\n", sub->title().toLocal8Bit().constData());
            action->setMenu(nullptr);
            delete sub;
        }
    }
    mPresetMenu->clear();
    // The old actions are gone, so the lists they pointed into start again from zero.
    mPresetPaths.clear();
    mUserPresetPaths.clear();
    const auto styledMenu = [this](const QString& title) {
        QMenu* menu = mPresetMenu->addMenu(title);
        auto* style = new PaletteMenuStyle();
        // setStyle doesn't take ownership; the menu becomes the style's parent so that both go
        // together.
        style->setParent(menu);
        menu->setStyle(style);
        return menu;
    };
    std::map<std::string, QMenu*> folders;
    for (const std::string& name : Util::listDir(kBuiltInPresets, true)) {
        const size_t cut = name.find_last_of("/\\");
        QMenu* target = mPresetMenu;
        // A file in a subfolder goes into a submenu named after it: "Warm/Sunset.fvp" is cut at 4
        // and lands under "Warm". A deeper path such as "A/B/c.fvp" gives one submenu titled
        // "A/B", not nested ones.
        if (cut != std::string::npos) {
            const std::string folder = name.substr(0, cut);
            // The map holds null the first time a folder turns up, and the reference lets the new
            // menu be stored in place for the files that follow.
            QMenu*& menu = folders[folder];
            if (!menu)
                menu = styledMenu(QString::fromStdString(folder));
            target = menu;
        }
        addPresetAction(target, std::string(kBuiltInPresets) + "/" + name, "Preset", mPresetPaths);
    }
    const std::vector<std::string> user = Util::listDir(userPresetFolder(), false);
    // Without saved files there is no "Saved Presets" submenu.
    if (!user.empty()) {
        QMenu* saved = styledMenu("Saved Presets");
        for (const std::string& name : user)
            addPresetAction(saved, userPresetFolder() + "/" + name, "UserPreset", mUserPresetPaths);
    }
    std::printf("Populating palette presets took %.2f ms\n", double(timer.nsecsElapsed()) / 1e6);
}

void PaletteWindow::updateUI()
{
    ScopedBlock block("updateUI");
    // A resize can arrive while the page is still being built, before the menu actions used below
    // exist.
    if (!mReady)
        return;
    PaletteTable* t = mUi->mPaletteTable;
    const Palette& p = docPalette();
    // Enough rows to fill the visible height, and at least one blank row under the lowest swatch.
    // With a height of 320 and rows of 32 that is 10 rows; a swatch in row 14 raises it to 16,
    // rows 0 to 15. The 32 stands in while the table has no row to measure.
    const int rowHeight = t->rowCount() > 0 ? t->rowHeight(0) : 0;
    int rows = t->height() / (rowHeight > 0 ? rowHeight : 32);
    for (const auto& entry : p.entries())
        rows = std::max(rows, entry->gridY + 2);
    // The palette's cells end at row 1023, as the palette readers do.
    rows = std::min(rows, PaletteLimits::kRows);
    t->setRowCount(rows);
    t->setColumnCount(PaletteLimits::kColumns);
    t->viewport()->update();
    // setChecked would emit stateChanged and run checkbox(). The radio buttons and menu actions
    // need no blocker, because they are connected through clicked and triggered, which setChecked
    // doesn't emit.
    const QSignalBlocker blockBox(mUi->mAutoFillBox);
    mUi->mAutoFillBox->setChecked(p.mAutoFill);
    mUi->mHSVRadio->setChecked(p.mUseHSVGradients);
    mUi->mRGBRadio->setChecked(!p.mUseHSVGradients);
    mShowBackgroundAction->setChecked(p.mShowBackgroundColor);
    mHSVGradientsAction->setChecked(p.mUseHSVGradients);
    QString sheet;
    if (p.mShowBackgroundColor) {
        const Vec4 bg = p.getBackgroundColor(app().getDocData().canvasColor);
        sheet = QString::asprintf("background:rgb(%i, %i, %i);\n", int(bg.x * 255), int(bg.y * 255), int(bg.z * 255));
    }
    // The delegate draws its own selection frame, so the style's selection colour is switched off.
    sheet += "selection-background-color: transparent;";
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is left alone. A
    // different sheet, such as one from PaletteTable::setColor, is replaced here.
    if (t->styleSheet() != sheet)
        t->setStyleSheet(sheet);
}

void PaletteWindow::selectCurrentFavelsColor()
{
    const Vec4 colour = PaintingColor::get(app());
    PaletteTable* t = mUi->mPaletteTable;
    const PaletteEntry* current = docPalette().atGridPos(IVec2(t->currentColumn(), t->currentRow()));
    // If the current swatch already has this colour the selection stays. Otherwise, with the same
    // colour in two cells, the search below could jump to the other one. The comparison is exact,
    // without tolerance.
    if (current && current->color.w == 1.0f && current->color.x == colour.x && current->color.y == colour.y &&
        current->color.z == colour.z)
        return;
    const PaletteEntry* entry = docPalette().getEntryForColor(colour, false);
    if (entry)
        t->setCurrentCell(entry->gridY, entry->gridX);
    else
        t->setCurrentCell(-1, -1);
    // Reached when the current cell was changed or cleared; (-1, -1) means no swatch matches the
    // painting colour.
    t->viewport()->update();
}

bool PaletteWindow::importPaletteFromImage(ImageData image)
{
    ImageToPaletteDialog dialog(this, image);
    // False tells the caller that the user cancelled and the palette is unchanged; PaletteTable
    // then leaves the drop unaccepted.
    if (Util::runModal(dialog) != QDialog::Accepted)
        return false;
    // The chosen colours take a detour through a temporary GIMP file, so that they enter the
    // document by the same importPalette call as a palette file from disk.
    const std::string path = Loggin::logDirectory() + "tempPalette.gpl";
    dialog.paletteData().exportGimpPalette(path);
    app().importPalette(path);
    return true;
}

// Any state but unchecked counts as on. The flag is written directly, without editPalette.
void PaletteWindow::checkbox(int state) { docPalette().mAutoFill = state != 0; }

void PaletteWindow::removeCurrentSwatch()
{
    PaletteTable* t = mUi->mPaletteTable;
    app().removePaletteEntry(IVec2(t->currentColumn(), t->currentRow()));
}

void PaletteWindow::buttonHit()
{
    // sender() is set only while a signal is being delivered, so calling this directly does
    // nothing.
    QObject* from = sender();
    if (from == mUi->mGOLButton) {
        app().editPalette("Game of Life", [](Palette& palette) { palette.GOL(); });
    } else if (from == mUi->mTrashButton) {
        removeCurrentSwatch();
    } else if (from == mUi->mRGBRadio || from == mUi->mHSVRadio) {
        // Either radio button may have been clicked; reading the HSV one settles both cases, since
        // updateUI keeps the two opposite.
        docPalette().mUseHSVGradients = mUi->mHSVRadio->isChecked();
    }
}

void PaletteWindow::menuAction(QAction* action)
{
    const QString text = action->text();
    Loggin::instance()(LOG_ECHO, "Menu item on the palette window:  %s\n", text.toLocal8Bit().constData());
    if (text == "Clear Palette") {
        app().clearPalette();
    } else if (text == "Import Palette...") {
        importPaletteFile();
    } else if (text == "Export Palette...") {
        exportPaletteFile();
    } else if (text == "Show Background Color") {
        // Qt toggles a checkable action before it emits triggered, so isChecked() is already the
        // new state.
        docPalette().mShowBackgroundColor = action->isChecked();
        Util::updateGUIValues(false);
    } else if (text == "Use HSV Gradients") {
        docPalette().mUseHSVGradients = action->isChecked();
        Util::updateGUIValues(false);
    } else if (text == "Save Preset...") {
        savePreset();
    } else if (text == "Populate from Document") {
        populateFromDocument();
    } else if (action->objectName() == "Preset" || action->objectName() == "UserPreset") {
        loadPreset(action);
    } else if (text == "Manage Presets...") {
        managePresets();
    }
}

// The current frame rendered without glow, whatever the document's glow.
void PaletteWindow::populateFromDocument()
{
    // The glow switch belongs to the document itself, so it is changed only around the drawing and
    // then gets its former value back, even if glow was already off. That must happen before
    // importPaletteFromImage, whose modal dialog would otherwise stay open over a document without
    // glow.
    FavelApp& a = app();
    if (!a.canRenderOffscreen()) {
        Util::showAlert("Favels can't render the document right now, so there is no picture to take colours from.");
        return;
    }
    RenderData render;
    render.name = "Image for getting Palette";
    render.frame = float(a.getCurrentFrame());
    uint8_t& glowOff = a.getDocData().glowOff;
    const uint8_t glow = glowOff;
    glowOff = 1;
    const ImageData picture = a.drawPreview(256, render, true);
    glowOff = glow;
    // The rendered rows are turned upside down before the dialog gets the picture.
    importPaletteFromImage(picture.yFlipped());
}

void PaletteWindow::importPaletteFile()
{
    const std::string path =
        Util::getOpenFileName("Choose a palette File", Prefs::instance().LastFVDDir, __paletteFileFormats);
    // An empty path means the dialog was cancelled.
    if (path.empty())
        return;
    Loggin::instance()(LOG_ECHO, "Chose palette import file %s\n", path.c_str());
    // A picture has no palette to read, so its colours are first chosen in the dialog; any other
    // type goes straight to importPalette.
    if (Util::whatTypeIs(path) == Util::FILE_TYPE_IMAGE) {
        const ImageData image = Util::loadImage(path, false);
        if (image.pixels)
            importPaletteFromImage(image);
        return;
    }
    app().importPalette(path);
}

void PaletteWindow::exportPaletteFile()
{
    const std::string path =
        Util::getSaveFileName("Choose a palette File", Prefs::instance().LastFVDDir, __paletteExportFormats, "");
    if (path.empty())
        return;
    Loggin::instance()(LOG_ECHO, "Chose palette export file %s\n", path.c_str());
    // The extension of the typed name decides the format, not the filter picked in the dialog. Any
    // extension but aco and gpl is written in the program's own format, so "colours.txt" gets that
    // too.
    const std::string extension = Util::getFileExtension(path);
    if (Util::CICompare(extension, "aco"))
        docPalette().exportPhotoshopPalette(path);
    else if (Util::CICompare(extension, "gpl"))
        docPalette().toPaletteData().exportGimpPalette(path);
    else
        docPalette().writeFile(path);
}

void PaletteWindow::savePreset()
{
    std::string name;
    if (!Util::askForTextInput("Please name this color palette preset...", name, true) || name.empty())
        return;
    // The name is a file name in the presets folder, never a way out of it.
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        Util::showAlert("A preset name cannot hold a folder separator or \"..\".");
        return;
    }
    const std::string folder = userPresetFolder();
    // The folder may not exist before the first preset is saved; mkpath leaves an existing one as
    // it is.
    QDir().mkpath(QString::fromStdString(folder));
    docPalette().writeFile(folder + Util::changeExtension(name, ".fvp"));
    // The menu is built from the files on disk, so it has to be refilled before the new preset
    // shows.
    populatePresetMenu();
}

void PaletteWindow::managePresets()
{
    const std::string folder = userPresetFolder();
    // The list is refilled only when the dialog reports a change, so closing it without one costs
    // no rescan.
    if (DeleteOTron::manageFiles(this, folder, Util::listDir(folder, false), "palette preset"))
        populatePresetMenu();
}

void PaletteWindow::loadPreset(QAction* action)
{
    const int index = action->data().toInt();
    Loggin::instance()(LOG_ECHO, "Got request to load preset %i\n", index);
    const std::vector<std::string>& paths = action->objectName() == "Preset" ? mPresetPaths : mUserPresetPaths;
    // An index outside the list gives an empty path, which then fails to load and ends in the
    // alert below.
    const std::string path = index >= 0 && index < int(paths.size()) ? paths[size_t(index)] : std::string();
    PaletteData data;
    // The file is read again at this point, since the menu kept only its path. A file removed
    // since then, or one without entries, leaves data.entries empty and the document's palette
    // untouched.
    data.loadFile(path);
    if (data.entries.empty()) {
        Util::showAlert(Util::swf("There was an error loading the color palette %s.", path.c_str()));
        return;
    }
    app().editPalette("Load Palette", [&](Palette& palette) { palette.fromData(data); });
}

void PaletteWindow::finishInit()
{
    // Further calls return here, so the icon colours are adjusted once.
    if (mInitialised)
        return;
    mInitialised = true;
    mUi->mTrashButton->fixIconColors();
}

void PaletteWindow::keyPressEvent(QKeyEvent* event)
{
    // Both delete keys act on the swatch and are not passed on. Other presses go to the canvas, so
    // its shortcuts keep working while this page has the focus.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeCurrentSwatch();
        return;
    }
    if (QWidget* canvas = canvasWidget())
        QCoreApplication::sendEvent(canvas, event);
}

void PaletteWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Releases are forwarded without exception, so the canvas also sees the release of a delete
    // key whose press was kept here.
    if (QWidget* canvas = canvasWidget())
        QCoreApplication::sendEvent(canvas, event);
}

void PaletteWindow::focusInEvent(QFocusEvent*)
{
    std::printf("Got focus!  Tossing it away...\n");
    // The page doesn't keep the focus it is given; keyboard input belongs to the canvas.
    Util::focusCanvas();
}

void PaletteWindow::leaveEvent(QEvent* event)
{
    Util::focusCanvas();
    FFGItem::leaveEvent(event);
}

void PaletteWindow::resizeEvent(QResizeEvent* event)
{
    FFGItem::resizeEvent(event);
    // The row count depends on the table's height, so it is worked out again after the base class
    // has handled the new size.
    updateUI();
}

void PaletteWindow::dragEnterEvent(QDragEnterEvent* event)
{
    std::printf("PaletteWindow drag enter event!\n");
    FFGItem::dragEnterEvent(event);
}
