/*
 * Holds one process-wide flag, false until the context's owner sets it.
 */
#include "GlContext.h"

namespace {

bool contextLive = false;

}  // namespace

void SetGlContextLive(bool live) { contextLive = live; }

bool IsGlContextLive() { return contextLive; }
