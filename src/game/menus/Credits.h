#pragma once
namespace ck {
class Scene;
}
// The "Credits" scene.
void BuildCreditsScene(ck::Scene& scene);
