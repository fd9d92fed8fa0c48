/*
 * Holds the one definition behind the header's extern declaration of theScene.
 */
#include "scene/SceneState.h"

SceneState theScene;
