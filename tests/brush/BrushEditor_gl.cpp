// The Brush page on its own, in a real context, with temporary user and add-ons
// folders and answered alerts: its controls and the prototype, the tip grid and its
// textures, the presets menu and the preset options, and the brush files it writes.
#include "PixelBrushGLFixture.h"

#include "brush/BrushEditorWidget.h"
#include "brush/BrushPresets.h"
#include "foundation/Loggin.h"
#include "layers/ShaderPropertiesWidget.h"
#include "support/DesktopCatcher.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "ui_BrushEditorWidget.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace {

// Brush names and paths are std::string here while the Qt calls take QString. The bytes are read
// as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// An opaque square PNG of the colour.
void writeTip(const std::string& path, QColor colour, int side = 8)
{
    QImage image(side, side, QImage::Format_RGBA8888);
    image.fill(colour);
    // In a helper, ASSERT leaves just the helper. The test is marked as failed but goes on without
    // the file.
    ASSERT_TRUE(image.save(q(path), "PNG")) << path;
}

// Puts a picture of the colour on the clipboard as PNG, as other programs offer pictures.
void copyPicture(QColor colour)
{
    QImage picture(6, 6, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The clipboard takes ownership of the data, so it is not deleted here. The encoded bytes are
    // offered under their own type instead of as a Qt image, so the editor has to decode them.
    auto* data = new QMimeData();
    data->setData("image/png", png);
    QApplication::clipboard()->setMimeData(data);
}

std::vector<std::string> names(const std::vector<Brush>& brushes)
{
    // The order is kept, since several tests check the place of a preset and not just its
    // presence.
    std::vector<std::string> out;
    for (const Brush& b : brushes)
        out.push_back(b.name);
    return out;
}

Brush named(const std::string& name, const std::string& category = "")
{
    // The other fields stay at the defaults of Brush, so two brushes made here differ in name and
    // category alone.
    Brush brush;
    brush.name = name;
    brush.category = category;
    return brush;
}

// While it lives, file modes bind this thread even when it runs as the superuser.
class FileModesBind {
public:
    FileModesBind()
    {
        // The present capabilities are read first, both to derive the reduced set and to have
        // something to put back. Version 3 splits the sets over two 32-bit halves, hence the
        // arrays of two.
        syscall(SYS_capget, &mHeader, mSaved);
        __user_cap_data_struct reduced[2] = {mSaved[0], mSaved[1]};
        // These two capabilities let a process pass over file modes. Both numbers are below 32, so
        // their bits lie in the first half. They leave the effective set but stay in the permitted
        // one, which is what allows the destructor to raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &mHeader, reduced);
    }
    ~FileModesBind() { syscall(SYS_capset, &mHeader, mSaved); }

private:
    // A process id of 0 means the calling thread, so the object has to be made and destroyed on
    // the thread that does the file work.
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2] = {};
};

class BrushEditorTest : public PixelBrushGLFixture {
protected:
    void SetUp() override
    {
        PixelBrushGLFixture::SetUp();
        // The working directory, like the two preset lists below, is shared by the whole process.
        // It is kept here and put back in TearDown so that the next test starts from the same
        // state.
        mSavedDirectory = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        mTips = BrushPresets::userTipFolder();
        // The folder is emptied and made anew, so that tips left by an earlier run do not enter
        // the texture counts.
        QDir(q(mTips)).removeRecursively();
        QDir().mkpath(q(mTips));
        mBuiltIn = PixelBrush::brushPresets;
        mUser = PixelBrush::userBrushPresets;
        PixelBrush::userBrushPresets.clear();
        // The editor is made last, when the tips folder is empty and the user's list is cleared,
        // as it would otherwise start from leftovers. The second callback counts the requests for
        // focus.
        mEditor = std::make_unique<BrushEditorWidget>(
            nullptr, app(), BrushEditorWidget::Window{[] { return false; }, [this] { ++mFocusRequests; }});
    }

    void TearDown() override
    {
        // The editor goes first, while the lists, the folder and the base fixture it works with
        // are still there. Its callback also points to this object.
        mEditor.reset();
        PixelBrush::brushPresets = mBuiltIn;
        PixelBrush::userBrushPresets = mUser;
        QDir(q(mTips)).removeRecursively();
        QDir::setCurrent(mSavedDirectory);
        PixelBrushGLFixture::TearDown();
    }

    Ui_BrushEditorWidget& form() { return mEditor->form(); }
    Brush prototype() { return app().getCurrentPixelBrushPrototype(); }
    void setPrototype(const Brush& brush) { app().setCurrentPixelBrushPrototype(brush); }
    // Also the border in the grid: entries below this number are textures, the entry at it is Add
    // Custom and the next one Browse Add-Ons.
    int textures() const { return int(mEditor->texturePaths().size()); }

