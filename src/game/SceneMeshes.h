#pragma once
// Small procedural meshes for the play scene's own objects (the wizard's hands and staff, the
// ground and lava around the maze).
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace scenemesh {

// A box of the given size centred on the origin.
std::shared_ptr<ck::Mesh> Box(const ck::Vector3& size);
// An upright cylinder of the given radius and height, its base at y = 0.
std::shared_ptr<ck::Mesh> Cylinder(float radius, float height, int segments = 10);
// A flat square of the given side in the x-z plane, facing up, with its texture repeated.
std::shared_ptr<ck::Mesh> Plane(float side, float uvRepeat = 1.0f);

// An object under parent drawing mesh in a material of the given colour.
ck::GameObject* Part(ck::GameObject* parent, const std::string& name, std::shared_ptr<ck::Mesh> mesh,
                     const ck::Color& colour, const ck::Vector3& localPosition,
                     const ck::Vector3& localEuler = ck::Vector3(0));

}  // namespace scenemesh
