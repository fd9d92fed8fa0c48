// The values the scene starts with.
#pragma once

#include "scene/SceneState.h"

// The scene's start values, in any scene state: what SetupScene begins with.
// Only host fields change; nothing reaches OpenGL.
void SetStartValues(SceneState& s);
