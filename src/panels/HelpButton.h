#pragma once
// The small help button of a tab strip and of some forms: releasing the mouse on it,
// or after pressing it, opens the matching page of the online reference. The form
// sets its "HelpLink" property; it starts hidden.
#include <QToolButton>

class HelpButton : public QToolButton {
    Q_OBJECT
public:
    explicit HelpButton(QWidget* parent = nullptr);

    // The address the button opens now; empty when there is nothing to open.
    std::string helpAddress() const;
    bool mHeld = false;

public slots:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
