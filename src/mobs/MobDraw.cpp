/*
 * Hands position, model and active flag to GameScreen's distance handling.
 */
#include "mobs/MobCommon.h"
#include "world/GameScreen.h"

void MobCommon::Draw() { GameScreen::OverDistance(mapPosition, _model.get(), ActiveItem); }
