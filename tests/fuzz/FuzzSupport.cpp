/*
 * Prepares the process a fuzz target runs in, in layers: the temporary home comes first, then an
 * application object, then the program with its document. The environment has to be set before the
 * application is constructed, because Qt picks its platform plugin there. The home, the
 * applications and the dialog hook are function statics, so they outlast every input. Two small
 * helpers carry bytes to a file and out of a record.
 */
#include "FuzzSupport.h"

#include "document/Favels.h"
#include "foundation/BinaryData.h"
#include "foundation/LoadBudget.h"
#include "foundation/ModalHook.h"
#include "foundation/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace fuzzsupport {

namespace {

// A load's budget within libFuzzer's memory limit (4 GiB in scripts/test.sh), so
// that an input refused on a small machine is refused here too.
constexpr uint64_t kFuzzLoadBudget = uint64_t(1) << 30;

class AnswerOk : public Util::ModalHook {
public:
    // Prefers OK, then Yes. A message box with neither, or a dialog of another kind, is rejected,
    // so none is left waiting for a user.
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

} // namespace

std::string useTemporaryHome()
{
    static QTemporaryDir home;
    const QByteArray folder = home.path().toLocal8Bit();
    setenv("HOME", folder.constData(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return folder.toStdString();
}

std::string startCoreApplication(int* argc, char*** argv)
{
    const std::string folder = useTemporaryHome();
    // Qt keeps a reference to argc, so the caller's variable must live as long as the application.
    static QCoreApplication application(*argc, *argv);
    return folder;
}

std::string startApplication(int* argc, char*** argv)
{
    const std::string folder = useTemporaryHome();
    static QApplication application(*argc, *argv);
    static AnswerOk answer;
    Util::setModalHook(&answer);
    const std::string defaults = folder + "/defaults.txt";
    // Opening for writing creates the empty file, and the temporary QFile closes it before the
    // settings are loaded.
    QFile(QString::fromStdString(defaults)).open(QIODevice::WriteOnly);
    Settings::load(defaults);
    LoadBudget::overrideLimit(kFuzzLoadBudget);
    return folder;
}

std::string startProgram(int* argc, char*** argv)
{
    const std::string folder = startApplication(argc, argv);
    FavelApp& app = FavelApp::instance();
    app.earlyInit();
    FavelApp::FAVEL_WIDTH = 16;
    FavelApp::FAVEL_HEIGHT = 16;
    app.init();
    app.updateInterfaceForCurrentVersion();
    app.newFile();
    return folder;
}

std::string writeInput(const std::string& folder, const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = folder + "/" + name;
    QFile file(QString::fromStdString(path));
    // Truncate drops the tail of a longer earlier input under the same name. A short write aborts
    // too, so a target never reads half an input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

std::string bytesOf(const BinaryData& record)
{
    // A negative size counts as empty; cast straight to size_t, -1 would become a huge length.
    return std::string(reinterpret_cast<const char*>(record.data), size_t(std::max(record.size, 0)));
}

} // namespace fuzzsupport
