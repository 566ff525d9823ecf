#pragma once
// The small floating window of start-up tips: one tip at a time with its title, text
// and cycling pictures, stepping forwards and backwards, and remembering in the
// preferences which tip comes next. Nothing creates it at start-up, so no tips show.
#include "panels/StartupTip.h"

#include <QDockWidget>
#include <QPoint>

#include <memory>

class Ui_ProTipDialog;

class ProTipsWindow : public QDockWidget {
    Q_OBJECT
public:
    explicit ProTipsWindow(QWidget* parent);
    ~ProTipsWindow() override;

    void readTips();
    // Each tick while the window is shown.
    void update(float dt);
    int currentTip() const { return mCurrentTip; }
    const std::vector<StartupTip>& tips() const { return mTips; }
    // What the window shows now.
    QString shownNumber() const;
    QString shownTitle() const;

public slots:
    void nextTip();
    void prevTip();
    void checkBox(int state);
    void buttonHit() {}

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void tipWasChanged();
    void setCurrentImage(const std::string& name);

    int mCurrentTip = 0;
    float mImageTime = 0.0f;
    std::string mCurrentImage;
    std::vector<StartupTip> mTips;
    std::unique_ptr<Ui_ProTipDialog> mUi;
    int mFirstTipForVersion = -1;
    // The centre the pictures keep, from the first one placed.
    QPoint mImageCentre;
    bool mImageCentreKnown = false;
};
