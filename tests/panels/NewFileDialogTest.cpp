// The New File and sample dialogs: their lists, previews, selection and what they open.
#include "files/DocumentOpener.h"
#include "files/DocumentPreviews.h"
#include "panels/NewFileDialog.h"
#include "panels/SampleDialog.h"
#include "foundation/Prefs.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "support/DesktopCatcher.h"
#include "support/SteppingClock.h"
#include "ui_NewFileDialog.h"
#include "ui_SampleDialog.h"

#include "files/DocumentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QPushButton>

#include <set>

namespace {

// Runs the two dialogs against real files on disk, with an opener that records what it is asked in
// place of a user. The fixture builds the folder tree and makes it the working directory. A test
// writes its templates or samples there first and then constructs the dialog, whose lists are
// filled by the time the constructor returns. Accepting a template or sample reads it into the
// document shared through app(), while a recent file goes to the opener as a path. Tests therefore
// check the document's colour and file name in the first case and the opener's record in the
// second.
struct FakeOpener : DocumentOpener {
    bool openFileFromDialog() override
    {
        ++dialogs;
        return false;
    }
    void openFile(const std::string& path) override { opened.push_back(path); }
    bool askToSave() override
    {
        ++questions;
        return mayDiscard;
    }
    int dialogs = 0, questions = 0;
    // Starts as true so that a test which doesn't care about unsaved work gets past the question;
    // set it to false to play the user who keeps the document.
    bool mayDiscard = true;
    std::vector<std::string> opened;
};

// A strip of frames 256 pixels wide (or of the given width), frame f filled with the value f + 1.
void writeStrip(const std::string& path, int width, int height = 256)
{
    ImageData strip = ImageData::blank(width, height);
    for (int64_t i = 0; i < strip.pixelCount(); ++i) {
        // The remainder gives the column, so each row repeats the same pattern. In a 768 pixel
        // strip column 600 falls in frame 2 and gets red 3; in a strip of 200 pixels each column
        // belongs to frame 0.
        const int frame = int(i % width) / SamplePanel::kFrameWidth;
        strip.pixels[i * 4] = uint8_t(frame + 1);
        strip.pixels[i * 4 + 3] = 255;
    }
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    // A failed ASSERT leaves just this helper: the test is marked as failed, but the caller
    // carries on without its picture.
    ASSERT_TRUE(Util::saveImage(strip.pixels, width, height, path, 1.0f, false, true));
}

// The dialogs read "Resources/" below the working directory: here a folder of the
// temporary home holding the test's templates and samples.
class Dialogs : public DocumentFiles {
protected:
    void SetUp() override
    {
        DocumentFiles::SetUp();
        // The working directory belongs to the whole process, so it is remembered here and put
        // back in TearDown; otherwise later tests would resolve their relative paths below this
        // test's root.
        mOldDir = QDir::currentPath();
        root = testfiles::inHome("app/");
        QDir().mkpath(QString::fromStdString(root + "Resources/Templates"));
        QDir().mkpath(QString::fromStdString(root + "Resources/Samples"));
        QDir::setCurrent(QString::fromStdString(root));
        // This folder comes from Util and not from root, so TearDown removes it explicitly;
        // templates left in it could turn up in another test's list.
        addOns = Util::addOnsDirectory() + "/Templates/";
        QDir().mkpath(QString::fromStdString(addOns));
        // The preferences are one instance for the whole process. Emptying the recent files leaves
        // each test with just the entries it sets.
        Prefs::instance().RecentFiles.fill(std::string());
    }
    void TearDown() override
    {
        QDir(QString::fromStdString(addOns)).removeRecursively();
        // Leaves root before the base fixture's teardown runs, the reverse of the order in SetUp.
        QDir::setCurrent(mOldDir);
        DocumentFiles::TearDown();
    }
    // A document of this test's making at path; its bytes.
    std::string saveDocument(const std::string& path)
    {
        // This replaces the open document, and the marker colour stays in it afterwards. A test
        // that later looks for the colour as proof of reading must call newFile() in between, or
        // the check would pass with nothing read.
        app().newFile();
        app().getDocData().canvasColor = 0xff336699u;
        const std::string bytes = written();
        testfiles::writeFile(path, bytes);
        return bytes;
    }
    static std::vector<std::string> names(const std::vector<SamplePanel>& panels)
    {
        std::vector<std::string> out;
        for (const SamplePanel& panel : panels)
            out.push_back(panel.name);
        return out;
    }

