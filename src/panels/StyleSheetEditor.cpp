/*
 * Edits style sheet files and applies the text to the running interface shortly after typing
 * stops. An edit marks the sheet unsaved and restarts a single-shot timer; when that fires, the
 * file's path decides which setter of the StyleSheetTarget gets the text. Choosing another sheet
 * and closing the dialog both go through ask2Save, and cancelling there keeps the current sheet.
 * The picker's rows and mSheets have the same order, so one index serves both. Several slots serve
 * more than one widget and tell them apart by sender().
 */
#include "panels/StyleSheetEditor.h"

#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "ui_StyleSheetEditor.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {
const char* const kSheetsFolder = "Resources/stylesheets/";
constexpr int kApplyDelayMs = 500;
} // namespace

StyleSheetEditor::StyleSheetEditor(StyleSheetTarget& target, QWidget* parent)
    : ZwSlottedDialog(parent)
    , ui(new Ui::StyleSheetEditor)
    , mTarget(target)
{
    ui->setupUi(this);
    // Lets the line number strip reach the editor, which does the painting for it.
    ui->mLineArea->mDialog = this;
    listSheets();
    mApplyTimer.setSingleShot(true);
    connect(&mApplyTimer, &QTimer::timeout, this, qOverload<>(&StyleSheetEditor::textChanged));

    ui->mPicker->clear();
    for (const std::string& path : mSheets)
        ui->mPicker->addItem(QString::fromStdString(path));
    ui->mPicker->setCurrentIndex(0);
    mCurrentSheet = 0;
    // The picker and the editor are filled before they are hooked up, so that this does not count
    // as the user's choice or edit.
    loadSheet(0);

    hookup(ui->mPicker);
    hookup(ui->mEditor);
    connect(ui->mFindTextBox, &QLineEdit::textChanged, this, qOverload<const QString&>(&StyleSheetEditor::textChanged));
    connect(ui->mFindTextBox, &QLineEdit::returnPressed, this, &StyleSheetEditor::buttonHit);
    for (QObject* button : {ui->mSaveButton, ui->mReloadButton, ui->mFindButton_2, ui->mFindButton})
        hookup(button);
    // The scroll bar's changes arrive in valueChanged, which repaints the line numbers to keep
    // them level with the text.
    hookup(ui->mEditor->verticalScrollBar());

    setNeedsSave(false);
    move(10, y());
}

StyleSheetEditor::~StyleSheetEditor() = default;

LineNumberTextEdit* StyleSheetEditor::editor() const { return ui->mEditor; }

void StyleSheetEditor::listSheets()
{
    for (const std::string& name : Util::listDir(kSheetsFolder, true))
        mSheets.push_back(kSheetsFolder + name);
    const std::string skins = Util::addOnsDirectory() + "UI Skins/";
    for (const std::string& name : Util::listDir(skins, false))
        if (name != "Resources")
            mSheets.push_back(skins + name);
}

// An index outside the list gives an empty path, which save reports as a problem and
// applyEditedText logs.
std::string StyleSheetEditor::getFileName() const
{
    return mCurrentSheet >= 0 && mCurrentSheet < int(mSheets.size()) ? mSheets[size_t(mCurrentSheet)] : std::string();
}

// Replacing the text makes a hooked-up editor report a change, so callers clear the unsaved mark
// after this call, not before.
void StyleSheetEditor::loadSheet(int index)
{
    bool ok = false;
    const std::string path = index >= 0 && index < int(mSheets.size()) ? mSheets[size_t(index)] : std::string();
    const std::string text = path.empty() ? std::string() : readTextFile(path, ok);
    ui->mEditor->setPlainText(QString::fromUtf8(text.data(), int(text.size())));
}

void StyleSheetEditor::setNeedsSave(bool needsSave)
{
    mNeedsSave = needsSave;
    ui->mSaveButton->setEnabled(needsSave);
}

void StyleSheetEditor::textChanged()
{
    // The timer's timeout and the editor's edits share this slot; only an edit marks the sheet and
    // starts the timer.
    if (sender() == &mApplyTimer) {
        applyEditedText();
        return;
    }
    setNeedsSave(true);
    // Starting a running timer restarts it, so a burst of typing is applied once, half a second
    // after its last change.
    mApplyTimer.start(kApplyDelayMs);
}

void StyleSheetEditor::applyEditedText()
{
    const std::string path = getFileName();
    const std::string text = ui->mEditor->toPlainText().toStdString();
    // The first match wins, in any letter case, so the order of the tests matters. A path ending
    // in "UI Skins/dark.qss" with neither "platform" nor "color" in it gets to the third test and
    // is preprocessed before it is set as the colour sheet.
    if (Util::CIFind(path, "platform") >= 0)
        mTarget.setPlatformStylesheet(text);
    else if (Util::CIFind(path, "color") >= 0)
        mTarget.setColorStylesheet(text);
    else if (Util::CIFind(path, "UI Skins") >= 0)
        mTarget.setColorStylesheet(preprocessQSS(text));
    else if (Util::CIFind(path, "main.qss") >= 0)
        mTarget.setMainStylesheet(text);
    else
        Loggin::instance()(LOG_WARN, "StylesheetEditor isn't sure what to do with text from %s\n", path.c_str());
}

