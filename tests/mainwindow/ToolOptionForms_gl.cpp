// The seven tool option forms, each built on a bare page: the page they make, the
// ranges their number boxes accept, and the pictures their buttons name.
#include "ui_ColorDropToolWidget.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_ZoomToolWidget.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Holds the seven forms together with the pages they are built on. The forms have plain pointers
// to widgets that belong to the pages, so a form can be used only as long as this object lives.
struct Forms {
    Ui_GradientToolWidget gradient;
    Ui_ColorDropToolWidget drop;
    Ui_GridToolWidget grid;
    Ui_ZoomToolWidget zoom;
    Ui_CropToolWidget crop;
    Ui_LayerTransformToolWidget transform;
    Ui_FreeTransformToolWidget free;
    // Filled in the order of the build calls. The pages are held by pointer, so a widget keeps its
    // address when the vector grows.
    std::vector<std::unique_ptr<QWidget>> pages;

    // The first test matches pages to names by index, so a form added or moved here needs the same
    // change in its list of names.
    Forms()
    {
        build(gradient);
        build(drop);
        build(grid);
        build(zoom);
        build(crop);
        build(transform);
        build(free);
    }
    template <typename Form>
    void build(Form& form)
    {
        // A fresh page without an object name, which is what lets setupUi give it the form's own.
        pages.push_back(std::make_unique<QWidget>());
        form.setupUi(pages.back().get());
    }
};

TEST(ToolOptionForms, EachFormMakesANamedPageOneRowHigh)
{
    Forms forms;
    // Same order as the build calls in Forms.
    const char* names[] = {"GradientToolWidget", "ColorDropToolWidget", "GridToolWidget", "ZoomToolWidget",
                           "CropToolWidget", "LayerTransformToolWidget", "FreeTransformToolWidget"};
    for (size_t i = 0; i < forms.pages.size(); ++i) {
        const QWidget& page = *forms.pages[i];
        EXPECT_EQ(page.objectName(), names[i]);
        // Equal minimum and maximum heights fix the page at 48, so changing tools cannot change
        // the height of the row.
        EXPECT_EQ(page.minimumHeight(), 48) << names[i];
        EXPECT_EQ(page.maximumHeight(), 48) << names[i];
    }
    // A page that has a name keeps it.
    QWidget named;
    named.setObjectName("spot");
    Ui_ZoomToolWidget zoom;
    zoom.setupUi(&named);
    EXPECT_EQ(named.objectName(), "spot");
}

