#pragma once
// A tool button that takes drops; its Qt property "function" names its role.
#include <QToolButton>

// STAND-IN: for the layers panel's drop button; only the "accept" role is built
// (every drag is taken and a drop announced as a deletion) and, of the trash role,
// the removal of dragged palette swatches; the "duplicate" and "folder" roles and
// the trash's dragged layers are refused.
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
    // The trash takes a drag that names palette swatches and nothing else.
    bool isTrash() const;
};
