#pragma once
// An offscreen application run from the source tree (for the rows' pictures) with the
// tests' fake timeline installed, for the benchmarks of the layer tree and cel table.
#include "layers/FakeTimeline.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bench {

struct OffscreenTimeline {
    explicit OffscreenTimeline(const char* program)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::strncpy(name, program, sizeof name - 1);
        argv[0] = name;
        application = std::make_unique<QApplication>(argc, argv);
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        LayerTreeTimeline::install(&timeline);
    }
    ~OffscreenTimeline() { LayerTreeTimeline::install(nullptr); }
    int argc = 1;
    char name[32] = {};
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    FakeTimeline timeline;
};

} // namespace bench
