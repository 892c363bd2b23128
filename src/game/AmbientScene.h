#pragma once
// The play scene's own ambient pieces: the arrow before the wizard that points to the door his
// key opens, the lava's slow flow, and the storm that flashes and thunders over storm levels.
namespace ck {
class GameObject;
}

// The key's direction arrow, carried before the wizard's eyes (drawn with his hands, so no wall
// cuts it) and shown by NavDir while the door is 45 units or more away.
ck::GameObject* AddKeyArrow(ck::GameObject& wizard);
// Gives the lava plane a glowing texture that flows.
void MakeLavaFlow(ck::GameObject& lava);
// The storm over the wizard: lightning flashes high around him now and then, and he hears the
// thunder. Hidden; the level start shows it under the storm sky.
ck::GameObject* BuildStorm();
