// Fuzz target of the document reader: every input is written to a file and opened
// as a document, on a 16 x 16 grid in a temporary home, every question answered
// with OK so that the reader goes as far as it can.
#include "document/Favels.h"
#include "foundation/LoadBudget.h"
#include "foundation/ModalHook.h"
#include "foundation/Settings.h"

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

// A load's budget within libFuzzer's memory limit (4 GiB in scripts/test.sh), so
// that an input refused on a small machine is refused here too.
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

std::string gDocumentPath;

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
    FavelApp::FAVEL_WIDTH = 16;
    FavelApp::FAVEL_HEIGHT = 16;
    FavelApp& app = FavelApp::instance();
    app.updateInterfaceForCurrentVersion();
    app.newFile();
    gDocumentPath = folder.toStdString() + "/input.fvd";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(QString::fromStdString(gDocumentPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    FavelApp& app = FavelApp::instance();
    if (app.read(gDocumentPath, false) && !app.verifyCels())
        std::abort();
    // Every input ends on the same new document, so that it frees what it allocated:
    // an input that leaves more blocks than it found is run again to look for a leak.
    app.newFile();
    app.freeDeletedCels();
    return 0;
}
