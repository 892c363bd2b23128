#include "platform/ImGuiFileDialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdlib>

namespace ck {

namespace fs = std::filesystem;

ImGuiFileDialog::ImGuiFileDialog() {
  std::error_code ec;
  const char* home = std::getenv("HOME");
  folder_ = home && *home ? fs::path(home) : fs::current_path(ec);
}

void ImGuiFileDialog::ShowSave(const std::string& defaultName, const std::string& extension, Answer answer) {
  if (open_) Finish("");
  open_ = save_ = justOpened_ = true;
  extension_ = extension;
  name_ = WithExtension(defaultName);
  answer_ = std::move(answer);
  message_.clear();
  Refresh();
}

void ImGuiFileDialog::ShowOpen(const std::string& extension, Answer answer) {
  if (open_) Finish("");
  open_ = justOpened_ = true;
  save_ = false;
  extension_ = extension;
  name_.clear();
  answer_ = std::move(answer);
  message_.clear();
  Refresh();
}

void ImGuiFileDialog::Close() {
  if (open_) Finish("");
}

void ImGuiFileDialog::Finish(const std::string& path) {
  open_ = false;
  Answer a = std::move(answer_);
  answer_ = nullptr;
  if (a) a(path);
}

std::string ImGuiFileDialog::WithExtension(const std::string& name) const {
  if (extension_.empty() || name.empty()) return name;
  fs::path p(name);
  if (p.extension() == "." + extension_) return name;
  return name + "." + extension_;
}

void ImGuiFileDialog::Refresh() {
  items_.clear();
  selected_ = -1;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (n.empty() || n[0] == '.') continue;
    std::error_code e2;
    bool dir = it->is_directory(e2);
    if (!dir && !extension_.empty() && it->path().extension() != "." + extension_) continue;
    items_.push_back({n, dir});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.folder != b.folder) return a.folder;
    return a.name < b.name;
  });
}

void ImGuiFileDialog::SetFolder(const fs::path& folder) {
  folder_ = folder;
  if (open_) Refresh();
}

std::vector<std::string> ImGuiFileDialog::listing() const {
  std::vector<std::string> out;
  for (const Item& it : items_) out.push_back(it.folder ? it.name + "/" : it.name);
  return out;
}

bool ImGuiFileDialog::Choose(const std::string& name) {
  if (!open_ || name.empty()) return false;
  fs::path p = folder_ / (save_ ? WithExtension(name) : name);
  std::error_code ec;
  if (fs::path(name).has_parent_path()) {
    message_ = "Give a file name without folders.";
    return false;
  }
  if (!save_ && !fs::is_regular_file(p, ec)) {
    message_ = "There is no file \"" + p.filename().string() + "\" here.";
    return false;
  }
  if (save_ && fs::is_directory(p, ec)) {
    message_ = "\"" + p.filename().string() + "\" is a folder.";
    return false;
  }
  Finish(p.string());
  return true;
}

void ImGuiFileDialog::Draw() {
  if (!open_) return;
  const char* title = save_ ? "Save level###filedialog" : "Open level###filedialog";
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(560, 440), ImGuiCond_Appearing);
  bool focusName = false;
  if (justOpened_) {
    ImGui::OpenPopup(title);
    justOpened_ = false;
    focusName = true;
  }
  bool keep = true;
  if (!ImGui::BeginPopupModal(title, &keep)) {
    if (open_) Finish("");
    return;
  }
  ImGui::TextWrapped("%s", folder_.string().c_str());
  if (ImGui::Button("Up") && folder_.has_parent_path()) {
    folder_ = folder_.parent_path();
    Refresh();
  }
  ImGui::SameLine();
  if (ImGui::Button("Home")) {
    if (const char* home = std::getenv("HOME")) folder_ = home;
    Refresh();
  }
  std::string choose;
  ImGui::BeginChild("files", ImVec2(0, -ImGui::GetFrameHeightWithSpacing() * 2.4f), true);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const Item& it = items_[i];
    std::string label = it.folder ? "[" + it.name + "]" : it.name;
    if (ImGui::Selectable(label.c_str(), selected_ == i, ImGuiSelectableFlags_AllowDoubleClick)) {
      selected_ = i;
      if (it.folder) {
        if (ImGui::IsMouseDoubleClicked(0)) {
          folder_ /= it.name;
          Refresh();
          break;
        }
      } else {
        name_ = it.name;
        if (ImGui::IsMouseDoubleClicked(0)) choose = name_;
      }
    }
  }
  ImGui::EndChild();
  ImGui::SetNextItemWidth(-1);
  // The name field has the keys from the start, its text selected: typing replaces it.
  if (focusName) ImGui::SetKeyboardFocusHere();
  bool enter =
      ImGui::InputText("##name", &name_, ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
  if (!message_.empty()) ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "%s", message_.c_str());
  if (ImGui::Button(save_ ? "Save" : "Open", ImVec2(120, 0)) || enter) choose = name_;
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(120, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) keep = false;
  if (!choose.empty() && Choose(choose)) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  if (!keep) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    Finish("");
    return;
  }
  ImGui::EndPopup();
}

}  // namespace ck