    // Picks grid entry k as a click in the pop-up does.
    void pick(int k)
    {
        ZwGridComboBox* box = form().mShapesBox;
        // The entries begin in row 1 of the grid. With 4 columns, entry 6 is at row 2, column 2.
        const int row = 1 + k / box->mColumns;
        // The cell has to be set before the combo's index. The index carries just the row, so the
        // column can be known only from the grid's current cell.
        box->mGrid->setCurrentCell(row, k % box->mColumns);
        box->setCurrentIndex(row);
    }

    // The grid's context menu on entry k, answered with its item labelled item.
    void textureMenuOn(int k, const QString& item)
    {
        ZwGridComboBox* box = form().mShapesBox;
        box->mGrid->setCurrentCell(1 + k / box->mColumns, k % box->mColumns);
        // Queued before the signal below, because the open menu holds up that call until it
        // closes. The timer then fires while the menu is waiting for input and answers it from
        // within.
        QTimer::singleShot(0, [this, item] {
            QMenu* menu = mEditor->textureMenu();
            for (QAction* action : menu->actions())
                if (action->text() == item && action->isEnabled())
                    menu->setActiveAction(action);
            if (!menu->activeAction()) {
                ADD_FAILURE() << item.toStdString() << " is not offered";
                // Without closing the menu the test would hang in it instead of reporting the
                // failure.
                menu->close();
                return;
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit box->mGrid->customContextMenuRequested(QPoint(4, 4));
    }

    void runAction(const char* item)
    {
        for (QAction* action : mEditor->actionMenu()->actions())
            if (action->text() == item) {
                // The handler runs inside trigger, dialogs included, so the answerer has to exist
                // before runAction is called. Returning at once avoids touching the menu's actions
                // after the handler may have rebuilt them.
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << item;
    }

    // The presets menu's actions by menu title ("" for the menu itself): name and object name.
    std::map<QString, std::vector<std::pair<QString, QString>>> presetsMenu()
    {
        // Submenu titles are put in brackets to keep a submenu with an empty title, "[]", apart
        // from the entries of the menu itself, "".
        std::map<QString, std::vector<std::pair<QString, QString>>> menus;
        for (QAction* action : mEditor->presetsMenu()->actions()) {
            if (QMenu* sub = action->menu()) {
                auto& entries = menus["[" + sub->title() + "]"];
                for (QAction* inner : sub->actions())
                    entries.push_back({inner->text(), inner->objectName()});
            } else {
                menus[""].push_back({action->text(), action->objectName()});
            }
        }
        return menus;
    }

    QAction* presetAction(const QString& name)
    {
        // The search goes through the submenus as well. Entries that merely open a submenu are
        // skipped, so a category cannot be mistaken for a preset of the same name. Of two equal
        // names the first found is returned.
        for (QAction* action : mEditor->presetsMenu()->findChildren<QAction*>())
            if (action->text() == name && !action->menu())
                return action;
        return nullptr;
    }

    std::unique_ptr<BrushEditorWidget> mEditor;
    std::string mTips;
    int mFocusRequests = 0;

private:
    QString mSavedDirectory;
    std::vector<Brush> mBuiltIn;
    std::vector<Brush> mUser;
};

TEST_F(BrushEditorTest, TheControlsShowThePrototypeAndEachEditWritesItBack)
{
    Brush brush;
    brush.spacing = 0.5f;
    brush.aspect = 0.6f;
    brush.rotation = 90.0f;
    brush.positionJitter = 0.25f;
    brush.sizeJitter = 0.3f;
    brush.hardness = 0.4f;
    brush.spacingJitter = 0.1f;
    brush.rotationJitter = 36.0f;
    brush.directional = true;
    setPrototype(brush);
    mEditor->updateUI();
    const unsigned shown = prototype().hash();
    // Setting a slider from code can emit the same signal as a user's move. Equal hashes show that
    // the refresh did not send rounded slider values back into the brush.
    EXPECT_EQ(shown, brush.hash()) << "a refresh writes nothing back";
    EXPECT_TRUE(mEditor->isEnabled());
    // Most sliders here count in thousandths of their span. Spacing spans 0 to 2, so 0.5 stands at
    // 250, and rotation spans 360 degrees, so 90 stands at 250 too. Hardness counts in hundredths:
    // 0.4 is 40.
    EXPECT_EQ(form().mSpacingSlider->value(), 250);
    EXPECT_EQ(form().mRoundnessSlider->value(), 600);
    EXPECT_EQ(form().mRotationSlider->value(), 250);
    EXPECT_EQ(form().mScatterSlider->value(), 250);
    EXPECT_EQ(form().mSizeJitterSlider->value(), 300);
    EXPECT_EQ(form().mHardnessSlider->value(), 40);
    // Jitter is shown on its slider's own scale: 0.1 of a span of 2 is 50 thousandths, and 36 of
    // 360 degrees is 100.
    EXPECT_FLOAT_EQ(form().mSpacingSlider->mJitter, 50.0f);
    EXPECT_FLOAT_EQ(form().mRotationSlider->mJitter, 100.0f);
    EXPECT_TRUE(form().mDirectionalBox->isChecked());
    EXPECT_TRUE(form().mPaintbrushButton->isChecked());
    EXPECT_FALSE(form().mPreviewIcon->pixmap(Qt::ReturnByValue).isNull()) << "the preview is shown";

    form().mHardnessSlider->setValue(80);
    EXPECT_FLOAT_EQ(prototype().hardness, 0.8f);
    // An edit must leave the other values exact, and not read them back from their sliders.
    EXPECT_FLOAT_EQ(prototype().spacing, 0.5f);
    EXPECT_FLOAT_EQ(prototype().rotation, 90.0f);
    form().mDirectionalBox->setChecked(false);
    EXPECT_FALSE(prototype().directional);

    // The jitter handles: 1.9 with a jitter of 0.5 spaces the stamps within 1.4..2.
    form().mSpacingSlider->setValue(950);
    // On the spacing slider 250 thousandths are 0.5, the same amount that the signal then reports.
    form().mSpacingSlider->mJitter = 250.0f;
    emit form().mSpacingSlider->jitterChanged(0.5);
    ASSERT_FLOAT_EQ(prototype().spacingJitter, 0.5f);
    const Brush jittered = prototype();
    // Both start values lie outside the possible range on the far side, so the first draw replaces
    // them.
    float lowest = 9.0f, highest = -9.0f;
    for (int i = 0; i < 2000; ++i) {
        const float s = jittered.genJitteredSpacing();
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    // 1.9 plus or minus 0.5 would reach 2.4, and the upper bound shows the cut at 2. A spacing
    // without jitter would pass these two checks, so the two after them demand that the draws
    // spread towards both ends.
    EXPECT_GE(lowest, 1.4f);
    EXPECT_LE(highest, 2.0f);
    EXPECT_LT(lowest, 1.5f);
    EXPECT_GT(highest, 1.9f);

    form().mPencilButton->click();
    EXPECT_EQ(prototype().getBrushType(), BrushType::Pencil);
    EXPECT_TRUE(form().mPencilButton->isChecked());
    form().mAirbrushButton->click();
    EXPECT_EQ(prototype().getBrushType(), BrushType::Airbrush);
    EXPECT_FALSE(form().mDirectionalBox->isEnabled()) << "an airbrush has no direction";

    form().mBlendingBox->setCurrentIndex(1);
    EXPECT_EQ(app().mPaintBlendMode, 1);
    // The blend mode belongs to the application and not to the brush, and TearDown does not put it
    // back, so the test does.
    app().mPaintBlendMode = 0;
}

TEST_F(BrushEditorTest, TheGridPicksTheTipAndBrowseOpensTheFolderAndResetsTheCombo)
{
    ASSERT_GE(textures(), 3);
    // The circle and the square hold the first two places. The picks of 0 and 1 in this and other
    // tests rely on that.
    EXPECT_TRUE(QString::fromStdString(mEditor->texturePaths()[0]).endsWith("/_circle.png"));
    EXPECT_TRUE(QString::fromStdString(mEditor->texturePaths()[1]).endsWith("/_square.png"));
    EXPECT_EQ(form().mShapesBox->mCount, textures() + 2) << "the textures, Add Custom and Browse Add-Ons";

    pick(1);
    EXPECT_EQ(prototype().shape, BrushShape::Square);
    // The entry is looked up by file name, since its place depends on what else lies in the
    // folders.
    const auto grain = std::find_if(mEditor->texturePaths().begin(), mEditor->texturePaths().end(),
                                    [](const std::string& p) { return p.find("Grain.png") != std::string::npos; });
    ASSERT_NE(grain, mEditor->texturePaths().end());
    pick(int(grain - mEditor->texturePaths().begin()));
    EXPECT_EQ(prototype().shape, BrushShape::Texture);
    ASSERT_NE(prototype().tipImage(), nullptr);
    EXPECT_EQ(prototype().tipImage()->name, *grain);
    // Back at row 0, the combo sees the next pick as a change. Left on the picked row, another
    // entry of the same row would set the same index again.
    EXPECT_EQ(form().mShapesBox->currentIndex(), 0);
    pick(0);
    EXPECT_EQ(prototype().shape, BrushShape::Circle);

    // The catcher records the address that would be opened, so it has to be in place before the
    // pick.
    testsupport::DesktopCatcher desktop;
    pick(textures() + 1);
    ASSERT_EQ(desktop.opened.size(), 1u);
    // The tips folder's path ends in a slash, and cleaning both sides keeps that from counting as
    // a difference.
    EXPECT_EQ(QDir::cleanPath(desktop.opened[0].toLocalFile()), QDir::cleanPath(q(mTips)));
    EXPECT_EQ(form().mShapesBox->currentIndex(), 0);
    EXPECT_EQ(prototype().shape, BrushShape::Circle) << "browsing picks no tip";

    // Add Custom: a cancelled dialog gives the canvas the keyboard back.
    {
        testsupport::ModalAnswerer answerer;
        pick(textures());
        ASSERT_EQ(answerer.fileRequests().size(), 1u);
        EXPECT_EQ(answerer.fileRequests()[0].caption, "Select Image for Brush Tip");
    }
    // One request in total, so the picks and the browsing before the cancelled dialog made none.
    EXPECT_EQ(mFocusRequests, 1);
    EXPECT_EQ(prototype().shape, BrushShape::Circle);
}

TEST_F(BrushEditorTest, AnImportedOrDroppedTipWhoseNameIsTakenIsReplacedOnlyWhenTheUserSaysSo)
{
    writeTip(mTips + "tip.png", Qt::red);
    const std::string other = testfiles::inHome("tip.png");
    // The new picture is 12 wide and the old one 8, so the width tells which of them is on disk or
    // in the texture.
    writeTip(other, Qt::blue, 12);
    // The file was written after the editor was built, so the grid has to read the folder again
    // before the count is taken.
    mEditor->loadBrushTexturePresets();
    const int before = textures();
    // The refusal comes first, because the accepted import overwrites the small picture that the
    // refusal is checked against.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        testsupport::ModalAnswerer answerer(replace ? QMessageBox::Yes : QMessageBox::No);
        answerer.setFiles({q(other)});
        pick(textures());
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains("tip.png")) << answerer.texts()[0].toStdString();
        EXPECT_EQ(QImage(q(mTips + "tip.png")).width(), replace ? 12 : 8);
        EXPECT_EQ(textures(), before);
        // A refused import leaves the brush's tip alone as well as the file, so the first round
        // still finds the circle.
        EXPECT_EQ(prototype().shape, replace ? BrushShape::Texture : BrushShape::Circle);
    }
    ASSERT_NE(prototype().tipImage(), nullptr);
    EXPECT_EQ(prototype().tipImage()->width, 12) << "the tip shows the new picture, not the cached one";

    // A drop of a new name copies without asking; a drop of a taken name asks.
    const std::string fresh = testfiles::inHome("fresh.png");
    writeTip(fresh, Qt::green);
    // The fresh name goes first. The taken one is then refused, so the tip checked at the end is
    // still fresh.png.
    for (const auto& [path, questions] : {std::pair<std::string, int>{fresh, 0}, {other, 1}}) {
        testsupport::ModalAnswerer answerer(QMessageBox::No);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(q(path))});
        // The events are built by hand and sent in the order of a real drag. The enter event has
        // to be accepted, or a real drop would not follow it.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mEditor.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mEditor.get(), &drop);
        EXPECT_EQ(answerer.texts().size(), questions) << path;
    }
    EXPECT_TRUE(QFileInfo::exists(q(mTips + "fresh.png")));
    // The replaced tip kept its name and its entry, so of the two files just the fresh one adds to
    // the grid.
    EXPECT_EQ(textures(), before + 1);
    EXPECT_EQ(prototype().tipImage()->name, mTips + "fresh.png");
}

TEST_F(BrushEditorTest, DeletingATextureAsksAboutThePresetsThatUseIt)
{
    struct Case {
        const char* answer;
        bool fileKept;
        std::vector<std::string> presetsLeft;
        BrushShape shapeLeft;
    };
    // Yes removes the file and the presets that use it. No removes the file and keeps the presets,
    // which turn to the circle. Cancel changes nothing. The expected names are sorted, as the list
    // is before it is compared.
    const Case cases[] = {
        {"Yes", false, {"Plain"}, BrushShape::Circle},
        {"No", false, {"First", "Plain", "Second"}, BrushShape::Circle},
        {"Cancel", true, {"First", "Plain", "Second"}, BrushShape::Texture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string tip = mTips + "used.png";
        writeTip(tip, Qt::white);
        // Textures are shared by path and this path is used again in each round. Reloading makes
        // sure the shared one holds the file just written.
        GLTexture::getSharedTexture(tip)->reloadFromDisk();
        Brush textured = named("First");
        textured.shape = BrushShape::Texture;
        textured.texture = GLTexture::getSharedTexture(tip);
        Brush second = textured;
        second.name = "Second";
        // The plain preset stands between the two textured ones, so the removal has to skip over
        // it and still reach the last entry.
        PixelBrush::userBrushPresets = {textured, named("Plain"), second};
        setPrototype(textured);
        // With the file gone before the question, whatever is read from it afterwards was written
        // by this deletion.
        QFile::remove(q(BrushPresets::userPresetsPath()));

        testsupport::ModalAnswerer answerer;
        answerer.pressButtonLabelled(c.answer);
        mEditor->deleteBrushTexture(tip);
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains("used.png is used in 2 stored brush")) << answerer.texts()[0].toStdString();
        EXPECT_EQ(QFileInfo::exists(q(tip)), c.fileKept);
        std::vector<std::string> left = names(PixelBrush::userBrushPresets);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.presetsLeft);
        // After Yes just Plain is left, so the second half of the choice comes into play for No
        // and Cancel.
        for (const Brush& b : PixelBrush::userBrushPresets)
            EXPECT_EQ(b.shape, b.name == "Plain" ? BrushShape::Circle : c.shapeLeft) << b.name;
        EXPECT_EQ(prototype().shape, c.shapeLeft) << "the current brush lets go of the tip too";
        const std::vector<Brush> written = Brush::readBrushFile(BrushPresets::userPresetsPath());
        // Cancel must not write, and the absent file then reads as an empty list. For the other
        // answers the file holds as many brushes as the list: 1 after Yes and 3 after No.
        EXPECT_EQ(written.size(), c.fileKept ? 0u : c.presetsLeft.size()) << "the user's file follows the list";
        // After Cancel the tip is still there and would otherwise be left over.
        QFile::remove(q(tip));
    }
}

