// Runs a fuzz target once over the files and folders named on the command line,
// for builds without libFuzzer: the seeds stay tested with the other tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int runFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Can't read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int failures = 0, inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        const QStringList files = info.isDir() ? QDir(info.filePath()).entryList(QDir::Files) : QStringList{""};
        for (const QString& name : files) {
            failures += runFile(info.isDir() ? QDir(info.filePath()).filePath(name) : info.filePath());
            ++inputs;
        }
    }
    std::fprintf(stderr, "Ran %i inputs\n", inputs);
    return failures == 0 && inputs > 0 ? 0 : 1;
}