    std::string root, addOns;
    FakeOpener opener;

private:
    QString mOldDir;
};

} // namespace

TEST_F(Dialogs, TemplatesListTheBuiltInOnesThenAddOnsThenTheFolderOnceEachAndRandomLast)
{
    for (const char* name : {"Extra.fvd", "Favels Classic.fvd", "notes.txt"})
        testfiles::writeFile("Resources/Templates/" + std::string(name), "x");
    for (const char* name : {"Mine.fvd", "Favels Classic.fvd"})
        testfiles::writeFile(addOns + name, "x");
    NewFileDialog dialog(opener);
    // "Favels Classic" lies in both folders and appears once, in first place. "Mine" comes from
    // the add-ons, "Extra" from the program's folder, and notes.txt is dropped.
    EXPECT_EQ(names(dialog.panels(NewFileDialog::kTemplates)),
              (std::vector<std::string>{"Favels Classic", "Mine", "Extra", "Random"}));
    EXPECT_EQ(dialog.ui->mSampleList->rowCount(), 1);
    // The last panel stands for no file: its path is the bare word "random", so code that takes a
    // panel's path must handle it before treating it as a file name.
    EXPECT_EQ(dialog.panels(NewFileDialog::kTemplates).back().path, "random");
}

// Only documents are templates: a file whose name merely holds ".fvd" is not one.
TEST_F(Dialogs, TheTemplatesFolderListsOnlyFilesEndingInFvd)
{
    // The ending is matched without regard to case, so "Shouting.FVD" counts, but it must end the
    // name and include the dot: "fvd" alone is left out.
    for (const char* file : {"Plain.fvd", "Shouting.FVD", "Notes.fvd.txt", "Backup.fvd~", "Other.fvdx", "fvd"})
        testfiles::writeFile("Resources/Templates/" + std::string(file), "x");
    NewFileDialog dialog(opener);
    const std::vector<std::string> listed = names(dialog.panels(NewFileDialog::kTemplates));
    // Compared as sets because the order of the files is not the point here.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              (std::set<std::string>{"Plain", "Shouting", "Random"}));
}

TEST_F(Dialogs, AStripPlaysItsFramesAndANarrowStripKeepsAFixedIcon)
{
    writeStrip("Resources/Templates/Favels Classic.png", 3 * 256);
    writeStrip("Resources/Templates/Narrow.png", 200, 100);
    testfiles::writeFile("Resources/Templates/Favels Classic.fvd", "x");
    testfiles::writeFile("Resources/Templates/Narrow.fvd", "x");
    NewFileDialog dialog(opener);
    // Held by reference, so the checks after update() see the frames that the dialog has moved on
    // to.
    const std::vector<SamplePanel>& panels = dialog.panels(NewFileDialog::kTemplates);
    ASSERT_EQ(names(panels), (std::vector<std::string>{"Favels Classic", "Narrow", "Random"}));
    EXPECT_EQ(panels[0].numFrames, 3);
    EXPECT_EQ(panels[0].currentFrame, 0) << "the table shows the first frame";
    EXPECT_EQ(panels[1].numFrames, 0);
    EXPECT_FALSE(panels[1].item->icon().isNull()) << "a fixed icon";

    // At two frames a second 0.5 s gives frame 1. The next 1.0 s brings the total to 1.5 s, which
    // is frame 3, and in a strip of three that wraps to 0.
    dialog.update(0.5f);
    EXPECT_EQ(panels[0].currentFrame, 1) << "two frames a second";
    dialog.update(1.0f);
    EXPECT_EQ(panels[0].currentFrame, 0) << "it wraps round";
    EXPECT_EQ(panels[1].currentFrame, 999) << "a narrow strip never animates";
    // Reads the picture back from the table item, since currentFrame could change without the icon
    // following. Red 1 is what writeStrip puts in frame 0.
    const QImage shown = panels[0].item->icon().pixmap(256, 256).toImage();
    EXPECT_EQ(qRed(shown.pixel(10, 10)), 1) << "frame 0 of the strip";
}