TEST_F(BrushEditorTest, TheTextureMenuOffersDeleteAndReloadOnlyForUserTextures)
{
    writeTip(mTips + "mine.png", Qt::white);
    mEditor->loadBrushTexturePresets();
    // The user's tip is expected as the last texture, and the next line makes sure of that before
    // its index is used.
    const int mine = textures() - 1;
    ASSERT_EQ(mEditor->texturePaths()[size_t(mine)], mTips + "mine.png");
    struct Case {
        int entry;
        bool userTexture;
    };
    // A built-in texture, the user's own, and the two entries after the textures that are not
    // textures at all.
    const Case cases[] = {{0, false}, {mine, true}, {textures(), false}, {textures() + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::vector<bool> enabled;
        // The lambda may hold references to locals, because the signal below returns only when the
        // menu has closed, after the lambda has run.
        QTimer::singleShot(0, [&] {
            for (QAction* action : mEditor->textureMenu()->actions())
                enabled.push_back(action->isEnabled());
            mEditor->textureMenu()->close();
        });
        ZwGridComboBox* box = form().mShapesBox;
        box->mGrid->setCurrentCell(1 + c.entry / box->mColumns, c.entry % box->mColumns);
        emit box->mGrid->customContextMenuRequested(QPoint(4, 4));
        // The list stays empty if the menu did not open, so the size is checked before its
        // elements are read.
        ASSERT_EQ(enabled.size(), 4u);
        EXPECT_EQ(enabled[0], c.userTexture) << "Delete Texture";
        EXPECT_TRUE(enabled[1]) << "Import Texture...";
        EXPECT_EQ(enabled[2], c.userTexture) << "Reload From Disk";
    }
}

TEST_F(BrushEditorTest, ClipboardTexturesAfterADeletionTakeNewDistinctNames)
{
    // Three pictures give the numbers 000 to 002, and the middle one is then deleted to leave a
    // gap.
    for (QColor colour : {Qt::yellow, Qt::red, Qt::green}) {
        copyPicture(colour);
        textureMenuOn(0, "Create Texture from Clipboard");
    }
    QStringList made = QDir(q(mTips)).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(made, QStringList({"Texture_000.png", "Texture_001.png", "Texture_002.png"}));
    mEditor->deleteBrushTexture(mTips + "Texture_001.png");
    // The bytes of the last file are kept, as its name alone would not show that it was
    // overwritten.
    const QByteArray last = QByteArray::fromStdString(testfiles::readFile(mTips + "Texture_002.png"));

    // Two files are left, 000 and 002. A name taken from their count would be 002 and hit an
    // existing file. The next free number is 001, and the picture after that gets 003.
    copyPicture(Qt::cyan);
    textureMenuOn(0, "Create Texture from Clipboard");
    copyPicture(Qt::magenta);
    textureMenuOn(0, "Create Texture from Clipboard");
    made = QDir(q(mTips)).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(made, QStringList({"Texture_000.png", "Texture_001.png", "Texture_002.png", "Texture_003.png"}));
    EXPECT_EQ(QByteArray::fromStdString(testfiles::readFile(mTips + "Texture_002.png")), last)
        << "no earlier texture is overwritten";
    ASSERT_NE(prototype().tipImage(), nullptr);
    EXPECT_EQ(prototype().tipImage()->name, mTips + "Texture_003.png");
    // The third byte is blue, 255 in the new cyan and 0 in the red picture that had this name
    // before. A texture still cached from the deleted file would show 0.
    EXPECT_EQ(GLTexture::getSharedTexture(mTips + "Texture_001.png")->mImage.pixels[2], 255)
        << "the reused name shows the new picture";
}

TEST_F(BrushEditorTest, SavingReplacesThePresetOfItsNameInPlaceOrAppendsIt)
{
    PixelBrush::userBrushPresets = {named("A"), named("B"), named("C")};
    Brush current = named("Mine");
    current.spacing = 0.7f;
    setPrototype(current);
    // The rounds build on each other: B is replaced at index 1 with the count still 3, then D is
    // appended at index 3.
    for (const auto& [name, expected] : {std::pair<const char*, std::vector<std::string>>{"B", {"A", "B", "C"}},
                                         {"D", {"A", "B", "C", "D"}}}) {
        testsupport::ModalAnswerer answerer;
        answerer.setText(name);
        runAction("Save Brush Preset...");
        EXPECT_EQ(names(PixelBrush::userBrushPresets), expected);
        const std::vector<Brush> written = Brush::readBrushFile(BrushPresets::userPresetsPath());
        EXPECT_EQ(names(written), expected);
    }
    // The list's indices 1 and 3 are B and D, and both must carry the settings of the current
    // brush.
    EXPECT_FLOAT_EQ(PixelBrush::userBrushPresets[1].spacing, 0.7f);
    EXPECT_FLOAT_EQ(PixelBrush::userBrushPresets[3].spacing, 0.7f);
    EXPECT_EQ(prototype().name, "Mine") << "the current brush keeps its own name";
    ASSERT_NE(presetAction("D"), nullptr) << "the menu lists the new preset";
    EXPECT_EQ(presetAction("D")->objectName(), "User");

    // The name is typed but the dialog is refused, so a save that looked just at the text would
    // add a fifth preset.
    testsupport::ModalAnswerer cancelled(QMessageBox::Cancel);
    cancelled.setText("E");
    runAction("Save Brush Preset...");
    EXPECT_EQ(PixelBrush::userBrushPresets.size(), 4u);
}

TEST_F(BrushEditorTest, AnImportShowsAtOnceAndBrushesXmlChangesOnlyWithTheNextSave)
{
    // Three sources are set up: Twin in memory, Twin and Other in the file to import, and Twin in
    // the user's own file.
    PixelBrush::userBrushPresets = {named("Twin")};
    const std::string file = testfiles::inHome("two.fvb");
    ASSERT_TRUE(Brush::writeBrushFile({named("Twin"), named("Other")}, file));
    ASSERT_TRUE(Brush::writeBrushFile({named("Twin")}, BrushPresets::userPresetsPath()));
    const std::string before = testfiles::readFile(BrushPresets::userPresetsPath());
    {
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({q(file)});
        runAction("Import Brush File...");
        EXPECT_EQ(answerer.fileRequests()[0].caption, "Import Pixel Brushes");
    }
    // An import appends without comparing names, so Twin is there twice, whereas a save replaces
    // the preset of its name.
    EXPECT_EQ(names(PixelBrush::userBrushPresets), (std::vector<std::string>{"Twin", "Twin", "Other"}));
    ASSERT_NE(presetAction("Other"), nullptr);
    // The contents are compared as bytes, so even a rewrite that read back alike but was laid out
    // differently would be noticed.
    EXPECT_EQ(testfiles::readFile(BrushPresets::userPresetsPath()), before);

    {
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({q(testfiles::inHome("none.fvb"))});
        runAction("Import Brush File...");
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0], "Favels was unable to load brushs from the selected file.");
    }
    testsupport::ModalAnswerer answerer;
    answerer.setText("Third");
    runAction("Save Brush Preset...");
    // A save writes the whole list, and so the imported brushes reach the file along with the new
    // one.
    EXPECT_EQ(names(Brush::readBrushFile(BrushPresets::userPresetsPath())),
              (std::vector<std::string>{"Twin", "Twin", "Other", "Third"}));
}

