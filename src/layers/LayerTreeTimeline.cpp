/*
 * Keeps the installed timeline as a bare pointer it does not own, so the timeline must be
 * uninstalled before it is destroyed.
 */
#include "layers/LayerTreeTimeline.h"

namespace {
LayerTreeTimeline* gInstalled = nullptr;
}

LayerTreeTimeline* LayerTreeTimeline::installed() { return gInstalled; }

void LayerTreeTimeline::install(LayerTreeTimeline* timeline) { gInstalled = timeline; }
