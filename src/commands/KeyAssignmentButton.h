#pragma once
// The button of the keyboard tab that captures a key combination for one action
// while it has the focus: Delete clears the binding, Escape leaves it, and keys
// that cannot be bound are ignored. Losing the focus hides it.
#include <QPushButton>

class PrefsWidget;

class KeyAssignmentButton : public QPushButton {
    Q_OBJECT
public:
    explicit KeyAssignmentButton(QWidget* parent = nullptr);

    // The prompt, with the action's default combination.
    void updateText();

    int mAction = 0; // Akt::Action being assigned
    PrefsWidget* mPrefsWidget = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