TEST_F(BrushEditorTest, ChoosingAPresetInstallsItAndASameStampingOneKeepsTheName)
{
    Brush spaced = named("Spaced", "Base");
    spaced.spacing = 1.2f;
    PixelBrush::brushPresets = {named("Paint", "Base"), spaced};
    // The preset lists were replaced directly, so the menu has to be rebuilt before its entries
    // can be looked up.
    mEditor->reloadPresetsMenu();
    presetAction("Spaced")->trigger();
    EXPECT_EQ(prototype().name, "Spaced");
    EXPECT_FLOAT_EQ(prototype().spacing, 1.2f);

    // The twin differs from the current brush in name alone, so choosing it has nothing else to
    // change.
    Brush twin = spaced;
    twin.name = "Twin";
    PixelBrush::userBrushPresets = {twin};
    mEditor->reloadPresetsMenu();
    presetAction("Twin")->trigger();
    EXPECT_EQ(prototype().name, "Spaced") << "a preset that stamps alike leaves the name";
}

TEST_F(BrushEditorTest, ResetPrefersTheBuiltInPresetOfTheName)
{
    Brush builtIn = named("Paint", "Base");
    builtIn.spacing = 0.1f;
    Brush user = named("Paint");
    user.spacing = 1.5f;
    Brush userOnly = named("Mine");
    userOnly.spacing = 1.1f;
    PixelBrush::brushPresets = {builtIn};
    PixelBrush::userBrushPresets = {user, userOnly};
    struct Case {
        const char* name;
        float spacingAfter;
    };
    // Paint is in both lists and takes the built-in 0.1, not the user's 1.5. Mine is found in the
    // user's list and takes 1.1. Nobody is in neither, so the edited 0.7 stays.
    for (const Case& c : {Case{"Paint", 0.1f}, Case{"Mine", 1.1f}, Case{"Nobody", 0.7f}}) {
        Brush edited = named(c.name);
        edited.spacing = 0.7f;
        setPrototype(edited);
        form().mResetBrushButton->click();
        EXPECT_FLOAT_EQ(prototype().spacing, c.spacingAfter) << c.name;
    }
}

