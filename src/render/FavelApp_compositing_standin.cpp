// STAND-IN: for compositing, clipping, post effects and glow; until they exist
// a composite shows the picture underneath, a clip keeps its source, effects
// and glow add nothing and glow is sampled at a quarter of the size.
#include "document/Favels.h"

void FavelApp::compositeBuffers(RenderData, TykFBO*, TykFBO* under, TykFBO* target) { copyFBO(under, target, 0, 0); }

void FavelApp::postProcessBuffer(RenderData, TykFBO*, TykFBO*) {}

void FavelApp::clipFBO(TykFBO* source, TykFBO*, TykFBO*, TykFBO* target, int attachment, int, float)
{
    copyFBO(source, target, attachment, attachment);
}

void FavelApp::compositeGlow(RenderData, TykFBO*, TykFBO*, bool, int) {}

int FavelApp::getGlowSampling(const RenderData&) const { return 4; }
