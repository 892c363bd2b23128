#pragma once
// Run-wide state lives in statics (the game mode, the world state, the settings, the music
// source, the host's game) and in the engine's singletons (scenes, behaviours, clocks, physics,
// input, widget state, resources). Each owner registers its reset next to its state
// (ck::RunReset, engine/core/RunReset.h); ResetGameStatics calls them all, so each test starts
// from a clean process: scenes torn down first, then every static back to its value at start,
// then a fresh in-memory store, a fresh null mixer and the platform's quality level.
void ResetGameStatics();