TEST_F(BrushEditorTest, BaseListsAtTheTopAndEveryOtherCategoryGetsASubmenuWithPreviews)
{
    PixelBrush::brushPresets = {named("A", "Base"), named("B", ""), named("C", "Textured"), named("D", "Base")};
    PixelBrush::userBrushPresets = {named("U", "Textured")};
    mEditor->reloadPresetsMenu();
    using Entries = std::vector<std::pair<QString, QString>>;
    const auto menus = presetsMenu();
    // The user's presets lead the top level whatever their category: U is "Textured" but does not
    // go into that submenu. The Base presets follow in the order of their list.
    EXPECT_EQ(menus.at(""), (Entries{{"U", "User"}, {"A", "BuiltIn"}, {"D", "BuiltIn"}}));
    // An empty category is not taken for Base but gets a submenu with an empty title.
    EXPECT_EQ(menus.at("[]"), (Entries{{"B", "BuiltIn"}}));
    EXPECT_EQ(menus.at("[Textured]"), (Entries{{"C", "BuiltIn"}}));
    EXPECT_EQ(menus.size(), 3u);
    for (QMenu* sub : mEditor->presetsMenu()->findChildren<QMenu*>())
        EXPECT_EQ(sub->objectName(), "BrushPresetSubmenu");
    EXPECT_EQ(mEditor->presetsMenu()->objectName(), "BrushPresetMenu");
    EXPECT_EQ(mEditor->presetsMenu()->style()->pixelMetric(QStyle::PM_SmallIconSize), 240);

    // A refresh in the context renders the previews and puts them on the entries.
    mEditor->updateUI();
    ASSERT_TRUE(BrushEditorWidget::__addedBrushPresetIcons);
    for (const char* name : {"U", "A", "B", "C", "D"})
        EXPECT_FALSE(presetAction(name)->icon().isNull()) << name;
}

