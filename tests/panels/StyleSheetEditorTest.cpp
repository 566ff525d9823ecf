// The style-sheet editor: applying half a second after typing stops, which sheet
// setter a path reaches, keeping edits when a sheet change is cancelled, saving,
// and find wrapping.
#include "panels/StyleSheetEditor.h"

#include "foundation/UserFolders.h"
#include "support/ModalAnswerer.h"
#include "support/TempHome.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct RecordingSheets : StyleSheetTarget {
    // Pairs in the order of the calls, so a test sees which setter was reached, with what text and
    // how many times.
    std::vector<std::pair<std::string, std::string>> applied; // setter, text
    void setPlatformStylesheet(const std::string& qss) override { applied.emplace_back("platform", qss); }
    void setColorStylesheet(const std::string& qss) override { applied.emplace_back("color", qss); }
    void setMainStylesheet(const std::string& qss) override { applied.emplace_back("main", qss); }
};

void writeFile(const QString& path, const std::string& text)
{
    // An output stream does not create folders, so the path must exist first.
    QDir().mkpath(QFileInfo(path).path());
    // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the end
    // of the statement, so the file is complete on return.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

class StyleSheetEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor lists Resources/stylesheets below the working folder.
        const QString root = testsupport::tempHome() + "/program";
        writeFile(root + "/Resources/stylesheets/main.qss", "QWidget {}\n");
        writeFile(root + "/Resources/stylesheets/Colors/Dark.qss", "#define BG #111111\n");
        writeFile(root + "/Resources/stylesheets/Platform/Linux.qss", "QMenu {}\n");
        // Listed like the other files, though no setter takes it.
        writeFile(root + "/Resources/stylesheets/notes.txt", "x\n");
        const QString skins = QString::fromStdString(Util::addOnsDirectory()) + "UI Skins/";
        writeFile(skins + "Neon.qss", "a { image: url(+Resources/n.png); }\n");
        writeFile(skins + "ColorBurst.qss", "b { image: url(+Resources/c.png); }\n");
        writeFile(skins + "Resources/n.png", "");
        mPrevious = QDir::currentPath();
        QDir::setCurrent(root);
        // Built last: its list is already filled when a test begins, so the files and the working
        // folder have to be in place by now.
        editor = std::make_unique<StyleSheetEditor>(sheets);
    }
    void TearDown() override
    {
        // The editor goes while the working folder is still the test's own, since the built-in
        // sheets have relative paths.
        editor.reset();
        QDir::setCurrent(mPrevious);
    }

    // Lets the apply timer run out at once.
    void runOutTimer()
    {
        // A QTimer takes an event carrying its own id as its timeout, so the tests need not wait
        // the 500 ms.
        QTimerEvent event(editor->mApplyTimer.timerId());
        QCoreApplication::sendEvent(&editor->mApplyTimer, &event);
    }
    // Finds a sheet by the end of its path, as the skins start with a folder that differs between
    // machines. "main.qss" gives 0 and "Neon.qss" gives 5; no match gives -1. The size check comes
    // first because the subtraction is unsigned and would wrap for a path shorter than the suffix.
    int sheetIndex(const std::string& suffix) const
    {
        for (size_t i = 0; i < editor->mSheets.size(); ++i)
            if (editor->mSheets[i].size() >= suffix.size() &&
                editor->mSheets[i].compare(editor->mSheets[i].size() - suffix.size(), suffix.size(), suffix) == 0)
                return int(i);
        return -1;
    }
    // The controls are looked up by object name, so renaming one in the editor makes these return
    // null.
    QComboBox* picker() const { return editor->findChild<QComboBox*>("mPicker"); }
    QPushButton* saveButton() const { return editor->findChild<QPushButton*>("mSaveButton"); }
    QLineEdit* findBox() const { return editor->findChild<QLineEdit*>("mFindTextBox"); }

    RecordingSheets sheets;
    // Declared after sheets, which it is built on, so it is destroyed before them in any case.
    std::unique_ptr<StyleSheetEditor> editor;
    QString mPrevious;
};

} // namespace

