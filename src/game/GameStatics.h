#pragma once
// Run-wide state lives in statics (the game mode, the world state, the settings, the music
// source, the host's game). ResetGameStatics puts every one of them back to its value at
// process start and also resets the engine (scenes, behaviours, clocks), the store (a fresh
// in-memory one) and the mixer (a fresh null mixer), so each test starts from a clean process.
void ResetGameStatics();