TEST_F(BrushEditorTest, ManagingKeepsTheListedPresetsAndExportProposesABareFileName)
{
    PixelBrush::userBrushPresets = {named("A"), named("B"), named("C")};
    {
        testsupport::ModalAnswerer answerer;
        // The inspector works on the dialog while it is open, before it is accepted, so the
        // removed row is part of what the user confirms.
        answerer.setInspector([](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            // takeItem hands the item to the caller, who has to delete it. Row 1 is B.
            delete list->takeItem(1);
        });
        runAction("Manage Brush Presets...");
    }
    EXPECT_EQ(names(PixelBrush::userBrushPresets), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(Brush::readBrushFile(BrushPresets::userPresetsPath())), (std::vector<std::string>{"A", "C"}));

    // Both kinds of slash are in the name. In the proposed file name each becomes an underscore,
    // while the brush written into the file keeps its name as it is.
    setPrototype(named("a/b\\c"));
    const std::string out = testfiles::inHome("out.fvb");
    testsupport::ModalAnswerer answerer;
    answerer.setFiles({q(out)});
    runAction("Export Current Brush...");
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    EXPECT_EQ(answerer.fileRequests()[0].caption, "Export Current Brush...");
    EXPECT_TRUE(answerer.fileRequests()[0].path.endsWith("/a_b_c.fvb")) << answerer.fileRequests()[0].path.toStdString();
    EXPECT_EQ(names(Brush::readBrushFile(out)), (std::vector<std::string>{"a/b\\c"}));
}

