#pragma once
// What game code asks of the machine it runs on: quitting, the system browser, the screen, the
// frame-rate counter and the file dialog. The window backend installs the real services at start;
// headless runs keep the defaults (quit ends the loop, a web page is only logged, the screen is
// the 1280 x 720 reference, file dialogs answer with an empty path).
#include <memory>
#include <string>

namespace ck {

class FileDialog;

class ApplicationBackend {
 public:
  virtual ~ApplicationBackend() = default;
  virtual void Quit();
  // Opens the page in the system browser; false when that could not be started.
  virtual bool OpenURL(const std::string& url);
  virtual int screenWidth() const { return 1280; }
  virtual int screenHeight() const { return 720; }
  virtual bool fullScreen() const { return false; }
  virtual void SetFullScreen(bool /*on*/) {}
  // The window's size in window coordinates (not while on the full screen).
  virtual void SetWindowSize(int /*width*/, int /*height*/) {}
  // The display the window is on (0 when not known, as without a window).
  virtual int displayWidth() const { return 0; }
  virtual int displayHeight() const { return 0; }
};

class Application {
 public:
  static void Quit();
  static bool OpenURL(const std::string& url);
  // Size of the drawing surface in pixels.
  static int screenWidth();
  static int screenHeight();
  static bool fullScreen();
  static void SetFullScreen(bool on);
  static void SetWindowSize(int width, int height);
  static int displayWidth();
  static int displayHeight();
  // The frame-rate counter drawn in a corner of the window.
  static bool showFrameRate();
  static void SetShowFrameRate(bool on);
  // Frames per second as the counter shows it (smoothed).
  static float frameRate();
  static void SetFrameRate(float fps);

  static FileDialog& fileDialog();
  static void SetFileDialog(std::unique_ptr<FileDialog> dialog);

  // Installs the platform's services (nullptr: back to the headless defaults).
  static void SetBackend(std::unique_ptr<ApplicationBackend> backend);
  static ApplicationBackend& backend();
};

}  // namespace ck