TEST_F(Dialogs, RecentFilesSkipMissingOnesAndTheSelectionMovesBetweenTheLists)
{
    const std::string kept = testfiles::inHome("docs/Kept.fvd");
    saveDocument(kept);
    // The missing file comes first on purpose: the list must pass over it and still reach the
    // entry behind it.
    Prefs::instance().RecentFiles[0] = testfiles::inHome("docs/Gone.fvd");
    Prefs::instance().RecentFiles[1] = kept;
    testfiles::writeFile("Resources/Templates/Favels Classic.fvd", "x");
    NewFileDialog dialog(opener);
    dialog.show();
    QListWidget* recents = dialog.ui->mRecentsList;
    ASSERT_EQ(recents->count(), 2) << "Open Other... and the file that exists";
    EXPECT_EQ(recents->item(1)->text(), "Kept");
    EXPECT_EQ(recents->item(1)->toolTip().toStdString(), kept);

    QPushButton* ok = dialog.ui->mOkCancel->button(QDialogButtonBox::Ok);
    // With one template file in the folder, cell 0 is that template and cell 1 is Random; both are
    // created, not opened.
    dialog.ui->mSampleList->setCurrentCell(0, 1);
    EXPECT_EQ(ok->text(), "Create");
    recents->setCurrentRow(1);
    EXPECT_EQ(ok->text(), "Open");
    // The table and the recent list share one selection between them. Were both to keep one, the
    // button's text and accept() could refer to different files.
    EXPECT_EQ(dialog.ui->mSampleList->currentItem(), nullptr) << "the table lost its selection";
    EXPECT_NE(dialog.ui->mDescription->text().indexOf("Location:"), -1);
    dialog.ui->mSampleList->setCurrentCell(0, 0);
    EXPECT_TRUE(recents->selectedItems().isEmpty()) << "the recent file lost its selection";
    EXPECT_EQ(ok->text(), "Create");

    recents->setCurrentRow(1);
    dialog.accept();
    // A recent file is handed to the opener under its own full path, so it stays a named document,
    // unlike a template.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{kept}));
    EXPECT_TRUE(dialog.openedFile());
}

TEST_F(Dialogs, OpenOtherClosesTheDialogAndAsksToReopenWhenNothingWasOpened)
{
    NewFileDialog dialog(opener);
    dialog.show();
    // findChild matches the object name and not the visible text, so the button must keep this
    // name even if its label changes.
    QPushButton* other = dialog.findChild<QPushButton*>("Open Other...");
    ASSERT_NE(other, nullptr);
    other->click();
    EXPECT_EQ(opener.dialogs, 1);
    EXPECT_FALSE(dialog.isVisible());
    // The opener returned false, yet openedFile() is true. It tells that the dialog was left by
    // way of opening, so a caller must also look at wantsReopen() to learn that nothing was
    // opened.
    EXPECT_TRUE(dialog.openedFile());
    EXPECT_TRUE(dialog.wantsReopen());
}

