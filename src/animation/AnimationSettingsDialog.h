#pragma once
// The animation settings: the authored frame rate, the frame tweening, the export
// frame rate that follows from both (one of the two rates held while the tweening
// changes) and the property looping. Each change reaches the document at once; OK
// keeps them as one undo step, Cancel puts back the settings taken at the opening.
#include "document/DocData.h"
#include "panels/ZwSlottedDialog.h"

#include <QPixmap>

#include <memory>

class UndoLinker;
class Ui_AnimationSettings;

class AnimationSettingsDialog : public ZwSlottedDialog {
    Q_OBJECT
public:
    // The tweening box's ceiling: the document keeps the tweening in a signed byte.
    static constexpr int kMaxTweenBox = 128;

    explicit AnimationSettingsDialog(QWidget* parent = nullptr);
    ~AnimationSettingsDialog() override;

    Ui_AnimationSettings& form() const { return *mUI; }

public slots:
    void accept() override;
    void reject() override;
    void valueChanged(const int& value) override;
    void valueChanged(const double& value) override;
    void buttonHit() override;

private:
    void updateHolds();
    void updateHelpText();

    QPixmap mLoopRewindPixmap;
    QPixmap mLoopApproachPixmap;
    std::unique_ptr<Ui_AnimationSettings> mUI;
    std::unique_ptr<UndoLinker> mUndoGroup;
    bool mUpdating = false;
    // The newest undo record's serial at the opening (0 for none) and the settings
    // then, which Cancel restores.
    uint64_t mOpeningSerial = 0;
    float mOpeningFPS = 0.0f;
    int mOpeningTweening = 0;
    int mOpeningLooping = 0;
};
