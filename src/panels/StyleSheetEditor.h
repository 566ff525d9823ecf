#pragma once
// The style-sheet services (reading a sheet, the skins' resource placeholder, the
// "#define" variables and the colours they name) and the dialog that edits the
// interface's sheets live: half a second after the last keystroke the edited text is
// applied through the main window's sheet setters; Save writes it back.
#include "foundation/QMath.h"
#include "panels/StyleSheetTarget.h"
#include "panels/ZwSlottedDialog.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class LineNumberWidget;
namespace Ui {
class StyleSheetEditor;
}

// The sheet's text with its line numbers painted beside it.
class LineNumberTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void paintLineNumbers(LineNumberWidget* area, QPaintEvent* event);
};

class LineNumberWidget : public QWidget {
public:
    using QWidget::QWidget;
    class StyleSheetEditor* mDialog = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class StyleSheetEditor : public ZwSlottedDialog {
    Q_OBJECT
public:
    explicit StyleSheetEditor(StyleSheetTarget& target, QWidget* parent = nullptr);
    ~StyleSheetEditor() override;

    // The file's text without carriage returns, every line ending in one newline;
    // ok false, empty text and a WARN line when it cannot be read.
    static std::string readTextFile(std::string path, bool& ok);
    // Points "+Resources" at the skins' own resource folder.
    static std::string preprocessQSS(std::string qss);
    // Drops the definition lines and substitutes each "$NAME"; refills the colour table.
    std::string preProcessVariables(std::string qss);
    // The colour the last processed sheet defined for the name (any case), or (-1, -1, -1, -1).
    QMath::Vec4 getStoredColor(std::string name);

    bool ask2Save();
    void save();
    void find();
    std::string getFileName() const;
    void setNeedsSave(bool needsSave);
    LineNumberTextEdit* editor() const;

    std::vector<std::string> mSheets;
    std::unique_ptr<Ui::StyleSheetEditor> ui;
    QTimer mApplyTimer;
    bool mNeedsSave = false;
    int mCurrentSheet = 0;
    bool mBusy = false;

    using ZwSlottedDialog::textChanged;
    using ZwSlottedDialog::valueChanged;

public slots:
    void valueChanged(const int& value) override;
    void buttonHit() override;
    void textChanged() override;
    void textChanged(const QString& text) override;
    // Escape does not close the editor.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listSheets();
    void loadSheet(int index);
    void applyEditedText();
    void changeSheet(int index);

    StyleSheetTarget& mTarget;
    std::map<std::string, QMath::Vec4> mColors;
};
