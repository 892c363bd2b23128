/*
 * Shows a modal panel for picking a file and hands the result to the callback given to ShowSave or
 * ShowOpen. Those two only set state; Draw opens the popup on its next call and turns clicks and
 * keys into a name for Choose. Choose either moves to another folder, leaves a message, or ends
 * the panel through Finish. Finish is the single way out: a full path for a choice, an empty
 * string for a cancel.
 */
#include "platform/ImGuiFileDialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace ck {

namespace fs = std::filesystem;

ImGuiFileDialog::ImGuiFileDialog() {
  std::error_code ec;
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the working directory; the error_code overload keeps a
  // failure there from throwing.
  folder_ = home && *home ? fs::path(home) : fs::current_path(ec);
}

void ImGuiFileDialog::ShowSave(const std::string& defaultName, const std::string& extension, Answer answer) {
  // A panel still open is answered with "" first, or its caller would never hear back once answer_
  // is overwritten.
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
  // The state is cleared and the callback moved out before the call, so the callback may itself
  // open another panel without this one wiping it afterwards.
  Answer a = std::move(answer_);
  answer_ = nullptr;
  if (a) a(path);
}

// The extension comes without its dot and is compared case by case: with "map", "cave" gives
// "cave.map", "cave.map" stays, and "cave.txt" gives "cave.txt.map".
std::string ImGuiFileDialog::WithExtension(const std::string& name) const {
  if (extension_.empty() || name.empty()) return name;
  fs::path p(name);
  if (p.extension() == "." + extension_) return name;
  return name + "." + extension_;
}

void ImGuiFileDialog::Refresh() {
  items_.clear();
  // The selection is an index into the old list, so it cannot outlive it.
  selected_ = -1;
  std::error_code ec;
  // An unreadable folder does not throw: the loop ends at the first error and keeps the entries
  // read so far.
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
  // While closed the folder is just stored; ShowSave and ShowOpen read it afresh.
  if (open_) Refresh();
}

std::vector<std::string> ImGuiFileDialog::listing() const {
  std::vector<std::string> out;
  for (const Item& it : items_) out.push_back(it.folder ? it.name + "/" : it.name);
  return out;
}

