// Fuzz target of the speed-paint recordings: every input is read as a recording file
// and replayed onto a small document on a 16 x 16 grid in a temporary home, on a
// profiler clock that the target steps, every question answered with OK.
#include "document/Favels.h"
#include "foundation/LoadBudget.h"
#include "foundation/ModalHook.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "scripting/SpeedPaintLogger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr uint64_t kFuzzLoadBudget = uint64_t(1) << 30;

class AnswerOk : public Util::ModalHook {
public:
    void answerDialog(QDialog& dialog) override
    {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (box && !ok)
            ok = box->button(QMessageBox::Yes);
        if (ok)
            ok->click();
        else
            dialog.reject();
    }
    bool answersUnshown() const override { return true; }
    QStringList answerFileDialog(const Util::FileDialogRequest&) override { return {}; }
};

// Moves only when the target steps it: a replay's tick never runs out of time.
class SteppedClock : public quickprof::Clock {
public:
    uint64_t microseconds() const override { return mNow; }
    void advance(double seconds) { mNow += uint64_t(seconds * 1e6); }

private:
    uint64_t mNow = uint64_t(1000) * 1000000;
};

SteppedClock gClock;
std::string gRecordingPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QTemporaryDir home;
    const QByteArray folder = home.path().toLocal8Bit();
    setenv("HOME", folder.constData(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(*argc, *argv);
    static AnswerOk answer;
    Util::setModalHook(&answer);
    const std::string defaults = folder.toStdString() + "/defaults.txt";
    QFile(QString::fromStdString(defaults)).open(QIODevice::WriteOnly);
    Settings::load(defaults);
    LoadBudget::overrideLimit(kFuzzLoadBudget);
    quickprof::setClock(&gClock);
    FavelApp& app = FavelApp::instance();
    app.earlyInit();
    FavelApp::FAVEL_WIDTH = 16;
    FavelApp::FAVEL_HEIGHT = 16;
    app.init();
    app.updateInterfaceForCurrentVersion();
    app.newFile();
    gRecordingPath = folder.toStdString() + "/input.fvr";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(QString::fromStdString(gRecordingPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    FavelApp& app = FavelApp::instance();
    SpeedPaintLogger& logger = app.mSpeedPaintLogger;
    if (logger.readFile(gRecordingPath)) {
        // A first tick replays what is due within a second, a second one all the rest:
        // a record's time is at most 2^31 ms, less than a month.
        logger.update(0.0f);
        gClock.advance(1.0);
        logger.update(1.0f);
        gClock.advance(40.0 * 24 * 3600);
        logger.update(1.0f);
        if (!logger.replay().empty() || !app.verifyCels())
            std::abort();
    }
    app.newFile();
    app.freeDeletedCels();
    return 0;
}
