// File dialogs: how a save dialog's start is prepared, and what the dialogs return
// when the test hook answers them.
#include "foundation/ModalHook.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFiles.h"
#include "support/ModalAnswerer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ModalAnswerer;

// Filters are joined by ";;" and their order counts: PNG stands first, so a path such as
// "/a/b/picture" ends up as "/a/b/picture.png" in the table below.
const std::string kImageFilters = "PNG Image (*.png);;JPEG Image (*.jpg)";

// One row of the table: path, filters and filter go into Util::prepareSaveDialog in that order,
// and the two expected fields are compared with the start it returns.
struct SaveCase {
    std::string path;
    std::string filters;
    std::string filter;
    std::string expectedPath;
    std::string expectedFilter;
};

TEST(FileDialogs, SaveDialogPathAndFilterAreMadeToAgree)
{
    // The filter handed in matters as well as the path. "/a/b" with "All files (*.*)" selected
    // becomes the folder "/a/b/", while "/x/y" with "Document (*.fvd)" selected becomes
    // "/x/y.fvd", although a wildcard filter is in both lists.
    const std::vector<SaveCase> cases = {
        // The path's extension preselects its filter, ignoring case.
        {"/a/b/picture.JPG", kImageFilters, "PNG Image (*.png)", "/a/b/picture.JPG", "JPEG Image (*.jpg)"},
        {"/a/b/picture.png", kImageFilters, "JPEG Image (*.jpg)", "/a/b/picture.png", "PNG Image (*.png)"},
        // Another extension, or none, gives way to the first filter's.
        {"/a/b/picture", kImageFilters, "PNG Image (*.png)", "/a/b/picture.png", "PNG Image (*.png)"},
        {"/a/b/picture.tiff", kImageFilters, "PNG Image (*.png)", "/a/b/picture.png", "PNG Image (*.png)"},
        // Without filters to choose from, the path is a folder.
        {"/a/b", kImageFilters, "", "/a/b/", ""},
        {"/a/b/", kImageFilters, "", "/a/b/", ""},
        {"", kImageFilters, "", "", ""},
        {"/a/b", "Images (*.png);;All files (*.*)", "All files (*.*)", "/a/b/", "All files (*.*)"},
        // An extension over five characters is no file type of ours.
        {"/a/anim.fvdocument", kImageFilters, "PNG Image (*.png)", "/a/anim.fvdocument/", "PNG Image (*.png)"},
        // A filter with several patterns is preselected whole.
        {"/x/y.jpg", "Images (*.png *.jpg);;GIF (*.gif)", "GIF (*.gif)", "/x/y.jpg", "Images (*.png *.jpg)"},
        {"/x/y.png", "Images (*.png *.jpg);;GIF (*.gif)", "GIF (*.gif)", "/x/y.png", "Images (*.png *.jpg)"},
        // The last of several matching filters wins; wildcards offer no extension.
        {"/x/y.png", "PNG (*.png);;Also PNG (*.PNG)", "PNG (*.png)", "/x/y.png", "Also PNG (*.PNG)"},
        {"/x/y", "All (*.*);;Document (*.fvd)", "Document (*.fvd)", "/x/y.fvd", "Document (*.fvd)"},
    };
    for (const SaveCase& c : cases) {
        const Util::SaveDialogStart start = Util::prepareSaveDialog(c.path, c.filters, c.filter);
        // The streamed inputs identify the failing row, since the loop gives the rows no names of
        // their own.
        EXPECT_EQ(start.path, c.expectedPath) << c.path << " | " << c.filters << " | " << c.filter;
        EXPECT_EQ(start.filter, c.expectedFilter) << c.path << " | " << c.filters << " | " << c.filter;
    }
}

// Notes whether the file-dialog flag was set while the dialog was asked.
class FlagWatcher : public Util::ModalHook {
public:
    // Installing the watcher replaces the current hook, so the old one is read first; the member
    // initializer runs before the body. Hooks therefore nest, and have to be destroyed in the
    // reverse order of their creation.
    FlagWatcher() : mPrevious(Util::modalHook()) { Util::setModalHook(this); }
    ~FlagWatcher() override { Util::setModalHook(mPrevious); }
    void answerDialog(QDialog&) override {}
    // Called in place of showing a file dialog, so this is the one moment at which the flag can be
    // seen set. The empty list stands for a cancelled dialog, which is why the callers below get
    // an empty string.
    QStringList answerFileDialog(const Util::FileDialogRequest&) override
    {
        flagWhileOpen = Util::fileDialogActive();
        return {};
    }
    bool flagWhileOpen = false;

private:
    // Put back by the destructor, and not owned.
    Util::ModalHook* mPrevious;
};