TEST_F(Dialogs, ChoosingATabKeepsBothTabsInView)
{
    NewFileDialog dialog(opener);
    dialog.show();
    QListWidget* tabs = dialog.ui->NewFileTabBar;
    for (int row : {NewFileDialog::kSamples, NewFileDialog::kTemplates, NewFileDialog::kSamples}) {
        // Making a row current can scroll a list widget, so both tabs are measured after each
        // choice, including the way back to the first one chosen.
        tabs->setCurrentRow(row);
        for (int shown = 0; shown < tabs->count(); ++shown)
            EXPECT_TRUE(tabs->viewport()->rect().contains(tabs->visualItemRect(tabs->item(shown))))
                << "tab " << shown << " after choosing tab " << row;
    }
}

// Return takes the selection whichever button has the keyboard, and the dialog shows it so.
TEST_F(Dialogs, OkStaysTheDefaultButtonBesideCancel)
{
    NewFileDialog dialog(opener);
    dialog.setCanCancel(true);
    dialog.show();
    QPushButton* ok = dialog.ui->mOkCancel->button(QDialogButtonBox::Ok);
    QPushButton* cancel = dialog.ui->mOkCancel->button(QDialogButtonBox::Cancel);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_TRUE(ok->isDefault());
    // A push button in a dialog can make itself the default when it gains focus. Sending the event
    // directly tests this without needing the window to be active.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(cancel, &focus);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
}

TEST_F(Dialogs, ATemplateBecomesAnUntitledDocumentAndRandomNeverPicksItself)
{
    saveDocument("Resources/Templates/Favels Classic.fvd");
    saveDocument("Resources/Templates/Second.fvd");
    // Clears the marker colour that saveDocument left in the open document, so finding it after
    // accept() proves a template was read.
    app().newFile();
    NewFileDialog dialog(opener);
    testsupport::SteppingClock clock(0.0);
    std::set<std::string> chosen;
    // Six draws, with the clock moved on after each, must between them produce both files and not
    // the "random" entry itself.
    for (int step = 0; step < 6; ++step) {
        chosen.insert(dialog.randomTemplate().path);
        clock.advance(0.01);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"Resources/Templates/Favels Classic.fvd", "Resources/Templates/Second.fvd"}));

    // Two files come before it, so Random sits in column 2. Both files carry the same colour, and
    // the check below holds whichever is drawn.
    dialog.ui->mSampleList->setCurrentCell(0, 2);
    ASSERT_EQ(dialog.ui->mSampleList->currentItem()->text(), "random");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.openedFile());
    EXPECT_EQ(app().getDocData().canvasColor, 0xff336699u) << "the template was read";
    EXPECT_TRUE(app().getFilename().empty()) << "as an untitled document";
}

TEST_F(Dialogs, ATemplateThatFailsToReadLeavesTheDocumentAsItWas)
{
    testfiles::writeFile("Resources/Templates/Favels Classic.fvd", "FAVELS! damaged");
    app().newFile();
    app().getDocData().canvasColor = 0xff00ff00u;
    // The whole written document is compared, not just its colour, so a partly applied template
    // would show as well.
    const std::string before = written();
    // Must exist before accept(): the failed read reports through a modal message, which would
    // otherwise wait for someone to close it.
    testsupport::ModalAnswerer answerer;
    NewFileDialog dialog(opener);
    dialog.ui->mSampleList->setCurrentCell(0, 0);
    dialog.accept();
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(answerer.texts().isEmpty()) << "the reader said why";
}

TEST_F(Dialogs, OkWithNothingSelectedDoesNothing)
{
    NewFileDialog dialog(opener);
    dialog.ui->mSampleList->setCurrentCell(-1, -1);
    // An unshown dialog is not visible in any case, so without show() the check below could not
    // tell whether accept() had closed it.
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(Dialogs, DescriptionsAreEscapedTextWithOnlyWebLinks)
{
    testfiles::writeFile("Resources/Templates/Favels Classic.fvd", "x");
    // The text file with the template's base name supplies the description. Its markup must come
    // out as plain characters, its line break as a br tag, and just the https address as a link.
    testfiles::writeFile("Resources/Templates/Favels Classic.txt",
                         "<img src=x onerror=alert(1)>\nSee https://example.org/a and file:///etc/passwd");
    NewFileDialog dialog(opener);
    const std::string description = dialog.panels(NewFileDialog::kTemplates)[0].description;
    EXPECT_EQ(description, "<b>Favels Classic</b><p>&lt;img src=x onerror=alert(1)&gt;<br>See "
                           "<a href=\"https://example.org/a\">https://example.org/a</a> and file:///etc/passwd</p>");

    testsupport::DesktopCatcher desktop;
    openDescriptionLink("file:///etc/passwd");
    openDescriptionLink("javascript:alert(1)");
    openDescriptionLink("https://example.org/a");
    // Three links were passed and one reached the desktop; the size is asserted first because the
    // next line indexes the list.
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl("https://example.org/a"));
}