TEST_F(StyleSheetEditorTest, ListsTheBuiltInSheetsFilesFirstThenTheSkins)
{
    const std::string skins = Util::addOnsDirectory() + "UI Skins/";
    // Files directly in the folder come before those in its subfolders, and the skins come last,
    // sorted by name. The picture in the skins' Resources folder must not show up.
    EXPECT_EQ(editor->mSheets, (std::vector<std::string>{
                                   "Resources/stylesheets/main.qss", "Resources/stylesheets/notes.txt",
                                   "Resources/stylesheets/Colors/Dark.qss", "Resources/stylesheets/Platform/Linux.qss",
                                   skins + "ColorBurst.qss", skins + "Neon.qss"}));
    EXPECT_EQ(editor->editor()->toPlainText(), "QWidget {}\n");
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_FALSE(editor->mApplyTimer.isActive()) << "the first load is no edit";
}

TEST_F(StyleSheetEditorTest, AppliesOnceHalfASecondAfterTypingStops)
{
    for (const char* typed : {"a", "b", "c"}) {
        // insertPlainText writes at the cursor, so it is moved to the end each time and the three
        // letters come out as "abc" after the last line.
        editor->editor()->moveCursor(QTextCursor::End);
        editor->editor()->insertPlainText(typed);
        EXPECT_TRUE(editor->mApplyTimer.isActive());
        EXPECT_EQ(editor->mApplyTimer.interval(), 500);
    }
    // The loop never went back to the event loop, so the timer had no chance to fire by itself.
    EXPECT_TRUE(sheets.applied.empty());
    EXPECT_TRUE(saveButton()->isEnabled());
    runOutTimer();
    // Three insertions lead to one call that carries the final text, not to one call for each
    // letter.
    ASSERT_EQ(sheets.applied.size(), 1u);
    EXPECT_EQ(sheets.applied[0], std::make_pair(std::string("main"), std::string("QWidget {}\nabc")));
    EXPECT_FALSE(editor->mApplyTimer.isActive());
}

TEST_F(StyleSheetEditorTest, ThePathChoosesTheSheetSetter)
{
    const std::string skins = Util::addOnsDirectory() + "UI Skins/";
    struct Case {
        // The end of the sheet's path, as sheetIndex takes it.
        const char* sheet;
        const char* setter;
        std::string text;
    };
    // The two skins differ on purpose in the text expected: Neon has its "+Resources" replaced by
    // the skins folder, while ColorBurst reaches the setter with it untouched. main.qss is shown
    // at the start, so as the first row it would be no change of index and the picker would signal
    // nothing.
    const Case cases[] = {
        {"Platform/Linux.qss", "platform", "QMenu {}\n"},
        {"Colors/Dark.qss", "color", "#define BG #111111\n"},
        {"Neon.qss", "color", "a { image: url(" + skins + "Resources/n.png); }\n"},
        {"ColorBurst.qss", "color", "b { image: url(+Resources/c.png); }\n"},
        {"main.qss", "main", "QWidget {}\n"},
    };
    for (const Case& c : cases) {
        sheets.applied.clear();
        picker()->setCurrentIndex(sheetIndex(c.sheet));
        // Loading a sheet starts the apply timer, as the next step relies on, but it does not
        // count as an edit to save.
        EXPECT_FALSE(saveButton()->isEnabled()) << c.sheet;
        runOutTimer();
        ASSERT_EQ(sheets.applied.size(), 1u) << c.sheet;
        EXPECT_EQ(sheets.applied[0].first, c.setter) << c.sheet;
        EXPECT_EQ(sheets.applied[0].second, c.text) << c.sheet;
    }
    sheets.applied.clear();
    picker()->setCurrentIndex(sheetIndex("notes.txt"));
    runOutTimer();
    EXPECT_TRUE(sheets.applied.empty()) << "a path no rule knows is not applied";
}

