#pragma once
// The one look of the title and every front-end screen: the torch-lit corridor behind them, the
// ember and bone colours, headings with a soft shadow, and the widgets in the screens' style
// (dark rounded plates with an ember edge that brighten under the pointer and the keys' focus).
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "engine/ui/UI.h"

namespace ck {
class Scene;
}

namespace look {

inline const ck::Color kEmber{1.0f, 0.62f, 0.25f, 1.0f};
inline const ck::Color kBone{0.93f, 0.88f, 0.78f, 1.0f};
inline const ck::Color kDim{0.7f, 0.64f, 0.56f, 1.0f};
inline const ck::Color kGold{1.0f, 0.84f, 0.35f, 1.0f};
inline const ck::Color kWarn{1.0f, 0.42f, 0.32f, 1.0f};
inline const ck::Color kPlate{0.15f, 0.1f, 0.08f, 0.94f};
inline const ck::Color kPanelFill{0.05f, 0.035f, 0.04f, 0.84f};
inline const ck::Color kEdge{1.0f, 0.58f, 0.22f, 0.55f};
inline const ck::Color kParchment{0.93f, 0.88f, 0.78f, 1.0f};

// The title's corridor seen from its mouth, its far door lit in torchTint.
void Backdrop(ck::Scene& scene, ck::Color torchTint);

// The screen's canvas ("Canvas" unless named): keys and the gamepad move over its controls.
ck::ui::Canvas* ScreenCanvas(const std::string& name = "Canvas");

// A line of large words centred at y from the top, with a shadow so it reads over the torches.
ck::ui::Text* Heading(ck::GameObject* parent, const std::string& name, const std::string& text, float y, float size,
                      ck::Color colour);
// "Press space", breathing in and out.
ck::ui::Text* PressSpace(ck::GameObject* parent);
// Plain words in the screens' colour.
ck::ui::Text* Words(ck::GameObject* parent, const std::string& name, const std::string& text,
                    const ck::ui::Layout& layout, float size = 24.0f, ck::Color colour = kBone,
                    ck::ui::TextAnchor align = ck::ui::TextAnchor::MiddleCenter);
// A dark plate with an ember edge behind a group of widgets.
ck::GameObject* Plate(ck::GameObject* parent, const std::string& name, const ck::ui::Layout& layout);
// The box of a question asked over a screen: a plate that hides what lies under it.
ck::GameObject* DialogBox(ck::GameObject* parent, const std::string& name, const ck::ui::Layout& layout);
// A button in the screens' style.
ck::ui::Button* Button(ck::GameObject* parent, const std::string& name, const std::string& label,
                       const ck::ui::Layout& layout, float fontSize = 28.0f);
// A check box with its label, a slider, a name field, all in the screens' style.
ck::ui::Toggle* Check(ck::GameObject* parent, const std::string& name, const std::string& label,
                      const ck::ui::Layout& layout, bool on = false);
ck::ui::Slider* Slider(ck::GameObject* parent, const std::string& name, const ck::ui::Layout& layout, float min,
                       float max, float value, bool wholeNumbers);
ck::ui::InputField* Field(ck::GameObject* parent, const std::string& name, const ck::ui::Layout& layout,
                          const std::string& placeholder);
// Styles a button made elsewhere (rounded plate, ember edge, bone label).
void StyleButton(ck::ui::Button& b, float fontSize = 28.0f);

}  // namespace look
