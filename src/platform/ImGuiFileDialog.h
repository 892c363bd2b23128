#pragma once
// The file dialog drawn with ImGui: a folder listing with the files of the wanted extension,
// a file name field (save panel), and Save/Open and Cancel. Draw() runs once per UI frame.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/FileDialog.h"

namespace ck {

class ImGuiFileDialog : public FileDialog {
 public:
  ImGuiFileDialog();
  void ShowSave(const std::string& defaultName, const std::string& extension, Answer answer) override;
  void ShowOpen(const std::string& extension, Answer answer) override;
  bool isOpen() const override { return open_; }
  void Close() override;
  void Draw();

  // What the panel shows and does, also for tests: the folder, its listing (folders first, then
  // the files of the extension; hidden ones left out), the file name field, and choosing a name
  // as the Save/Open button does (false, with a message, when that name cannot be chosen). A
  // name may be a path (whole, from "~/", or from the folder shown); a folder typed is opened.
  void SetFolder(const std::filesystem::path& folder);
  const std::filesystem::path& folder() const { return folder_; }
  std::vector<std::string> listing() const;
  const std::string& fileName() const { return name_; }
  const std::string& message() const { return message_; }
  bool Choose(const std::string& name);

 private:
  void Finish(const std::string& path);
  void Refresh();
  std::string WithExtension(const std::string& name) const;
  bool open_ = false;
  bool save_ = false;
  bool justOpened_ = false;
  bool refocus_ = false;
  std::string extension_;
  std::string name_;
  std::string message_;
  std::filesystem::path folder_;
  struct Item {
    std::string name;
    bool folder;
  };
  std::vector<Item> items_;
  int selected_ = -1;
  Answer answer_;
};

}  // namespace ck
