/*
 * Offers templates, samples and recent files, keeps a single choice among them and reads or opens
 * it in accept. Templates are gathered in the constructor, samples when their tab is first shown;
 * repopulateTable then rebuilds the table from the shown list and ties each panel to its table
 * item. mSelectedSample and mSelectedRecent carry the choice: picking in one list clears the
 * other, and both updateBigPreview and accept test the sample first. The Ok button, a double-click
 * and Return all end in accept. The random entry has to stay last among the templates.
 */
#include "panels/NewFileDialog.h"

#include "document/Favels.h"
#include "files/DocumentOpener.h"
#include "files/DocumentPreviews.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "ui_NewFileDialog.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// These paths are relative to the working directory. The folder names end in a slash because file
// names are appended to them directly.
const char* const kTemplatesFolder = "Resources/Templates/";
const char* const kSamplesFolder = "Resources/Samples/";
const char* const kFallbackImage = "Resources/ui/appIcon2.png";
// Stands in the path field of the random entry but names no file; accept recognises it and puts a
// real template's path in its place.
const char* const kRandomPath = "random";
constexpr int kColumns = 4;

// The shipped documents that play faster than two frames a second.
struct PreviewSpeed {
    const char* file;
    float fps;
};
constexpr PreviewSpeed kPreviewSpeeds[] = {{"Spinning Hexagons.fvd", 12.0f}};

// The samples that lead the list, in this order; the folder's others follow.
const char* const kLeadingSamples[] = {"Spinning Hexagons.fvd", "Honeycomb Sunset.fvd"};

float previewSpeed(const std::string& file)
{
    // The comparison is exact, upper and lower case included, and expects the file name without
    // its folder.
    for (const PreviewSpeed& speed : kPreviewSpeeds)
        if (file == speed.file)
            return speed.fps;
    return 2.0f;
}

std::string baseName(const std::string& path) { return Util::changeExtension(Util::getFileSansDirectory(path), ""); }

