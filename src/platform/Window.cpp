#include "platform/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Log.h"

namespace ck {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// In the sanitizer build: keeps every library loaded so far (the graphics driver SDL and EGL
// opened for the context among them) mapped until the process ends. The driver is otherwise
// unloaded when the context goes, and LeakSanitizer then reports its leftovers as coming from
// an unknown module, which no suppression by library name (tests/lsan.supp) can match.
void KeepDriverLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
      SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<Window> w(new Window());
  w->window_ =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  KeepDriverLibrariesLoaded();
  w->SetVsync(o.vsync);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGuiStyle& st = ImGui::GetStyle();
  st.WindowRounding = 6.0f;
  st.FrameRounding = 4.0f;
  // A dialog darkens what is behind it (the stock veil is a light grey).
  st.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.55f);
  float scale = w->drawableWidth() > 0 && w->width() > 0 ? static_cast<float>(w->drawableWidth()) / w->width() : 1.0f;
  // Fonts: [0] the dialogs' 18 px, [1] and [2] regular and bold at a large size the widget
  // tree's texts are scaled down from (sharper than scaling a small one up).
  std::error_code ec;
  ImFont* small = nullptr;
  if (std::filesystem::exists(kFontPath, ec)) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    small = io.Fonts->AddFontFromFileTTF(kFontPath, 18.0f * scale, &cfg);
    if (small) {
      if (scale != 1.0f) io.FontGlobalScale = 1.0f / scale;
      static const ImWchar ranges[] = {0x0020, 0x017F, 0x2010, 0x2027, 0x2190, 0x2199, 0x2600, 0x2606, 0};
      ImFontConfig big;
      big.OversampleH = 1;
      io.Fonts->AddFontFromFileTTF(kFontPath, 64.0f * scale, &big, ranges);
      if (!std::filesystem::exists(kBoldFontPath, ec) ||
          !io.Fonts->AddFontFromFileTTF(kBoldFontPath, 64.0f * scale, &big, ranges))
        io.Fonts->AddFontFromFileTTF(kFontPath, 64.0f * scale, &big, ranges);
    }
  }
  if (!small) io.Fonts->AddFontDefault();
  ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  w->imgui_ = true;
  return w;
}

Window::~Window() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}
int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Error(std::string("cannot switch full screen: ") + SDL_GetError());
}

void Window::SetSize(int width, int height) {
  if (fullscreen()) return;
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::SetVsync(bool on) {
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Adaptive sync first (a late frame tears instead of waiting for the next refresh).
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::BeginUiFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::EndUiFrame() {
  ImGui::Render();
  glViewport(0, 0, drawableWidth(), drawableHeight());
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace ck
