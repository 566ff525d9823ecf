/*
 * Builds the text of the info page from the document, the selection and the program's counters,
 * and sizes the page to fit it. One table, kOptions, ties the menu to the preferences: the
 * constructor makes a checkable action from each entry, and menuAction writes a toggled action
 * back through the same table before it refreshes. A refresh runs from updateUI to infoText, which
 * joins the chosen lines and counts them, and on to fitHeight, which turns the count into a
 * height. The count holds only while each added line ends in exactly one newline.
 */
#include "panels/InfoTab.h"

#include "brush/PixelBrush.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"

#include "ui_InfoTab.h"

#include <QMenu>

#include <cmath>

namespace {

constexpr int kLineHeight = 16;

// The menu's entries in order, each with the preference that keeps it.
struct Option {
    // menuAction finds the entry by comparing this text with the action's, so no two entries may
    // share a text.
    const char* text;
    // A pointer to member names the field and not its value, so the table can be constant and is
    // applied to the Prefs instance when read or written.
    bool Prefs::*pref;
};
constexpr Option kOptions[] = {
    {"Zoom", &Prefs::InfoTabZoom},
    {"Color At Cursor", &Prefs::InfoTabColorUnderMouse},
    {"Document Color At Cursor", &Prefs::InfoTabDocColorUnderMouse},
    {"Cursor Position", &Prefs::InfoTabCursorCoords},
    {"Selection Info", &Prefs::InfoTabSelection},
    {"Document Color Count", &Prefs::InfoTabDocColors},
    {"Layer Color Count", &Prefs::InfoTabLayerColors},
    {"Cel Count", &Prefs::InfoTabCelCount},
    {"Avg Draw Time", &Prefs::InfoTabDrawTime},
    {"GPU Memory Usage", &Prefs::InfoTabGPUMemory},
    {"Undo Memory Usage", &Prefs::InfoTabUndoMemory},
};

FavelApp& app() { return FavelApp::instance(); }

// Pixels per cell of the final image; 0 in vector mode.
int finalPixelsPerCell()
{
    // A pixelScale of 2 with 8 pixelsPerCell gives 16. Callers must test for 0 before they divide
    // by the result.
    const DocData& d = app().getDocData();
    return d.vectorMode == 0 ? d.pixelScale * d.pixelsPerCell : 0;
}

QString colourLine(const char* prefix, bool finalColor)
{
    // When nothing is found under the cursor the line keeps its place with dashes, so the page
    // height does not change as the cursor moves.
    const FavelApp::ColorDropResult drop = app().colorDrop(app().getRawMousePos(), finalColor);
    if (!drop.found)
        return QString(prefix) + "R:  -   G:  -   B:   -   A:  -\n";
    const uint8_t* c = drop.data.color;
    // The drop keeps the alpha in hundredths, so 128 comes back as 127: rounded, it shows 50.
    return QString(prefix) + QString::asprintf("R:  %03i  G:  %03i   B:  %03i  A:  %03i\n", c[0], c[1], c[2],
                                               int(std::lround(c[3] / 2.55)));
}

QString selectionLine()
{
    // Selected pixels come first and count only while an image cel is selected; otherwise selected
    // Favels are reported, and then "None".
    FavelApp& a = app();
    if (a.imageCelSelected() && PixelBrush::hasPixelSelection()) {
        // The bounds cost a walk over the selection: kept until the count changes.
        static QMath::Vec4 bounds(0, 0, 0, 0);
        static int lastPixelCount = 0;
        const int count = int(PixelBrush::pixelSelection.size());
        if (count != lastPixelCount) {
            bounds = PixelBrush::getSelectionBounds(true);
            lastPixelCount = count;
        }
        return QString::asprintf("Pixel Selection:  %.0f x %.0f (%i pixels)\n", double(bounds.z), double(bounds.w),
                                 count);
    }
    if (!a.getSelectedFavels().empty())
        return QString::asprintf("Favel Selection:  %i Favels\n", int(a.getSelectedFavels().size()));
    return "Selection:  None\n";
}

// Without a cel on the current frame the line is left out.
bool layerColoursLine(QString& line)
{
    FavelApp& a = app();
    if (!a.getLayer(a.getCurrentLayer()))
        return false;
    bool isKey = false;
    Cel* cel = a.getCel(a.getCurrentLayer(), a.getCurrentFrame(), isKey);
    if (!cel)
        return false;
    // The recount has to run before mColorCount is read on the next line.
    cel->doColorCountUpdate();
    line = QString::asprintf("Layer Colors:  %i\n", int(cel->mColorCount));
    return true;
}

QString celCountLine()
{
    FavelApp& a = app();
    int layers = 0;
    // Only plain and mask layers are counted, and a null layer is passed over; the number of cels
    // comes from the application as it is.
    for (int n = 0; n < a.getLayerCount(); ++n)
        if (const Layer* layer = a.getLayer(n);
            layer && (layer->mType == Layer::LayerPlain || layer->mType == Layer::LayerMask))
            ++layers;
    return QString::asprintf("Cel Count:  %i cels in %i layers\n", a.getCelCount(), layers);
}

// The shift drops any part below a full kilobyte before the division: 1,572,864 bytes become 1536
// KB and then 1.5 MB, while 1023 bytes give 0.
double megabytes(unsigned long long bytes) { return double(bytes >> 10) / 1024.0; }

} // namespace

