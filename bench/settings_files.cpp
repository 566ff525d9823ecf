// Reading the settings files of a start-up: the key file, the window layout and the
// defaults. Hostile ones (each XML file 80,000 attributes in one element, 0.87 MB; the
// defaults a byte-order mark and one line of 100 MB) are read beside the files as the
// program writes and ships them. Target: ratio within 2. The files lie in a temporary
// folder, so the run touches no user folder.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "QuietStdout.h"
#include "commands/Akt.h"
#include "foundation/Settings.h"
#include "mainwindow/WindowLayout.h"

#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <QFile>

#include <fstream>
#include <string>

namespace {

struct SettingsFiles {
    std::string keys, layout, defaults;
};

// True when each file was read, false when each was refused; anything else is a mix.
enum class Read { All, None, Mixed };

Read readSettings(const SettingsFiles& files)
{
    const bool keys = Akt::loadShortcuts(files.keys);
    const bool layout = WindowLayout::readLayoutFile(files.layout) != nullptr;
    Settings defaults;
    const bool settings = defaults.loadFile(files.defaults);
    return keys && layout && settings ? Read::All : !keys && !layout && !settings ? Read::None : Read::Mixed;
}

std::string inHome(const char* name) { return bench::tempHomeFolder() + "/" + name; }

void writeXmlWithManyAttributes(const std::string& path, const char* root)
{
    std::ofstream out(path, std::ios::binary);
    out << "<" << root;
    for (int i = 0; i < 80000; ++i)
        out << " a" << i << "=\"1\"";
    out << "/>\n";
}

SettingsFiles hostileFiles()
{
    const SettingsFiles files = {inHome("hostile-keys.xml"), inHome("hostile-uistate.xml"),
                                 inHome("hostile-defaults.txt")};
    writeXmlWithManyAttributes(files.keys, "CustomKeys");
    writeXmlWithManyAttributes(files.layout, "FloaterContainer");
    std::ofstream defaults(files.defaults, std::ios::binary);
    defaults << "\xEF\xBB\xBF" << "canvasWidth = " << std::string(size_t(100) << 20, '9') << "\n";
    return files;
}

SettingsFiles ordinaryFiles()
{
    const SettingsFiles files = {inHome("keys.xml"), inHome("uistate.xml"), inHome("defaults.txt")};
    Akt::loadDefaultShortcuts();
    Akt::saveShortcuts(files.keys);
    QFile::copy(FAVELS_RESOURCES "/defaultUIState.xml", QString::fromStdString(files.layout));
    QFile::copy(FAVELS_RESOURCES "/defaults.txt", QString::fromStdString(files.defaults));
    return files;
}

void HostileSettingsFilesBesideOrdinaryOnes(benchmark::State& state)
{
    bench::QuietStdout quiet;
    const SettingsFiles hostile = hostileFiles(), ordinary = ordinaryFiles();
    if (readSettings(hostile) != Read::None || readSettings(ordinary) != Read::All) {
        state.SkipWithError("the hostile files were not all refused, or the ordinary ones not all read");
        return;
    }
    bench::timeBesideFloor(
        state, 1, [&] { benchmark::DoNotOptimize(readSettings(hostile)); },
        [&] { benchmark::DoNotOptimize(readSettings(ordinary)); });
}
BENCHMARK(HostileSettingsFilesBesideOrdinaryOnes)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