TEST_F(BrushEditorTest, AReadOnlyUserFolderMakesASaveSaySoAndKeepsTheFile)
{
    ASSERT_TRUE(Brush::writeBrushFile({named("Old")}, BrushPresets::userPresetsPath()));
    // The exported file below is written from an equal list, so this one text serves to check both
    // files.
    const std::string before = testfiles::readFile(BrushPresets::userPresetsPath());
    const std::string folder = Loggin::logDirectory();
    const std::string exported = folder + "exported.fvb";
    ASSERT_TRUE(Brush::writeBrushFile({named("Old")}, exported));
    // Mode 0555 still lets files in the folder be read but none be created, renamed or removed
    // there. The files' own modes are not changed.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    QStringList said, saidOfExport;
    {
        // The reduced rights last for this block. The answers are copied out to the lists declared
        // above it, since the answerers end with it too.
        const FileModesBind binding;
        testsupport::ModalAnswerer answerer;
        answerer.setText("New");
        runAction("Save Brush Preset...");
        said = answerer.texts();
        testsupport::ModalAnswerer exporting;
        exporting.setFiles({q(exported)});
        runAction("Export Current Brush...");
        saidOfExport = exporting.texts();
    }
    // The folder is opened again before the first check that can leave the test, as a locked one
    // would hinder whatever uses it next.
    chmod(folder.c_str(), 0755);
    ASSERT_EQ(saidOfExport.size(), 1);
    EXPECT_TRUE(saidOfExport[0].contains("exported.fvb")) << saidOfExport[0].toStdString();
    EXPECT_EQ(testfiles::readFile(exported), before) << "the exported file there is kept";
    ASSERT_EQ(said.size(), 2) << "the name asked for, then the failure";
    EXPECT_TRUE(said[1].contains("couldn't save the brushes")) << said[1].toStdString();
    EXPECT_TRUE(said[1].contains("Brushes.xml"));
    EXPECT_EQ(testfiles::readFile(BrushPresets::userPresetsPath()), before);
    // The failed save leaves the preset in memory. Old is absent because the file was written
    // without being loaded into the list.
    EXPECT_EQ(names(PixelBrush::userBrushPresets), (std::vector<std::string>{"New"})) << "the list keeps the preset";
}