TEST(ToolOptionForms, NumberBoxesKeepTheirRanges)
{
    Forms forms;
    // Boxes for whole and for decimal numbers share only the abstract base, so the limits are held
    // as doubles, which represent these integers exactly. The step is compared for the decimal
    // boxes alone.
    struct Case {
        QAbstractSpinBox* box;
        double minimum, maximum, step;
    };
    const Case cases[] = {
        {forms.gradient.mAlphaBox, 0, 100, 1},    {forms.gradient.mTolBox, 0, 100, 1},
        {forms.grid.mAlphaBox, 1, 100, 1},        {forms.grid.mLineWidthSpinner, 0, 100, 1},
        {forms.crop.mWidthBox, 1, 99999, 1},      {forms.crop.mHeightBox, 1, 99999, 1},
        {forms.transform.itsmyxbox, -1000, 1000, 1}, {forms.transform.itsyourybox, -1000, 1000, 1},
        {forms.transform.mScaleXBox, -1000, 1000, 0.1}, {forms.transform.mScaleYBox, -1000, 1000, 0.1},
        {forms.transform.mAngleBox, -10000, 10000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // The cast yields null for a box of another type, which is how the loop tells the two
        // kinds apart.
        if (auto* ints = qobject_cast<QSpinBox*>(c.box)) {
            EXPECT_EQ(ints->minimum(), c.minimum);
            EXPECT_EQ(ints->maximum(), c.maximum);
            EXPECT_EQ(ints->buttonSymbols(), QAbstractSpinBox::NoButtons);
        } else {
            auto* doubles = qobject_cast<QDoubleSpinBox*>(c.box);
            // Stops the test here, as the lines below would go through a null pointer.
            ASSERT_NE(doubles, nullptr);
            EXPECT_EQ(doubles->minimum(), c.minimum);
            EXPECT_EQ(doubles->maximum(), c.maximum);
            EXPECT_DOUBLE_EQ(doubles->singleStep(), c.step);
            EXPECT_EQ(doubles->decimals(), 2);
            // With keyboard tracking off, Qt holds back valueChanged while the user types, so
            // entering 45 does not first report 4.
            EXPECT_FALSE(doubles->keyboardTracking());
        }
    }
    // Below the range a box corrects to its minimum: no ratio of zero.
    forms.crop.mWidthBox->setValue(0);
    EXPECT_EQ(forms.crop.mWidthBox->value(), 1);
}

TEST(ToolOptionForms, TheFormsStartWithTheirDefaults)
{
    Forms forms;
    EXPECT_TRUE(forms.gradient.mLinearButton->isChecked());
    EXPECT_TRUE(forms.gradient.mFGTransparentButton->isChecked());
    EXPECT_EQ(forms.gradient.mTolerance->value(), 8);
    EXPECT_EQ(forms.gradient.mTolerance->statusTip(), "Tolerance");
    EXPECT_TRUE(forms.drop.mWYSIWYGBox->isChecked());
    EXPECT_FALSE(forms.drop.mSampleTextureBox->isChecked());
    EXPECT_EQ(forms.grid.mLineWidthSlider->value(), 16);
    EXPECT_EQ(forms.grid.mLineWidthSlider->tickInterval(), 16);
    EXPECT_TRUE(forms.zoom.mInButton->isChecked());
    EXPECT_EQ(forms.crop.mImageCropModeBox->count(), 2);
    EXPECT_EQ(forms.crop.mImageCropModeBox->itemText(1), "Fixed Ratio");
    EXPECT_EQ(forms.free.mSampleMethodBox->itemText(2), "Bicubic");
    EXPECT_FALSE(forms.free.mSelectFavelsBox->isEnabled());
    EXPECT_TRUE(forms.free.mSelectPixelsBox->isChecked());
    // Auto-exclusive buttons under one parent uncheck each other, and this one must not take part
    // in that.
    EXPECT_FALSE(forms.free.mFreeTransformButton->autoExclusive());
    // The outline buttons are one exclusive row.
    forms.grid.mEraseButton->click();
    EXPECT_FALSE(forms.grid.mNormalButton->isChecked());
}

TEST(ToolOptionForms, EveryPictureTheFormsNameIsBuiltFromItsSource)
{
    Forms forms;
    // A set, so a picture named by several widgets or states counts once.
    std::set<QString> pictures;
    // The group captures the name without folder or extension: url(./Resources/ui/fill.png) yields
    // "fill", to which the checks below add .svg and .png.
    static const QRegularExpression url(R"(url\(\./Resources/ui/([^)]+)\.png\))");
    // The search goes through nested widgets too, and one style sheet can name several pictures,
    // so its matches are walked to the end.
    for (const auto& page : forms.pages)
        for (const QWidget* widget : page->findChildren<QWidget*>())
            for (auto match = url.globalMatch(widget->styleSheet()); match.hasNext();)
                pictures.insert(match.next().captured(1));
    // Changes whenever a form gains or loses a distinct picture. It also keeps the loop below from
    // passing on an empty set if the pattern stops matching.
    EXPECT_EQ(pictures.size(), 35u);
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        // The macro is a string literal, joined to the folder by the compiler.
        const QString base = QString(FAVELS_SOURCE_DIR "/Resources/ui/") + name;
        ASSERT_TRUE(QFileInfo(base + ".svg").isFile());
        EXPECT_EQ(QSvgRenderer(base + ".svg").defaultSize(), QSize(32, 32));
        const QImage png(base + ".png");
        // A null image means the PNG is absent or cannot be read, so this is settled before its
        // size is compared.
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), QSize(32, 32));
    }
}

} // namespace
