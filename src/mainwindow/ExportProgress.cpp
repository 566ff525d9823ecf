#include "mainwindow/ExportProgress.h"

#include "foundation/Loggin.h"
#include "foundation/Profiler.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

QWidget& ExportProgress::panel()
{
    if (!mPanel) {
        mPanel = new QWidget(&mWindow);
        mPanel->setObjectName("mExportProgressPanel");
        auto* layout = new QHBoxLayout(mPanel);
        mBar = new QProgressBar(mPanel);
        mBar->setRange(0, 100);
        mLabel = new QLabel(mPanel);
        auto* cancelButton = new QPushButton(QObject::tr("Cancel"), mPanel);
        QObject::connect(cancelButton, &QPushButton::clicked, mPanel, [this] { cancel(); });
        layout->addWidget(mBar);
        layout->addWidget(mLabel);
        layout->addWidget(cancelButton);
        mPanel->hide();
    }
    return *mPanel;
}

void ExportProgress::update(float fraction, const std::string& text)
{
    ScopedBlock block("updateProgressBar");
    if (!mPanel || mPanel->isHidden())
        return;
    mBar->setValue(int(std::clamp(fraction, 0.0f, 1.0f) * 100.0f));
    mLabel->setText(QString::fromStdString(text));
    mPanel->repaint();
    mWindow.repaint();
}

int ExportProgress::percentShown() const { return mBar ? mBar->value() : -1; }

void ExportProgress::cancel()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Clicked cancel export!\n");
    if (mPanel)
        mPanel->hide();
    log(LOG_ECHO, "Export canceled!\n");
    running = false;
    cancelled = true;
}

bool ExportProgress::finishNow(const std::function<void()>& step)
{
    running = true;
    panel().show();
    cancelled = false;
    const QScopedValueRollback<bool> waiting(mFinishing, true);
    while (running) {
        QApplication::processEvents();
        if (cancelled) {
            Loggin::instance()(LOG_ECHO, "Exporting canceled while finishingExportNow\n");
            return false;
        }
        step();
    }
    return true;
}
