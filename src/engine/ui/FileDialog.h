#pragma once
// The file dialog: a save panel (default file name and extension) and an open panel (extension
// filter). Each answers once, with the chosen path or an empty path when the player closes it.
// The window backend draws it; headless runs and tests use the scripted dialog.
#include <deque>
#include <functional>
#include <string>

namespace ck {

class FileDialog {
 public:
  using Answer = std::function<void(const std::string& path)>;
  virtual ~FileDialog() = default;
  // extension without the dot ("lvl"); an empty extension allows every file.
  virtual void ShowSave(const std::string& defaultName, const std::string& extension, Answer answer) = 0;
  virtual void ShowOpen(const std::string& extension, Answer answer) = 0;
  virtual bool isOpen() const = 0;
  // Closes an open panel; it answers with an empty path.
  virtual void Close() = 0;
};

// Answers each request at once with the next queued path ("" when the queue is empty).
class ScriptedFileDialog : public FileDialog {
 public:
  struct Request {
    bool save;
    std::string defaultName;
    std::string extension;
  };
  void QueueAnswer(std::string path) { answers_.push_back(std::move(path)); }
  void ShowSave(const std::string& defaultName, const std::string& extension, Answer answer) override;
  void ShowOpen(const std::string& extension, Answer answer) override;
  bool isOpen() const override { return false; }
  void Close() override {}
  const std::deque<Request>& requests() const { return requests_; }

 private:
  std::string NextAnswer();
  std::deque<std::string> answers_;
  std::deque<Request> requests_;
};

}  // namespace ck
