#pragma once
// A JSON view of every widget of the screen canvases, for bug reports and tests: one object per
// widget (hidden ones too) in drawing order:
//   {"path": "Canvas/Panel/Button", "kind": "button", "text": "Play", "shown": true,
//    "usable": true, "value": null}
// "text" is a text's words, a button's label or a field's text (null for the rest); "value" is a
// slider's value, a toggle's state or a field's text (null for the rest). Kinds: button, toggle,
// slider, field, stick, screenbutton, text, image, panel, widget.
#include "engine/core/Json.h"

namespace ck::ui {

Json WidgetsJson();

}  // namespace ck::ui
