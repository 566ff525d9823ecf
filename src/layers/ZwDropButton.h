#pragma once
// A tool button that takes drops; its Qt property "function" names its role.
#include <QToolButton>

// STAND-IN: for the layers panel's drop button; only the "accept" role is built
// (every drag is taken and a drop announced as a deletion); the "trash",
// "duplicate" and "folder" roles, which act on dragged layers, refuse drags.
class ZwDropButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;

    // Loads the role's normal and pressed icons; the "accept" role uses the trash's.
    void fixIconColors();

signals:
    void somethingWasDeleted();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts() const;
};