TEST(FileDialogs, FlagIsSetOnlyWhileADialogIsOpen)
{
    FlagWatcher watcher;
    EXPECT_EQ(Util::getSaveFileName("Save", "/a/b", kImageFilters, ""), "");
    EXPECT_TRUE(watcher.flagWhileOpen);
    EXPECT_FALSE(Util::fileDialogActive());
    // Cleared by hand, because the value left by the save dialog would let the check after the
    // open dialog pass without the hook being asked.
    watcher.flagWhileOpen = false;
    EXPECT_EQ(Util::getOpenFileName("Open", "/a", kImageFilters), "");
    EXPECT_TRUE(watcher.flagWhileOpen);
    EXPECT_FALSE(Util::fileDialogActive());
}

TEST(FileDialogs, OpenDialogsReturnTheChosenPaths)
{
    ModalAnswerer answerer;
    // One list answers the three calls that follow: the single-file functions take its first entry
    // and openMultipleFiles takes both. The name with a non-ASCII letter has to survive the way
    // from QString back to std::string.
    answerer.setFiles({"/pictures/one.png", "/pictures/tw\u00f6.png"});
    EXPECT_EQ(Util::getOpenFileName("Import Image", "/pictures", kImageFilters), "/pictures/one.png");
    EXPECT_EQ(Util::openMultipleFiles("Import Images", "/pictures", kImageFilters),
              (std::vector<std::string>{"/pictures/one.png", "/pictures/tw\u00f6.png"}));
    EXPECT_EQ(Util::openFileDialog("Favels (*.fvd)"), "/pictures/one.png");

    // This has to stop the test when it fails, since the references below index the recorded
    // requests.
    ASSERT_EQ(answerer.fileRequests().size(), 3u);
    const Util::FileDialogRequest& open = answerer.fileRequests()[0];
    EXPECT_EQ(open.kind, Util::FileDialogRequest::Open);
    EXPECT_EQ(open.caption, "Import Image");
    EXPECT_EQ(open.path, "/pictures");
    EXPECT_EQ(open.filters, QString::fromStdString(kImageFilters));
    EXPECT_EQ(answerer.fileRequests()[1].kind, Util::FileDialogRequest::OpenMultiple);
    // openFileDialog is given nothing but filters, so its caption and its starting folder, the
    // working directory, come from the function itself.
    const Util::FileDialogRequest& document = answerer.fileRequests()[2];
    EXPECT_EQ(document.caption, "Open Document");
    EXPECT_EQ(document.path, Util::toQPath(Util::pwd()));

    // An empty answer acts as a cancel: the single-file call gives an empty string and the
    // multiple one an empty vector.
    answerer.setFiles({});
    EXPECT_EQ(Util::getOpenFileName("Import Image", "/pictures", kImageFilters), "");
    EXPECT_TRUE(Util::openMultipleFiles("Import Images", "/pictures", kImageFilters).empty());
}

TEST(FileDialogs, SaveDialogOpensWithThePreparedStart)
{
    ModalAnswerer answerer;
    // The answer differs from the proposed path on purpose, so that returning the proposal instead
    // of the user's choice would fail.
    answerer.setFiles({"/a/b/final.jpg"});
    EXPECT_EQ(Util::getSaveFileName("Export", "/a/b/picture.JPG", kImageFilters, "PNG Image (*.png)"),
              "/a/b/final.jpg");
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    const Util::FileDialogRequest& save = answerer.fileRequests()[0];
    EXPECT_EQ(save.kind, Util::FileDialogRequest::Save);
    // The request holds what prepareSaveDialog makes of the arguments: the .JPG path is kept as
    // written, and the PNG filter passed in has given way to the JPEG one.
    EXPECT_EQ(save.path, "/a/b/picture.JPG");
    EXPECT_EQ(save.selectedFilter, "JPEG Image (*.jpg)");
}

} // namespace