TEST_F(Dialogs, PreviewsAreKeptPerFullPath)
{
    const std::string untitled = documentPreviewPath("");
    EXPECT_EQ(Util::getFileSansDirectory(untitled), "(current document).png");
    const std::string a = documentPreviewPath("/one/Doc.fvd"), b = documentPreviewPath("/two/Doc.fvd");
    // Two documents with the same name in different folders need separate pictures, and the same
    // path must give the same picture each time, or a stored preview could not be found again.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, documentPreviewPath("/one/Doc.fvd"));
    EXPECT_EQ(Util::getFileSansDirectory(a).rfind("Doc ", 0), 0u) << "the name stays readable";
}

TEST_F(Dialogs, SampleRowsFollowTheCountAndASampleWithoutAPreviewHasAnEmptyIcon)
{
    for (int i = 0; i < 5; ++i)
        testfiles::writeFile(Util::swf("Resources/Samples/S%i.fvd", i), "x");
    testfiles::writeFile("Resources/Samples/readme.txt", "x");
    writeStrip("Resources/Samples/S0.png", 512);
    SampleDialog dialog(opener);
    EXPECT_EQ(dialog.panels().size(), 5u) << "a name without .fvd adds no row";
    EXPECT_EQ(dialog.ui->mSampleList->rowCount(), 2) << "(4 + 5) / 4";
    // The table is four wide. S4 opened row 1, so S5 to S7 fill its remaining columns and no third
    // row is due.
    dialog.addSample("Resources/Samples/S5.fvd");
    dialog.addSample("Resources/Samples/S6.fvd");
    dialog.addSample("Resources/Samples/S7.fvd");
    EXPECT_EQ(dialog.ui->mSampleList->rowCount(), 2) << "eight samples fill rows 0 and 1";
    EXPECT_EQ(dialog.panels()[0].numFrames, 2);
    EXPECT_EQ(dialog.panels()[1].numFrames, 0);
    EXPECT_TRUE(dialog.panels()[1].item->icon().isNull());
    // Cell 1 is S1, which has no picture, so selecting it must leave the large preview empty too.
    dialog.ui->mSampleList->setCurrentCell(0, 1);
    EXPECT_TRUE(dialog.ui->mPreview->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(Dialogs, SampleOpenNeedsASelectionAndLeaveToGiveUpTheDocument)
{
    saveDocument("Resources/Samples/Sample.fvd");
    app().newFile();
    SampleDialog dialog(opener);
    dialog.ui->mSampleList->setCurrentCell(-1, -1);
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "nothing selected: nothing opens";
    // The selection is checked before the question, so a user with nothing selected is not asked
    // about the document.
    EXPECT_EQ(opener.questions, 0);

    dialog.ui->mSampleList->setCurrentCell(0, 0);
    opener.mayDiscard = false;
    // The refusal must come before any reading: the dialog stays open and the document doesn't
    // take the sample's colour.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "the user kept the document";
    EXPECT_NE(app().getDocData().canvasColor, 0xff336699u);

    opener.mayDiscard = true;
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(app().getDocData().canvasColor, 0xff336699u);
    EXPECT_TRUE(app().getFilename().empty()) << "an untitled copy";
}