InfoTab::InfoTab(QWidget* parent)
    : FFGItem(parent)
    , ui(new Ui::InfoTab)
{
    ui->setupUi(this);
    mMenu = new QMenu(this);
    Prefs& prefs = Prefs::instance();
    for (const Option& option : kOptions) {
        QAction* action = mMenu->addAction(option.text);
        action->setCheckable(true);
        // setChecked does not emit triggered, so filling the menu writes no preference.
        action->setChecked(prefs.*option.pref);
    }
    ui->mMenuButton->setMenu(mMenu);
    connect(mMenu, &QMenu::triggered, this, &InfoTab::menuAction);
    // The signal gives a position inside the button, while the menu opens at a screen position,
    // hence mapToGlobal. Qt sends it only when the button's context menu policy is
    // CustomContextMenu.
    connect(ui->mMenuButton, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showActionMenu(ui->mMenuButton->mapToGlobal(at)); });
}

// Defined here because the unique_ptr needs the complete Ui::InfoTab to delete it, and the header
// only declares that type.
InfoTab::~InfoTab() = default;

void InfoTab::showActionMenu(const QPoint& at) { mMenu->exec(at); }

void InfoTab::menuAction(QAction* action)
{
    Prefs& prefs = Prefs::instance();
    // Qt toggles a checkable action before it emits triggered, so isChecked() already holds the
    // new state.
    for (const Option& option : kOptions)
        if (action->text() == option.text)
            prefs.*option.pref = action->isChecked();
    prefs.setCallback();
    updateUI();
}

QString InfoTab::infoText(int& lines) const
{
    const Prefs& prefs = Prefs::instance();
    FavelApp& a = app();
    const DocData& d = a.getDocData();
    const int perCell = finalPixelsPerCell();
    QString text;
    lines = 0;
    // Text and count change together here, because fitHeight trusts the count and never looks at
    // the text.
    const auto add = [&](bool shown, const QString& line) {
        if (!shown)
            return;
        text += line;
        ++lines;
    };
    // With 16 pixels per cell a zoom of 32 shows as 200%; in vector mode the plain zoom value is
    // shown.
    add(prefs.InfoTabZoom, perCell != 0 ? QString::asprintf("Zoom:  %.0f%%\n", double(d.zoom) * 100.0 / perCell)
                                         : QString::asprintf("Zoom:  %.2f\n", double(d.zoom)));
    // The arguments of add are built even when its flag is false, so lines that need a lookup sit
    // behind their own test.
    if (prefs.InfoTabColorUnderMouse)
        add(true, colourLine("Layer:  ", false));
    if (prefs.InfoTabDocColorUnderMouse)
        add(true, colourLine("Doc:    ", true));
    if (prefs.InfoTabCursorCoords) {
        const QMath::Vec3 p = a.getRawMousePos();
        QString line = QString::asprintf("Cursor: %.2f, %.2f", double(p.x), double(p.y));
        // Rounding down keeps the pixel right on both sides of zero: at 16 per cell, 0.1 falls in
        // pixel 1 and -0.1 in pixel -2.
        if (perCell != 0)
            line += QString::asprintf("  Pixel: %.0f, %.0f", std::floor(double(p.x) * perCell),
                                      std::floor(double(p.y) * perCell));
        add(true, line + "\n");
    }
    if (prefs.InfoTabSelection)
        add(true, selectionLine());
    if (prefs.InfoTabDocColors) {
        const int count = a.getDocumentColorCount();
        add(true, a.documentColorCountUnavailable() ? QString("Document Colors:  [unavailable]\n")
                                                    : QString::asprintf("Document Colors:  %i\n", count));
    }
    QString layerLine;
    // The && skips the recount while the preference is off. The second argument is passed by
    // reference, so add sees the text the first one has just filled in.
    add(prefs.InfoTabLayerColors && layerColoursLine(layerLine), layerLine);
    if (prefs.InfoTabCelCount)
        add(true, celCountLine());
    if (prefs.InfoTabDrawTime) {
        const GlowSampling& times = a.glowTimes();
        // Glow time counts only while glow is on: 0.004 s of rendering and 0.002 s of glow show as
        // 6.00 ms, or 4.00 ms with glow off.
        const float seconds = times.renderSeconds + (d.glowOff == 0 ? times.glowSeconds : 0.0f);
        add(true, QString::asprintf("Avg Draw Time:  %.2f ms\n", double(seconds) * 1000.0));
    }
    if (prefs.InfoTabGPUMemory)
        add(true, QString::asprintf("GPU Memory:  %.3f MB\n", megabytes(a.getGPUMemory())));
    if (prefs.InfoTabUndoMemory)
        add(true, QString::asprintf("Undo Memory:  %.3f MB\n", megabytes(a.getUndoMemory())));
    return text;
}

void InfoTab::updateUI()
{
    ScopedBlock block("updateUI");
    if (!isVisible())
        return;
    int lines = 0;
    ui->mTextField->setText(infoText(lines));
    fitHeight(lines);
}

void InfoTab::fitHeight(int lines)
{
    // Five lines give 83 pixels. When both limits already have that height nothing is moved, so a
    // refresh with the same number of lines costs no new layout.
    const int height = kLineHeight * lines + 3;
    if (minimumHeight() == height && maximumHeight() == height)
        return;
    setFixedPageHeight(height);
    QLabel* field = ui->mTextField;
    field->resize(field->width(), kLineHeight * lines);
    QToolButton* button = ui->mMenuButton;
    // QRect's bottom() is one less than top plus height, hence the + 1: a label at 0 that is 80
    // high has bottom 79, and a button 20 high goes to 60, level with the label's lower edge.
    button->move(button->x(), field->geometry().bottom() + 1 - button->height());
}
