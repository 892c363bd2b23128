#pragma once
// The demonstration scene shown until the game's own scenes exist: a lit, fogged room of
// procedural pieces (floor, walls, a pillar, a flickering candle, a cube fading in, floating
// stars), a camera turned with the mouse or the arrow keys, and a sound on a click.
// BuildDemoMaze fills a side x side grid of floor and wall cells (the benchmark's level-sized load).
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"

namespace ck {

// A box of the given size centred on the origin, faces wound for a left-handed world, with uvs
// per face scaled by uvScale and the given colour on every vertex.
std::shared_ptr<Mesh> MakeBox(const Vector3& size, const Color& color = Color::White(), float uvScale = 1.0f);
// A procedural stone texture (value noise over a grid of blocks).
std::shared_ptr<Texture> MakeStoneTexture(int size, uint32_t seed);
// A short percussive click and a soft looping drone, synthesised.
std::shared_ptr<AudioClip> MakeClickClip();
std::shared_ptr<AudioClip> MakeDroneClip();

void BuildDemoRoom(Scene& scene);
// Floors and walls of a maze of side x side cells (5 scene units each), all static, with a
// candle light every few cells and the camera over the first cell looking down the maze.
void BuildDemoMaze(Scene& scene, int side);

// "Demo" (the room) and "InputEcho" (prints the keys and clicks the engine receives, one line
// each, to standard output: used by the end-to-end input tests).
void RegisterDemoScenes();

}  // namespace ck
