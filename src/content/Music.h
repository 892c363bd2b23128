#pragma once
// The game's music, composed in code: a slow, dark loop for the keep's halls (a low drone, a
// walking bass, a plucked harp arpeggio over i-VI-VII-V in D minor, and a distant drum),
// rendered once at start-up into the clip "Sounds/Music". The loop is seamless: every sound
// that rings past the end is wrapped into the beginning.
#include <memory>

#include "engine/audio/Audio.h"

// Renders the loop (about 21 seconds, mono, 22050 Hz).
std::shared_ptr<ck::AudioClip> ComposeDungeonMusic();

// Registers the loop as "Sounds/Music" unless that resource exists already.
void RegisterMusic();
