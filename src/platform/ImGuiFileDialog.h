#pragma once
// The file dialog drawn with ImGui: a folder listing with the files of the wanted extension,
// a file name field (save panel), and Save/Open and Cancel. Draw() runs once per UI frame.
#include <filesystem>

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

 private:
  void Finish(const std::string& path);
  void Refresh();
  std::string WithExtension(const std::string& name) const;
  bool open_ = false;
  bool save_ = false;
  bool justOpened_ = false;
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
