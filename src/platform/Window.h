#pragma once
// The SDL2 window with its OpenGL 3.3 core context and the ImGui context that draws the UI.
#include <memory>
#include <string>

struct SDL_Window;

namespace ck {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests and benchmarks draw without showing anything
  std::string title = "Cinderkeep";
  // The loop: render this many frames, save the last one as a PNG and stop (0: run until quit).
  std::string screenshot;
  int frames = 0;
  // Frames advance by exactly 1/60 s (repeatable pictures); on with --screenshot.
  bool fixedFrameTime = false;
  // Every frame runs exactly one fixed step, as a headless run does, so a script of key presses
  // leads the picture to the very moment it leads a headless run to.
  bool oneTickPerFrame = false;
};

class Window {
 public:
  // Opens the window; nullptr with *error set when SDL or OpenGL cannot start.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  // Size in window coordinates (input, UI layout) and in pixels (drawing).
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void SetSize(int width, int height);
  void SetVsync(bool on);
  void Swap();

  // ImGui frame around everything drawn this frame.
  void BeginUiFrame();
  void EndUiFrame();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool imgui_ = false;
};

}  // namespace ck
