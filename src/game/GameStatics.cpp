/*
 * Hands the whole reset to ck::RunReset and keeps no list itself.
 */
#include "game/GameStatics.h"

#include "engine/core/RunReset.h"

void ResetGameStatics() { ck::RunReset::ResetAll(); }
