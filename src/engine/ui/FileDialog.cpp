/*
 * Records each request, then runs its callback before returning; a request without a callback
 * leaves the queued answers untouched.
 */
#include "engine/ui/FileDialog.h"

namespace ck {

std::string ScriptedFileDialog::NextAnswer() {
  if (answers_.empty()) return {};
  // Moved out first, since pop_front destroys the front string.
  std::string a = std::move(answers_.front());
  answers_.pop_front();
  return a;
}

void ScriptedFileDialog::ShowSave(const std::string& defaultName, const std::string& extension, Answer answer) {
  requests_.push_back({true, defaultName, extension});
  if (answer) answer(NextAnswer());
}

void ScriptedFileDialog::ShowOpen(const std::string& extension, Answer answer) {
  requests_.push_back({false, "", extension});
  if (answer) answer(NextAnswer());
}

}  // namespace ck