// Turns the name into a path in steps: expand "~/", anchor a relative name at folder_, open it if
// it means a folder, then check the parent folder and the file itself. Each refusal leaves the
// panel open.
bool ImGuiFileDialog::Choose(const std::string& name) {
  if (!open_ || name.empty()) return false;
  std::error_code ec;
  // A name may carry folders: a whole path, "~/" for the home folder, or a path from the folder
  // shown. A folder (a name ending in "/", or any folder in the open panel) is opened, not chosen.
  fs::path given(name);
  const char* home = std::getenv("HOME");
  if (name.rfind("~/", 0) == 0 && home && *home) given = fs::path(home) / name.substr(2);
  if (given.is_relative()) given = folder_ / given;
  if (name.back() == '/' || (!save_ && fs::is_directory(given, ec))) {
    if (!fs::is_directory(given, ec)) {
      message_ = "There is no folder \"" + name + "\".";
      return false;
    }
    fs::path folder = given.lexically_normal();
    if (folder.filename().empty() && folder.has_parent_path()) folder = folder.parent_path();  // "a/b/" -> "a/b"
    SetFolder(folder);
    name_.clear();
    message_.clear();
    refocus_ = true;  // the name field keeps the keys: the next name goes there
    return false;
  }
  const fs::path where = given.parent_path();
  if (!fs::is_directory(where, ec)) {
    message_ = "There is no folder \"" + where.string() + "\".";
    return false;
  }
  // The extension is added in the save panel alone. Saving as "maps" with extension "map"
  // therefore writes to "maps.map" even when a folder "maps" exists, while "maps/" opens that
  // folder.
  const fs::path p = where / (save_ ? WithExtension(given.filename().string()) : given.filename().string());
  const std::string here =
      where.lexically_normal() == folder_.lexically_normal() ? " here." : " in " + where.string() + ".";
  if (!save_ && !fs::is_regular_file(p, ec)) {
    message_ = "There is no file \"" + p.filename().string() + "\"" + here;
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
  // ImGui takes the window's identity from the part after "###", so both titles name the same
  // popup.
  const char* title = save_ ? "Save level###filedialog" : "Open level###filedialog";
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(560, 440), ImGuiCond_Appearing);
  bool focusName = false;
  if (justOpened_) {
    // OpenPopup is called once per showing; repeating it each frame would reopen a popup the user
    // has closed.
    ImGui::OpenPopup(title);
    justOpened_ = false;
    focusName = true;
  }
  bool keep = true;
  // In the game's colours, and opaque: the map does not show through the list.
  const std::pair<ImGuiCol, ImVec4> colours[] = {
      {ImGuiCol_PopupBg, {0.12f, 0.09f, 0.07f, 1.0f}},        {ImGuiCol_ChildBg, {0.07f, 0.05f, 0.04f, 1.0f}},
      {ImGuiCol_TitleBg, {0.30f, 0.16f, 0.07f, 1.0f}},        {ImGuiCol_TitleBgActive, {0.42f, 0.22f, 0.09f, 1.0f}},
      {ImGuiCol_Border, {1.0f, 0.62f, 0.25f, 0.8f}},          {ImGuiCol_Text, {0.93f, 0.88f, 0.80f, 1.0f}},
      {ImGuiCol_Button, {0.22f, 0.15f, 0.10f, 1.0f}},         {ImGuiCol_ButtonHovered, {0.40f, 0.24f, 0.12f, 1.0f}},
      {ImGuiCol_ButtonActive, {0.55f, 0.32f, 0.14f, 1.0f}},   {ImGuiCol_FrameBg, {0.20f, 0.15f, 0.11f, 1.0f}},
      {ImGuiCol_Header, {0.45f, 0.26f, 0.11f, 1.0f}},         {ImGuiCol_HeaderHovered, {0.35f, 0.21f, 0.10f, 1.0f}},
      {ImGuiCol_HeaderActive, {0.55f, 0.32f, 0.14f, 1.0f}},   {ImGuiCol_ScrollbarGrab, {0.40f, 0.24f, 0.12f, 1.0f}},
      {ImGuiCol_TextSelectedBg, {0.55f, 0.32f, 0.14f, 1.0f}},
  };
  for (const auto& [which, colour] : colours) ImGui::PushStyleColor(which, colour);
  // Pops the pushed colours on every return path below, keeping ImGui's style stack balanced.
  struct PopColours {
    int n;
    ~PopColours() { ImGui::PopStyleColor(n); }
  } pop{static_cast<int>(std::size(colours))};
  // False means the popup is gone, for example through its close button. EndPopup must not be
  // called then, but the caller still needs its answer.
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
  // Below the list: the name field, a line for a message when there is one, and the buttons.
  const float below =
      ImGui::GetFrameHeightWithSpacing() * 2.4f + (message_.empty() ? 0.0f : ImGui::GetTextLineHeightWithSpacing());
  // A negative height tells ImGui to fill the window except for that much room at the bottom.
  ImGui::BeginChild("files", ImVec2(0, -below), true);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const Item& it = items_[i];
    std::string label = it.folder ? "[" + it.name + "]" : it.name;
    if (ImGui::Selectable(label.c_str(), selected_ == i, ImGuiSelectableFlags_AllowDoubleClick)) {
      selected_ = i;
      if (it.folder) {
        if (ImGui::IsMouseDoubleClicked(0)) {
          folder_ /= it.name;
          Refresh();
          // Refresh has emptied items_, so both the reference "it" and the loop's position are
          // stale.
          break;
        }
      } else {
        name_ = it.name;
        // Only noted here: Choose may rebuild items_, so it waits until the list is finished.
        if (ImGui::IsMouseDoubleClicked(0)) choose = name_;
      }
    }
  }
  ImGui::EndChild();
  ImGui::SetNextItemWidth(-1);
  // The name field has the keys from the start, its text selected: typing replaces it.
  if (focusName || refocus_) ImGui::SetKeyboardFocusHere();
  refocus_ = false;
  bool enter =
      ImGui::InputText("##name", &name_, ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
  if (!message_.empty()) ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "%s", message_.c_str());
  if (ImGui::Button(save_ ? "Save" : "Open", ImVec2(120, 0)) || enter) choose = name_;
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(120, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) keep = false;
  // On true, Finish has already run inside Choose and only the popup is left to close. On false
  // the panel stays, with a message or in a new folder.
  if (!choose.empty() && Choose(choose)) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  // Cancel and Escape arrive here. The popup is ended before the callback runs, so whatever the
  // callback does happens outside it.
  if (!keep) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    Finish("");
    return;
  }
  ImGui::EndPopup();
}

}  // namespace ck