TEST_F(StyleSheetEditorTest, CancellingASheetChangeKeepsTheEdits)
{
    editor->editor()->setPlainText("edited");
    // Has to exist before the index changes, because the question is modal and setCurrentIndex
    // does not return until it is answered.
    testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
    picker()->setCurrentIndex(sheetIndex("Colors/Dark.qss"));
    // The picker has already moved when the question comes up, so Cancel must move it back to 0.
    // That second change must neither load the sheet again nor ask again: the text stays and just
    // one question is counted.
    EXPECT_EQ(picker()->currentIndex(), 0);
    EXPECT_EQ(editor->mCurrentSheet, 0);
    EXPECT_EQ(editor->editor()->toPlainText(), "edited");
    EXPECT_TRUE(saveButton()->isEnabled());
    ASSERT_EQ(cancel.texts().size(), 1);
    EXPECT_TRUE(cancel.texts()[0].contains("Save the stylesheet Resources/stylesheets/main.qss?"));

    editor->editor()->verticalScrollBar()->setValue(1);
    EXPECT_TRUE(saveButton()->isEnabled()) << "scrolling changes nothing";
}

TEST_F(StyleSheetEditorTest, SavingWritesTheTextAndAFailureKeepsTheEdits)
{
    // The two escaped bytes are one accented letter in UTF-8. The file is compared byte for byte,
    // so a conversion to the local character set would fail here.
    editor->editor()->setPlainText("QWidget { color: \xc3\xa9; }\n");
    saveButton()->click();
    // This relative path works because SetUp made the test's program folder the working folder.
    QFile saved("Resources/stylesheets/main.qss");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("QWidget { color: \xc3\xa9; }\n"));
    EXPECT_FALSE(saveButton()->isEnabled());

    // The sheet's folder is gone: the save fails.
    QDir("Resources/stylesheets").removeRecursively();
    editor->editor()->setPlainText("more");
    testsupport::ModalAnswerer ok;
    saveButton()->click();
    ASSERT_EQ(ok.texts().size(), 1);
    EXPECT_TRUE(ok.texts()[0].contains("There was a problem saving the style sheet."));
    // The flag must outlive the failure, or the edits could be dropped later without a question.
    EXPECT_TRUE(editor->mNeedsSave);
    EXPECT_TRUE(saveButton()->isEnabled());
}

TEST_F(StyleSheetEditorTest, FindWrapsToTheFirstMatchAndAMissLeavesTheSelection)
{
    editor->editor()->setPlainText("ab xx AB xx ab");
    editor->editor()->moveCursor(QTextCursor::Start);
    // Setting the text searches at once and selects the match at 0. The first find() below
    // therefore goes on to the second match at 6, the next to 12, and the one after that back to
    // 0.
    findBox()->setText("ab");
    EXPECT_EQ(editor->editor()->textCursor().selectionStart(), 0) << "typing searches";
    editor->find();
    EXPECT_EQ(editor->editor()->textCursor().selectionStart(), 6) << "case does not matter";
    editor->find();
    EXPECT_EQ(editor->editor()->textCursor().selectionStart(), 12);
    editor->find();
    EXPECT_EQ(editor->editor()->textCursor().selectionStart(), 0) << "wraps";
    findBox()->setText("zz");
    EXPECT_EQ(editor->editor()->textCursor().selectionStart(), 0);
    // The selected text is checked as well as its start, since a cleared selection could also
    // leave the cursor at 0.
    EXPECT_EQ(editor->editor()->textCursor().selectedText(), "ab");
}

TEST_F(StyleSheetEditorTest, EscapeDoesNotCloseItAndClosingWithEditsAsks)
{
    // Without this, isVisible would be false whatever reject did.
    editor->show();
    // QDialog turns the Escape key into a call of reject, so calling it directly stands for the
    // key.
    editor->reject();
    EXPECT_TRUE(editor->isVisible());
    editor->editor()->setPlainText("edited");
    testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
    // close() returns false when the window refuses the close event, which is what Cancel must
    // lead to.
    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(cancel.texts().size(), 1);
}