TEST_F(BrushEditorTest, TheEffectsParametersShowInTheCompactAreaAndWriteTheBrush)
{
    TykShader* paint = app().getPixelToolShader("Paint");
    ASSERT_NE(paint, nullptr);
    // The shader belongs to the application, so its declarations are copied here and put back in
    // the last line of the test.
    const ShaderProperties declarations = paint->mProperties;
    EXPECT_TRUE(form().mShaderArea->isHidden()) << "the shipped effect has no parameters";
    // Measured while the parameter area is hidden, to be compared with the height once the area
    // has a slider.
    const int plainHeight = mEditor->minimumHeight();

    paint->mProperties.addFloatSlider("_Amount", 0.0f, 1.0f, 0.5f);
    Brush brush = prototype();
    brush.effectShader = "Paint";
    // The value differs from the declared default of 0.5, so a control that shows 0.75 must have
    // taken it from the brush.
    brush.shaderParameters["_Amount"] = QMath::Vec4(0.75f, 0, 0, 0);
    setPrototype(brush);
    // A new editor is built now that the effect has a parameter, because the first one was set up
    // without any. It gets no callbacks.
    mEditor = std::make_unique<BrushEditorWidget>(nullptr, app(), BrushEditorWidget::Window{});
    mEditor->updateUI();
    ShaderPropertiesWidget& area = *form().mShaderArea;
    EXPECT_TRUE(area.compact);
    EXPECT_FALSE(area.isHidden());
    EXPECT_EQ(mEditor->minimumHeight(), plainHeight + area.minimumHeight());
    ASSERT_EQ(area.spinBoxes.size(), 1u);
    // The count was checked above, so the first entry of the map is the one for the added slider.
    QDoubleSpinBox* amount = area.spinBoxes.begin()->second;
    EXPECT_DOUBLE_EQ(amount->value(), 0.75) << "the brush's value is shown";

    amount->setValue(0.25);
    EXPECT_FLOAT_EQ(prototype().shaderParameters["_Amount"].x, 0.25f);
    paint->mProperties = declarations;
}

} // namespace
