// Platform services: the ImGui file dialog's panels and answers, and the web-page opener's
// refusal of anything that is not a web address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "platform/ImGuiFileDialog.h"
#include "platform/RunWindowed.h"
#include "platform/Window.h"

using namespace ck;
namespace fs = std::filesystem;

namespace {

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ck_dialog_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "maps");
    fs::create_directories(dir / ".hidden");
    for (const char* f : {"castle.lvl", "notes.txt", ".secret.lvl", "abbey.lvl"}) std::ofstream(dir / f) << "x";
    WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.hidden = true;
    std::string error;
    window = Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    dialog.SetFolder(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void DrawFrame() {
    window->BeginUiFrame();
    dialog.Draw();
    window->EndUiFrame();
  }
  fs::path dir;
  std::unique_ptr<Window> window;
  ImGuiFileDialog dialog;
  std::vector<std::string> answers;
  FileDialog::Answer Record() {
    return [this](const std::string& p) { answers.push_back(p); };
  }
};

}  // namespace

TEST_F(FileDialogTest, OpenPanelListsFoldersAndFilesOfTheExtension) {
  dialog.ShowOpen("lvl", Record());
  DrawFrame();
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_EQ(dialog.listing(), (std::vector<std::string>{"maps/", "abbey.lvl", "castle.lvl"}));
  EXPECT_FALSE(dialog.Choose("missing.lvl"));
  EXPECT_NE(dialog.message().find("missing.lvl"), std::string::npos);
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_TRUE(dialog.Choose("castle.lvl"));
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(answers, (std::vector<std::string>{(dir / "castle.lvl").string()}));
  DrawFrame();  // a closed dialog draws nothing and answers nothing more
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(FileDialogTest, SavePanelAddsTheExtensionToTheDefaultName) {
  struct Case {
    std::string typed;
    bool ok;
    std::string file;
  } cases[] = {{"", true, "Level.lvl"},        {"My map", true, "My map.lvl"}, {"castle.lvl", true, "castle.lvl"},
               {"maps.lvl", true, "maps.lvl"}, {"maps/x", true, "maps/x.lvl"},  // a path from the folder shown
               {"nowhere/x", false, ""}};
  for (const Case& c : cases) {
    answers.clear();
    dialog.ShowSave("Level", "lvl", Record());
    EXPECT_EQ(dialog.fileName(), "Level.lvl");
    DrawFrame();
    std::string name = c.typed.empty() ? dialog.fileName() : c.typed;
    EXPECT_EQ(dialog.Choose(name), c.ok) << c.typed;
    if (c.ok) {
      EXPECT_EQ(answers, (std::vector<std::string>{(dir / c.file).string()})) << c.typed;
    } else {
      EXPECT_TRUE(answers.empty());
      dialog.Close();
    }
  }
}

// A typed path reaches any folder: a whole path or one from "~/" chooses the file there, a
// folder typed opens it, a folder that is not there is told and chooses nothing.
TEST_F(FileDialogTest, ATypedPathReachesOtherFolders) {
  const fs::path other = dir / "maps";
  std::ofstream(other / "keep.lvl") << "x";
  dialog.ShowOpen("lvl", Record());
  DrawFrame();
  EXPECT_TRUE(dialog.Choose((other / "keep.lvl").string()));
  EXPECT_EQ(answers, (std::vector<std::string>{(other / "keep.lvl").string()}));

  answers.clear();
  dialog.ShowOpen("lvl", Record());
  EXPECT_FALSE(dialog.Choose("maps"));  // the folder opens
  EXPECT_EQ(dialog.folder(), other);
  EXPECT_EQ(dialog.listing(), (std::vector<std::string>{"keep.lvl"}));
  EXPECT_TRUE(dialog.message().empty());
  EXPECT_FALSE(dialog.Choose((dir / "gone" / "x.lvl").string()));
  EXPECT_NE(dialog.message().find("There is no folder"), std::string::npos) << dialog.message();
  EXPECT_FALSE(dialog.Choose((dir / "notes.txt.lvl").string()));
  EXPECT_NE(dialog.message().find("in " + dir.string()), std::string::npos) << dialog.message();
  EXPECT_TRUE(answers.empty());
  dialog.Close();

  answers.clear();
  const char* home = std::getenv("HOME");
  ASSERT_TRUE(home && *home);
  const std::string saved = std::string(home) + "/ck_dialog_home_" + std::to_string(::getpid()) + ".lvl";
  dialog.ShowSave("Level", "lvl", Record());
  EXPECT_TRUE(dialog.Choose("~/ck_dialog_home_" + std::to_string(::getpid())));
  EXPECT_EQ(answers, (std::vector<std::string>{saved}));  // the answer only: nothing is written here
  dialog.ShowSave("Level", "lvl", Record());
  EXPECT_FALSE(dialog.Choose("maps/"));  // a folder ending in "/" opens in the save panel too
  EXPECT_EQ(dialog.folder(), other);
  dialog.Close();
}

// Closing answers with an empty path, once; a new panel over an open one closes the old one first.
TEST_F(FileDialogTest, ClosingAnswersEmptyOnce) {
  dialog.ShowOpen("lvl", Record());
  DrawFrame();
  dialog.Close();
  dialog.Close();
  EXPECT_EQ(answers, (std::vector<std::string>{""}));
  answers.clear();
  dialog.ShowOpen("lvl", Record());
  dialog.ShowSave("Level", "lvl", Record());
  EXPECT_EQ(answers, (std::vector<std::string>{""}));
  EXPECT_TRUE(dialog.isOpen());
  DrawFrame();
  EXPECT_TRUE(dialog.isOpen());
}

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
  Log::StartCapture();
  for (const char* bad : {"file:///etc/passwd", "; rm -rf ~", "--help", "javascript:alert(1)", ""})
    EXPECT_FALSE(OpenUrlInBrowser(bad)) << bad;
  auto lines = Log::StopCapture();
  EXPECT_EQ(lines.size(), 5u);
}

// Headless services: quitting ends the loop, web pages are only logged, the scripted dialog
// answers with what the test queued.
TEST(HeadlessServices, DefaultsAnswerWithoutAWindow) {
  Application::SetBackend(nullptr);
  Application::SetFileDialog(nullptr);
  EXPECT_EQ(Application::screenWidth(), 1280);
  EXPECT_FALSE(Application::OpenURL("https://example.org"));
  auto* scripted = dynamic_cast<ScriptedFileDialog*>(&Application::fileDialog());
  ASSERT_NE(scripted, nullptr);
  scripted->QueueAnswer("/tmp/x.lvl");
  std::vector<std::string> got;
  Application::fileDialog().ShowSave("Level", "lvl", [&](const std::string& p) { got.push_back(p); });
  Application::fileDialog().ShowOpen("lvl", [&](const std::string& p) { got.push_back(p); });
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/x.lvl", ""}));
  ASSERT_EQ(scripted->requests().size(), 2u);
  EXPECT_EQ(scripted->requests()[0].defaultName, "Level");
  EXPECT_TRUE(scripted->requests()[0].save);
}
