#pragma once
// A tool button that is also a drop target: selected layers, cels, frames, property
// rows and keys, or palette swatches dragged onto it are deleted, duplicated or
// grouped by its role. Its form names the role in the Qt property "function";
// fixIconColors reads it and loads the role's icons.
#include <QIcon>
#include <QToolButton>

#include <string>

class ZwDropButton : public QToolButton {
    Q_OBJECT
public:
    enum Role { Trash = 0, Folder = 1, Duplicate = 2, Accept = 3 };

    explicit ZwDropButton(QWidget* parent = nullptr);

    // The role from "function" ("duplicate", "folder", "accept"; any other keeps the
    // role), and the role's icons: the pressed one tinted with the highlight colour.
    // Accept buttons look like trash buttons.
    void fixIconColors();
    int role() const { return mRole; }

    // Whether the role handles the dragged locators (32 characters each); unless
    // testOnly, handles them as one undo step.
    bool handleLocatorData(const std::string& text, bool testOnly);

signals:
    // After a drop the button handled, and after every drop on an accept button.
    void somethingWasDeleted();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon mPressIcon;
    QIcon mNormalIcon;
    int mRole = Trash;
};