void StyleSheetEditor::valueChanged(const int& value)
{
    if (sender() == ui->mPicker)
        changeSheet(value);
    else
        ui->mLineArea->update();
}

void StyleSheetEditor::changeSheet(int index)
{
    // Putting the picker back below changes its value again and leads back here; the busy mark
    // stops that call, and also any change that arrives while the question is open.
    if (mBusy || index == mCurrentSheet)
        return;
    mBusy = true;
    // Asked while mCurrentSheet is still the old index, because save writes the editor's text to
    // the file of that index. Moving from sheet 2 to 5 thus saves to sheet 2, and cancelling sets
    // the picker back to 2.
    if (ask2Save()) {
        mCurrentSheet = index;
        loadSheet(index);
        setNeedsSave(false);
    } else {
        ui->mPicker->setCurrentIndex(mCurrentSheet);
    }
    mBusy = false;
}

bool StyleSheetEditor::ask2Save()
{
    ScopedBlock block("ask2Save");
    if (!mNeedsSave)
        return true;
    const QString question = QString::fromStdString(Util::stringWithFormat("Save the stylesheet %s?", getFileName().c_str()));
    switch (QMessageBox::question(this, "QMessageBox::question()", question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes: save(); return true;
    case QMessageBox::No:
        // Puts the file's text back in place of the discarded edits; the mark is cleared
        // afterwards because the reload itself counts as a change.
        loadSheet(mCurrentSheet);
        setNeedsSave(false);
        return true;
    default: return false;
    }
}

void StyleSheetEditor::save()
{
    const std::string path = getFileName();
    Loggin::instance()(LOG_ECHO, "Saving stylesheet as %s\n", path.c_str());
    QSaveFile file(QString::fromStdString(path));
    const QByteArray bytes = ui->mEditor->toPlainText().toUtf8();
    // The conditions run from left to right, so nothing is written without a path and an open
    // file. QSaveFile replaces the old sheet only in commit, so a failure before that leaves it as
    // it was, and the sheet stays marked unsaved.
    if (path.empty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Util::showAlert("There was a problem saving the style sheet.");
        return;
    }
    setNeedsSave(false);
}

void StyleSheetEditor::buttonHit()
{
    QObject* from = sender();
    if (from == ui->mSaveButton) {
        save();
    } else if (from == ui->mReloadButton) {
        const std::string question = Util::stringWithFormat(
            "Are you sure you want to discard changes to this stylesheet? (%s)", getFileName().c_str());
        if (Util::showAlert(Util::escapeForAlert(question), true)) {
            loadSheet(mCurrentSheet);
            setNeedsSave(false);
        }
    } else if (from == ui->mFindButton_2) {
        ui->mFindTextBox->setFocus();
        ui->mFindTextBox->selectAll();
    } else if (from == ui->mFindButton || from == ui->mFindTextBox) {
        // The text box is a sender here because pressing Return in it is connected to this slot.
        find();
    }
}

void StyleSheetEditor::textChanged(const QString&) { find(); }

void StyleSheetEditor::find()
{
    const QString text = ui->mFindTextBox->text();
    if (text.isEmpty())
        return;
    QTextDocument* document = ui->mEditor->document();
    // A match becomes the editor's selection, and the next search starts behind it, so repeated
    // searches step through the matches. When none is left below, the search starts once more from
    // the top.
    QTextCursor found = document->find(text, ui->mEditor->textCursor());
    if (found.isNull())
        found = document->find(text, QTextCursor(document));
    if (!found.isNull())
        ui->mEditor->setTextCursor(found);
}

void StyleSheetEditor::closeEvent(QCloseEvent* event)
{
    if (!ask2Save())
        event->ignore();
}

void LineNumberWidget::paintEvent(QPaintEvent* event)
{
    // The work is done in the editor's class because the block geometry functions it needs are
    // protected members of QPlainTextEdit.
    if (mDialog)
        mDialog->editor()->paintLineNumbers(this, event);
}

void LineNumberTextEdit::paintLineNumbers(LineNumberWidget* area, QPaintEvent* event)
{
    QPainter painter(area);
    painter.fillRect(event->rect(), Qt::lightGray);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    // contentOffset turns the block's document position into one in the visible area, so the
    // numbers follow the scrolling.
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    painter.setPen(Qt::black);
    // Walks down from the first visible block and stops below the area to repaint. Blocks above
    // that area or hidden ones are not drawn but still counted. A wrapped line is a single block,
    // so it gets one number, at its first row.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, area->width(), fontMetrics().height(), Qt::AlignRight, QString::number(number));
        block = block.next();
        // Blocks lie directly below one another: with heights of 16 the tops are 0, 16 and 32.
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}