// The description file beside a document as rich text, or empty when there is none.
QString descriptionText(const std::string& path)
{
    QFile file(Util::toQPath(Util::changeExtension(path, "txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return describePlainText(QString::fromLocal8Bit(file.readAll()));
}

// Also the source of randomTemplate's choice, which changes with the time that has passed.
double secondsSinceStart() { return double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1e-6; }

} // namespace

const std::vector<std::string>& NewFileDialog::builtInTemplates()
{
    // Besides the order in the table, this list tells the constructor which names to pass over
    // when it scans the template folders.
    static const std::vector<std::string> names = {
        "Zuravos.fvd", "Pixel Zuravos 1080p.fvd", "Pixel Zuravos 256p.fvd", "Vidav.fvd",
        "Favels Classic.fvd", "Voronoi.fvd", "Squares.fvd", "Houndstooth.fvd",
        "Halftone Circles.fvd", "Groovy Voronoi.fvd"};
    return names;
}

NewFileDialog::NewFileDialog(DocumentOpener& opener, QWidget* parent)
    : ZwSlottedDialog(parent)
    , ui(new Ui::NewFileDialog)
    , mOpener(opener)
{
    ui->setupUi(this);
    connect(ui->mSampleList, &QTableWidget::itemDoubleClicked, this, &NewFileDialog::sampleFileDoubleClicked);
    connect(ui->mRecentsList, &QListWidget::itemDoubleClicked, this, &NewFileDialog::sampleFileDoubleClicked);
    connect(ui->mRecentsList, &QListWidget::itemSelectionChanged, this, &NewFileDialog::buttonHit);
    connect(ui->mOkCancel, &QDialogButtonBox::accepted, this, &NewFileDialog::accept);
    connect(ui->mOkCancel, &QDialogButtonBox::rejected, this, &NewFileDialog::reject);
    connect(ui->mSampleList, &QTableWidget::currentItemChanged, this, &NewFileDialog::sampleSelectionChanged);
    connect(ui->NewFileTabBar, &QListWidget::currentRowChanged, this,
            static_cast<void (NewFileDialog::*)(const int&)>(&NewFileDialog::valueChanged));
    connect(ui->mDescription, &QLabel::linkActivated, this, &openDescriptionLink);
    // Row 0 agrees with mShowingSamples being false, so valueChanged, already connected, starts no
    // switch of lists.
    ui->NewFileTabBar->setCurrentRow(0);
    // The table does not take ownership of a delegate set on it; the parent given here is what
    // deletes it.
    ui->mSampleList->setItemDelegate(new SamplePanelDelegate(ui->mSampleList));

    // The built-in templates a file holds, then the add-ons' and the other files of
    // the templates folder, each once.
    const std::vector<std::string>& builtIn = builtInTemplates();
    for (const std::string& name : builtIn)
        if (Util::fileExists(kTemplatesFolder + name))
            addSample(kTemplatesFolder + name, kTemplates);
    // The test against the built-in names covers both folders, so an add-on file with the name of
    // a built-in template is left out.
    for (const std::string& folder : {Util::addOnsDirectory() + "/Templates/", std::string(kTemplatesFolder)})
        for (const std::string& name : Util::listDir(folder, false))
            if (std::find(builtIn.begin(), builtIn.end(), name) == builtIn.end())
                addSample(folder + name, kTemplates);

    // Added last and by hand: addSample would refuse a path without the fvd extension, accept
    // compares the chosen path with the last entry's, and randomTemplate leaves the last entry out
    // of its draw.
    SamplePanel random;
    random.name = "Random";
    random.description = "Random document";
    random.path = kRandomPath;
    random.image = Util::loadImage("./Resources/ui/randomTemplate.png");
    mPanels[kTemplates].push_back(random);

    repopulateTable();
}

NewFileDialog::~NewFileDialog() = default;

void NewFileDialog::setCanCancel(bool canCancel)
{
    QPushButton* cancel = ui->mOkCancel->button(QDialogButtonBox::Cancel);
    cancel->setVisible(canCancel);
    // The keyboard on Cancel does not make it the default: Ok stays the button Return presses.
    cancel->setAutoDefault(false);
    ui->mOkCancel->button(QDialogButtonBox::Ok)->setDefault(true);
}

void NewFileDialog::fitTabs()
{
    QListWidget* tabs = ui->NewFileTabBar;
    // The division rounds down, so the tabs together never exceed the strip: 301 pixels for two
    // tabs give 150 each. The strip must hold at least one tab.
    const QSize tab(tabs->viewport()->width() / tabs->count(), tabs->viewport()->height());
    for (int row = 0; row < tabs->count(); ++row)
        tabs->item(row)->setSizeHint(tab);
}

void NewFileDialog::addSample(const std::string& path, List list)
{
    // The folders also hold the pictures and descriptions that belong to the documents, so
    // whatever is not an fvd file is passed over here.
    if (!Util::CICompare(Util::getFileExtension(path), "fvd"))
        return;
    SamplePanel panel;
    panel.name = baseName(path);
    panel.path = path;
    panel.fps = previewSpeed(Util::getFileSansDirectory(path));
    // The description is shown as rich text, so the file name is escaped; a "<" in it would
    // otherwise start a tag.
    panel.description = "<b>" + QString::fromStdString(panel.name).toHtmlEscaped().toStdString() + "</b><p>" +
                        descriptionText(path).toStdString() + "</p>";
    panel.image = Util::loadImage(Util::changeExtension(path, "png"));
    if (!panel.image.valid)
        panel.image = Util::loadImage(kFallbackImage);
    // The preview holds its frames side by side: a picture three frame widths wide has 3 frames.
    // One narrower than a frame gives 0, which repopulateTable treats like a still picture.
    panel.numFrames = panel.image.width / SamplePanel::kFrameWidth;
    Loggin::instance()(4, "added a file %s to list %i\n", path.c_str(), int(list));
    // Growing the vector can move its panels, so a pointer from panelOf must not be kept across
    // this call.
    mPanels[list].push_back(panel);
}

void NewFileDialog::loadSamples()
{
    if (mSamplesLoaded)
        return;
    // Set before the work, so the folder is read once for the life of the dialog, even when it
    // yields nothing.
    mSamplesLoaded = true;
    std::vector<std::string> names(std::begin(kLeadingSamples), std::end(kLeadingSamples));
    for (const std::string& name : Util::listDir(kSamplesFolder, false))
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    // The leading names were put in untested, so one whose file is absent drops out here.
    for (const std::string& name : names)
        if (Util::fileExists(kSamplesFolder + name))
            addSample(kSamplesFolder + name, kSamples);
}

void NewFileDialog::repopulateTable()
{
    // The samples must be in their list before shownPanels is used below. The tab's label is then
    // set back from "Loading...".
    if (mShowingSamples)
        loadSamples();
    ui->NewFileTabBar->item(kSamples)->setText("Samples");
    QTableWidget* table = ui->mSampleList;
    // Clearing the table deletes the items the panels point at.
    for (auto& list : mPanels)
        for (SamplePanel& panel : list)
            panel.item = nullptr;
    mSelectedSample = nullptr;
    table->clear();
    std::vector<SamplePanel>& panels = shownPanels();
    // Rounds up to full rows: 11 panels need 3 rows of four, 8 need 2, and panel 5 lands in row 1,
    // column 1. Only rows are set here, so the form must give the table kColumns columns.
    table->setRowCount(int((panels.size() + kColumns - 1) / kColumns));
    for (size_t k = 0; k < panels.size(); ++k) {
        SamplePanel& panel = panels[k];
        // The item's text is the path itself, and accept reads the chosen document from it.
        panel.item = new QTableWidgetItem(QString::fromStdString(panel.path));
        panel.item->setData(Qt::WhatsThisRole, QString::fromStdString(panel.description));
        table->setItem(int(k / kColumns), int(k % kColumns), panel.item);
        if (panel.numFrames <= 1)
            panel.item->setIcon(QIcon(toPixmap(cropCenter(panel.image))));
        panel.currentFrame = 999;
        panel.update(0.0f);
    }
    // Making the first cell current runs sampleSelectionChanged, which fills in the description
    // and the large preview.
    table->setCurrentCell(0, 0);
}

void NewFileDialog::update(float dt)
{
    for (SamplePanel& panel : shownPanels())
        if (panel.update(dt) && panel.item && panel.item == mSelectedSample)
            updateBigPreview();
}

SamplePanel* NewFileDialog::panelOf(QTableWidgetItem* item)
{
    // Items are matched by address, and a null item matches nothing, not even panels whose own
    // item is null.
    for (SamplePanel& panel : shownPanels())
        if (item && panel.item == item)
            return &panel;
    return nullptr;
}

void NewFileDialog::sampleSelectionChanged(QTableWidgetItem* current, QTableWidgetItem*)
{
    mSelectedSample = current;
    ui->mSampleList->viewport()->update();
    // The current item becomes null when the table is cleared or when buttonHit moves the choice
    // to a recent file; the recent choice must then stay as it is.
    if (!current)
        return;
    if (mSelectedRecent)
        mSelectedRecent->setSelected(false);
    mSelectedRecent = nullptr;
    ui->mDescription->setText(current->data(Qt::WhatsThisRole).toString());
    updateBigPreview();
}

void NewFileDialog::buttonHit()
{
    QListWidget* recents = ui->mRecentsList;
    // The button is known by its object name because refreshRecents makes a new one each time and
    // keeps no pointer to it. Signals from senders other than this button and the recents list are
    // ignored.
    const bool fromButton = sender() && sender()->objectName() == "Open Other...";
    if (!fromButton && sender() && sender() != recents)
        return;
    if (!fromButton) {
        printf("Clicked something on the recents list!  %i items selected, row = %i\n",
               int(recents->selectedItems().size()), recents->currentRow());
        if (recents->selectedItems().isEmpty() || recents->currentRow() < 0)
            return;
        // Row 0 is the "Open Other..." entry, so selecting it falls through to openOther just as
        // its button does.
        if (recents->currentRow() != 0) {
            mSelectedRecent = recents->currentItem();
            printf("Current file:  %s\n", mSelectedRecent->toolTip().toLocal8Bit().constData());
            if (mSelectedSample)
                mSelectedSample->setSelected(false);
            mSelectedSample = nullptr;
            // This reports a null current item to sampleSelectionChanged, which returns before it
            // would clear the recent choice set above.
            ui->mSampleList->setCurrentCell(-1, -1);
            updateBigPreview();
            return;
        }
    }
    openOther();
}

void NewFileDialog::openOther()
{
    mOpenedFile = true;
    // Closes this window before the file dialog comes up. When no file is opened there, mReopen
    // tells the owner to show the window again; showEvent resets both flags.
    QDialog::reject();
    if (!mOpener.openFileFromDialog())
        mReopen = true;
}

void NewFileDialog::valueChanged(const int& row)
{
    // Row -1 means no current row. A row that already matches the shown list is dropped too,
    // because toggleSampleMode flips the list and would otherwise switch to the wrong one.
    if (sender() != ui->NewFileTabBar || row < 0 || (row == kSamples) == mShowingSamples)
        return;
    if (row == kSamples && !mSamplesLoaded)
        ui->NewFileTabBar->item(kSamples)->setText("Loading...");
    // Later, so that the tab's label is painted before the samples load.
    QTimer::singleShot(10, this, &NewFileDialog::toggleSampleMode);
}

void NewFileDialog::toggleSampleMode()
{
    mShowingSamples = !mShowingSamples;
    repopulateTable();
}

void NewFileDialog::refreshRecents()
{
    QListWidget* recents = ui->mRecentsList;
    recents->clear();
    // clear() has deleted the items, so the old pointer must not be used again.
    mSelectedRecent = nullptr;

    // Has to be the first item added, since buttonHit takes row 0 for this entry.
    auto* openOtherItem = new QListWidgetItem(recents);
    auto* button = new QPushButton(QString("Open Other...") + QString(28, ' ') + "\t");
    button->setObjectName("Open Other...");
    const QPixmap folder("Resources/ui/folder_normal.png");
    const QPixmap icon = folder.isNull() ? folder
                                         : folder.scaled(folder.width() / 2, folder.height() / 2,
                                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    button->setIcon(QIcon(icon));
    button->setIconSize(icon.size());
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, &NewFileDialog::buttonHit);
    openOtherItem->setSizeHint(button->sizeHint());
    // The list now owns the button and deletes it with its item at the next clear().
    recents->setItemWidget(openOtherItem, button);

    for (const std::string& path : Prefs::instance().RecentFiles) {
        // A file that is gone is not listed but stays in the preference, so a row number here is
        // no index into RecentFiles.
        if (path.empty() || !Util::fileExists(path))
            continue;
        const std::string name = baseName(path);
        auto* item = new QListWidgetItem(QString::fromStdString(name), recents);
        item->setSizeHint(QSize(recents->width(), 48));
        // The item's text is only the base name; accept takes the full path from this role.
        item->setData(Qt::WhatsThisRole, QString::fromStdString(path));
        item->setToolTip(QString::fromStdString(path));
        const ImageData preview = Util::loadImage(documentPreviewPath(path));
        if (preview.valid) {
            const ImageData square = cropCenter(preview);
            item->setIcon(QIcon(toPixmap(square)));
            mPreviewCache[name] = square;
        }
    }
}

void NewFileDialog::updateBigPreview()
{
    QLabel* preview = ui->mPreview;
    QPushButton* ok = ui->mOkCancel->button(QDialogButtonBox::Ok);
    const auto show = [preview](const QPixmap& picture) {
        // Scaling to the label's width keeps the proportions, so the label is resized to the
        // height that results. The fast mode does not smooth, which leaves enlarged pixels with
        // hard edges.
        const QPixmap scaled = picture.isNull() ? picture : picture.scaledToWidth(preview->width(), Qt::FastTransformation);
        preview->resize(scaled.size());
        preview->setPixmap(scaled);
    };
    if (mSelectedSample) {
        if (const SamplePanel* panel = panelOf(mSelectedSample); panel && panel->image.hasPixels())
            show(toPixmap(cropCenter(panel->shownFrame())));
        // A sample is opened as it is, while a template becomes a new document.
        ok->setText(mShowingSamples ? "Open" : "Create");
    } else if (mSelectedRecent) {
        const auto cached = mPreviewCache.find(mSelectedRecent->text().toStdString());
        const QPixmap picture = cached == mPreviewCache.end() ? QPixmap() : toPixmap(cached->second);
        if (!picture.isNull())
            printf("Image:  %i x %i\n", picture.width(), picture.height());
        show(picture);
        const QString path = mSelectedRecent->data(Qt::WhatsThisRole).toString();
        ui->mDescription->setTextFormat(Qt::PlainText);
        ui->mDescription->setText(mSelectedRecent->text() + ".fvd\n\nLocation:  " + path);
        ui->mDescription->setTextFormat(Qt::RichText);
        ok->setText("Open");
    } else {
        preview->setPixmap(QPixmap());
    }
}

const SamplePanel& NewFileDialog::randomTemplate() const
{
    const std::vector<SamplePanel>& templates = mPanels[kTemplates];
    // Leaves out the random entry at the end. At least two entries are needed, or the remainder
    // below would divide by zero; accept checks this. With 11 entries and 12.345 seconds on the
    // clock, 1234 % 10 picks index 4.
    const int choices = int(templates.size()) - 1;
    const int64_t hundredths = int64_t(secondsSinceStart() * 100.0);
    return templates[size_t(hundredths % choices)];
}

void NewFileDialog::accept()
{
    printf("accept?!\n");
    if (mSelectedSample) {
        mOpenedFile = false;
        std::string path = mSelectedSample->text().toStdString();
        Loggin::instance()(4, "Selected sample  %s\n", path.c_str());
        FavelApp& app = FavelApp::instance();
        if (mShowingSamples) {
            app.read(path, true);
        } else {
            // Only the random entry carries the last template's path. When it is the only one
            // there is nothing to draw from, and the dialog stays open.
            if (path == mPanels[kTemplates].back().path) {
                if (mPanels[kTemplates].size() < 2)
                    return;
                Loggin::instance()(4, "Opening random!\n");
                path = randomTemplate().path;
            }
            // The document is stripped only after a successful read; otherwise the strip would hit
            // whatever document was open before.
            if (app.read(path, true))
                app.stripToTemplate(false);
        }
    } else if (mSelectedRecent) {
        Loggin::instance()(4, "Selected recent file %s\n", mSelectedRecent->text().toLocal8Bit().constData());
        mOpenedFile = true;
        mOpener.openFile(mSelectedRecent->data(Qt::WhatsThisRole).toString().toStdString());
    } else {
        // With nothing chosen the dialog stays open and no position is stored.
        return;
    }
    Prefs& prefs = Prefs::instance();
    prefs.NewFileX = x();
    prefs.setCallback();
    prefs.NewFileY = y();
    prefs.setCallback();
    QDialog::accept();
}

// The first click of the pair has already made the item the current choice, so accept needs no
// argument.
void NewFileDialog::sampleFileDoubleClicked() { accept(); }

void NewFileDialog::keyPressEvent(QKeyEvent* event)
{
    // Return is taken here alone: passed on, it would press Ok and accept a second time.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    ZwSlottedDialog::keyPressEvent(event);
}

void NewFileDialog::showEvent(QShowEvent* event)
{
    mOpenedFile = false;
    // The recent files are listed afresh at each showing, which also drops a recent choice left
    // from the last one; a chosen sample is kept.
    refreshRecents();
    fitTabs();
    ZwSlottedDialog::showEvent(event);
    mReopen = false;
}
