/*
 * Fills a table with the sample documents of a folder, plays their previews and opens the chosen
 * one. A panel and its table cell are tied together by the item pointer: a selection change
 * records the current item, and selectedPanel looks for the panel that holds it. update steps the
 * animations and redraws the large preview when the selected panel has a new frame. Both ways of
 * opening first ask the DocumentOpener about the current document, and open nothing when it
 * refuses.
 */
#include "panels/SampleDialog.h"

#include "document/Favels.h"
#include "files/DocumentOpener.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"
#include "panels/BackgroundDelegate.h"
#include "ui_SampleDialog.h"

#include <QFile>
#include <QPushButton>

namespace {

const char* const kSamplesFolder = "Resources/Samples/";
constexpr int kColumnWidth = 140;

// The whole image padded with transparency to a square.
ImageData paddedSquare(const ImageData& image)
{
    int width = 0, height = 0;
    unsigned char* padded = Util::padImageToAspectRatio(image.pixels, image.width, image.height, 1.0f, width, height);
    return padded ? ImageData(padded, width, height, false) : ImageData();
}

} // namespace

SampleDialog::SampleDialog(DocumentOpener& opener, QWidget* parent)
    : ZwSlottedDialog(parent)
    , ui(new Ui::SampleDialog)
    , mOpener(opener)
{
    ui->setupUi(this);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText("Open");
    // The view does not take ownership of a delegate; the list as its parent is what deletes it.
    ui->mSampleList->setItemDelegate(new BackgroundDelegate(ui->mSampleList));
    connect(ui->mSampleList, &QTableWidget::itemDoubleClicked, this, &SampleDialog::sampleFileDoubleClicked);
    connect(ui->mSampleList, &QTableWidget::currentItemChanged, this, &SampleDialog::sampleSelectionChanged);
    connect(ui->mDescription, &QLabel::linkActivated, this, &openDescriptionLink);

    for (const std::string& name : Util::listDir(kSamplesFolder, false))
        addSample(kSamplesFolder + name);
    QTableWidget* table = ui->mSampleList;
    table->setIconSize(QSize(128, 128));
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnWidth(column, kColumnWidth);
    table->resize(table->columnCount() * kColumnWidth + 28, table->height());
    // Comes after the connections and the filling, so that selecting the first cell runs
    // sampleSelectionChanged and fills the description and the large preview.
    table->setCurrentCell(0, 0);
}

SampleDialog::~SampleDialog() = default;

void SampleDialog::addSample(const std::string& path)
{
    // Leaves out the .txt and .png companions, which are looked up from the document's own path
    // below.
    if (path.find(".fvd") == std::string::npos)
        return;
    QTableWidget* table = ui->mSampleList;
    const int n = int(mPanels.size()), c = table->columnCount();
    SamplePanel panel;
    // Rounds up to the rows needed for n + 1 cells, before setItem needs the cell to exist. With 4
    // columns, n = 3 gives 7 / 4 = 1 row and cell (0, 3); n = 4 gives 8 / 4 = 2 rows and cell (1,
    // 0). The form must have at least one column.
    table->setRowCount((c + n) / c);
    panel.item = new QTableWidgetItem(QString::fromStdString(path));
    // The table owns the item from here on; the panel's pointer only refers to it.
    table->setItem(n / c, n % c, panel.item);
    panel.name = Util::changeExtension(Util::getFileSansDirectory(path), "");
    panel.path = path;
    QString text;
    QFile file(Util::toQPath(Util::changeExtension(path, "txt")));
    // Without a text file the description is just the name.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromLocal8Bit(file.readAll());
    panel.description = (QString::fromStdString(panel.name).toHtmlEscaped() + "<BR>" + describePlainText(text)).toStdString();
    // sampleSelectionChanged reads the description back from this role, so the two must use the
    // same one.
    panel.item->setData(Qt::WhatsThisRole, QString::fromStdString(panel.description));
    panel.image = Util::loadImage(Util::changeExtension(path, "png"));
    // A strip 1024 pixels wide has 4 frames; an image narrower than 256 gives 0, which SamplePanel
    // treats as a still picture.
    panel.numFrames = panel.image.width / SamplePanel::kFrameWidth;
    panel.item->setIcon(QIcon(toPixmap(paddedSquare(panel.image))));
    mPanels.push_back(panel);
}

// The result points into mPanels, so a later addSample can leave it dangling.
SamplePanel* SampleDialog::selectedPanel()
{
    for (SamplePanel& panel : mPanels)
        if (mSelected && panel.item == mSelected)
            return &panel;
    return nullptr;
}

void SampleDialog::sampleSelectionChanged(QTableWidgetItem* current, QTableWidgetItem*)
{
    mSelected = current;
    ui->mDescription->setText(current ? current->data(Qt::WhatsThisRole).toString() : QString());
    updateBigPreview();
}

void SampleDialog::updateBigPreview()
{
    QLabel* preview = ui->mPreview;
    const SamplePanel* panel = selectedPanel();
    if (!panel) {
        preview->setPixmap(QPixmap());
        return;
    }
    QPixmap picture = toPixmap(panel->shownFrame());
    if (!picture.isNull())
        picture = picture.scaledToWidth(preview->width(), Qt::FastTransformation);
    preview->resize(picture.size());
    preview->setPixmap(picture);
    // The label's height follows the frame's proportions, so the description is moved to stay 8
    // pixels below it.
    ui->mDescription->move(ui->mDescription->x(), preview->y() + preview->height() + 8);
}

void SampleDialog::update(float dt)
{
    // panel.update stands first in the condition so that unselected panels are animated too.
    for (SamplePanel& panel : mPanels)
        if (panel.update(dt) && mSelected && panel.item == mSelected)
            updateBigPreview();
}

bool SampleDialog::openSelected()
{
    const SamplePanel* panel = selectedPanel();
    // The selection is tested first, so the user is not asked about saving when there is nothing
    // to open.
    if (!panel || !mOpener.askToSave())
        return false;
    FavelApp::instance().read(panel->path, true);
    return true;
}

void SampleDialog::accept()
{
    if (const SamplePanel* panel = selectedPanel())
        Loggin::instance()(4, "Selected sample  %s\n", panel->path.c_str());
    // When nothing was opened the dialog stays up, and another sample can be chosen.
    if (openSelected())
        QDialog::accept();
}

void SampleDialog::sampleFileDoubleClicked(QTableWidgetItem*)
{
    const SamplePanel* panel = selectedPanel();
    if (!panel || !mOpener.askToSave())
        return;
    // Hidden before the document is read, whereas accept closes the dialog after reading.
    hide();
    Loggin::instance()(4, "Double clicked on a thingy for %s\n", panel->path.c_str());
    FavelApp::instance().read(panel->path, true);
}
