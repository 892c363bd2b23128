/*
 * Runs the game in a window: RunWindowed installs the platform services, starts the game, and
 * repeats a frame of events, engine work and buffer swap until something asks to quit. Loop
 * translates SDL events into InputFeed calls, sharing them with ImGui, and carries the game's
 * wishes for pointer and text entry back to SDL. Drawing happens inside the engine's frame,
 * through a Render hook that draws the scene, the game's UI and then the file dialog. The services
 * refer to objects local to RunWindowed, so the order of the teardown at its end matters.
 */
#include "platform/RunWindowed.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "platform/ImGuiFileDialog.h"
#include "platform/SdlMixer.h"
#include "render/Renderer.h"
#include "render/UiDraw.h"

namespace ck {

namespace {

// Answers the engine's questions about window and screen by asking the Window, which it refers to
// but does not own; it has to be uninstalled before the window goes.
class SdlApplication : public ApplicationBackend {
 public:
  explicit SdlApplication(Window& w) : window_(w) {}
  bool OpenURL(const std::string& url) override { return OpenUrlInBrowser(url); }
  int screenWidth() const override { return window_.width(); }
  int screenHeight() const override { return window_.height(); }
  bool fullScreen() const override { return window_.fullscreen(); }
  void SetFullScreen(bool on) override { window_.SetFullscreen(on); }
  void SetWindowSize(int width, int height) override { window_.SetSize(width, height); }
  int displayWidth() const override { return DisplayMode().w; }
  int displayHeight() const override { return DisplayMode().h; }

 private:
  // The desktop's own mode of the display the window is on, or 0 x 0 when there is no window or
  // SDL cannot tell.
  SDL_DisplayMode DisplayMode() const {
    SDL_DisplayMode mode{};
    const int display = window_.sdl() ? SDL_GetWindowDisplayIndex(window_.sdl()) : -1;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) mode.w = mode.h = 0;
    return mode;
  }
  Window& window_;
};

std::string KeyName(SDL_Keycode key) { return InputFeed::KeyNameFromDevice(SDL_GetKeyName(key)); }

// SDL counts left 1, middle 2, right 3, whereas the engine wants left 0, right 1, middle 2.
// Further buttons just shift down by one, so SDL's 4 becomes 3.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdlButton - 1;
  }
}

// Game controllers come and go; the first one open drives the engine's pad.
struct Pads {
  SDL_GameController* pad = nullptr;
  // The instance id of the open pad, which stays with it while connected. Device indexes, as
  // passed to Open, are renumbered when controllers come and go.
  SDL_JoystickID id = -1;
  void Open(int deviceIndex) {
    // A second controller is ignored while one is open, which also makes it harmless to be told of
    // the same device twice.
    if (pad || !SDL_IsGameController(deviceIndex)) return;
    pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    InputFeed::GamepadConnected(true);
    Log::Info(std::string("game controller: ") + SDL_GameControllerName(pad));
  }
  void Close(SDL_JoystickID which) {
    if (!pad || which != id) return;
    SDL_GameControllerClose(pad);
    pad = nullptr;
    id = -1;
    InputFeed::GamepadConnected(false);
    // Another controller may have been waiting, so each device is offered; the first that opens
    // wins and the later calls return at once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
  }
  ~Pads() {
    if (pad) SDL_GameControllerClose(pad);
  }
};

class Loop {
 public:
  explicit Loop(Window& w) : window_(w) {}
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;
  ~Loop() {
    if (!cursor_) return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(cursor_);
  }

  // Hands the window's events to ImGui, the window itself and the engine's input, then applies
  // what the game asks of the devices (pointer capture, text entry).
  void PumpEvents() {
    SDL_Event e;
    bool dialogOpen = Application::fileDialog().isOpen();
    // ImGui (1.86) reads keys as held or not once per frame: a key let go in the frame it went
    // down would never be seen, so such a release reaches ImGui a frame later.
    std::vector<SDL_Event> late = std::move(lateForUi_);
    lateForUi_.clear();
    // Last frame's held-back releases go in before the new events, so a fresh press of the same
    // key comes after its old release.
    for (SDL_Event& l : late) ImGui_ImplSDL2_ProcessEvent(&l);
    std::vector<SDL_Scancode> downThisFrame;
    while (SDL_PollEvent(&e)) {
      // Only ImGui's copy of the release is delayed: the switch below still passes it to the
      // engine in this frame.
      if (e.type == SDL_KEYDOWN) downThisFrame.push_back(e.key.keysym.scancode);
      if (e.type == SDL_KEYUP &&
          std::find(downThisFrame.begin(), downThisFrame.end(), e.key.keysym.scancode) != downThisFrame.end())
        lateForUi_.push_back(e);
      else
        ImGui_ImplSDL2_ProcessEvent(&e);
      // What ImGui wants counts only while the file dialog is up; otherwise the game gets all
      // input. The dialog's state was read before the loop and holds for the whole batch of
      // events.
      bool uiTakesMouse = dialogOpen && ImGui::GetIO().WantCaptureMouse;
      bool uiTakesKeys = dialogOpen && ImGui::GetIO().WantCaptureKeyboard;
      switch (e.type) {
        case SDL_QUIT:
          Engine::Get().Quit();
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          OnBackground(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          OnBackground(false);
          break;
        case SDL_WINDOWEVENT:
          OnWindowEvent(e.window);
          break;
        case SDL_KEYDOWN: {
          SDL_Keycode k = e.key.keysym.sym;
          bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
          // Auto-repeat is left out, or holding F11 would keep flipping the window between modes.
          // The break keeps the press from the game.
          if (!e.key.repeat && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) {
            window_.SetFullscreen(!window_.fullscreen());
            break;
          }
          if (!uiTakesKeys) InputFeed::KeyDown(KeyName(k), e.key.repeat != 0);
          break;
        }
        case SDL_KEYUP:
          // Releases go to the engine even when the dialog has the keys: a key pressed before it
          // opened would otherwise stay held.
          InputFeed::KeyUp(KeyName(e.key.keysym.sym));
          break;
        case SDL_TEXTINPUT:
          if (!uiTakesKeys) InputFeed::Text(e.text.text);
          break;
        case SDL_MOUSEMOTION:
          // SDL also turns touches into mouse events. The finger cases below handle touches, so
          // these copies are dropped or one tap would count twice.
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          InputFeed::MouseMove(Vector2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
          InputFeed::MouseMotion(Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          // Only presses are withheld; a button's release gets through so that it cannot stay
          // held.
          if (uiTakesMouse && e.type == SDL_MOUSEBUTTONDOWN) break;
          InputFeed::MouseMove(Vector2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          InputFeed::MouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
          break;
        case SDL_MOUSEWHEEL:
          if (!uiTakesMouse)
            InputFeed::Wheel(Vector2(e.wheel.preciseX, e.wheel.preciseY) *
                             (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide
          // is x = 640.
          Vector2 p(e.tfinger.x * window_.width(), e.tfinger.y * window_.height());
          // Finger ids are 64 bits wide; the mask keeps the low 31 so the int is never negative.
          int finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
          if (e.type == SDL_FINGERDOWN)
            InputFeed::TouchDown(finger, p);
          else if (e.type == SDL_FINGERMOTION)
            InputFeed::TouchMove(finger, p);
          else
            InputFeed::TouchUp(finger, p);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          // For an added controller "which" is a device index, for a removed one an instance id,
          // matching what Open and Close expect.
          pads_.Open(e.cdevice.which);
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          pads_.Close(e.cdevice.which);
          break;
        case SDL_CONTROLLERAXISMOTION:
          // Axis values run from -32768 to 32767, so the lowest would give slightly less than -1
          // without the max. Events from other pads than the open one are dropped.
          if (e.caxis.which == pads_.id && e.caxis.axis < static_cast<int>(GamepadAxis::Count))
            InputFeed::GamepadAxisValue(static_cast<GamepadAxis>(e.caxis.axis),
                                        std::max(-1.0f, e.caxis.value / 32767.0f));
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          if (e.cbutton.which == pads_.id && e.cbutton.button < static_cast<int>(GamepadButton::Count))
            InputFeed::GamepadButtonState(static_cast<GamepadButton>(e.cbutton.button),
                                          e.type == SDL_CONTROLLERBUTTONDOWN);
          break;
        default:
          break;
      }
    }
    InputFeed::SetScreenSize(window_.width(), window_.height());
    // What the game asks of the devices.
    bool lock = Input::cursorLocked() && focused_ && !Application::fileDialog().isOpen();
    // Relative mode is switched only on a change. Losing focus or opening the file dialog frees
    // the pointer even if the game still wants it locked, and it is captured again afterwards.
    if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != lock) SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    ApplyCursorPicture();
    // Text entry while a widget asks for it, and while the file dialog (its name field) is up.
    bool text = Input::keyboardRequested() || Application::fileDialog().isOpen();
    if (text != textOn_) {
      textOn_ = text;
      if (text)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
    }
  }

  bool minimised() const { return minimised_; }

  // The pointer's picture as the game asks (the editor's fill cursor), or the system's arrow.
  void ApplyCursorPicture() {
    const std::shared_ptr<Texture>& picture = Input::cursorPicture();
    const Vector2 hot = Input::cursorHotspot();
    // The texture's address and version together tell whether the picture changed, so the cursor
    // is not rebuilt on every frame.
    if (picture.get() == cursorTexture_ && (!picture || picture->version == cursorVersion_)) return;
    cursorTexture_ = picture.get();
    cursorVersion_ = picture ? picture->version : 0;
    SDL_Cursor* made = nullptr;
    // Without a picture, or with fewer bytes than width x height x 4, no cursor is made and the
    // arrow is used.
    if (picture && picture->width > 0 && picture->height > 0 &&
        picture->rgba.size() >= static_cast<size_t>(picture->width) * picture->height * 4) {
      // Textures keep their bottom row first; a cursor goes top down.
      std::vector<uint8_t> rows(picture->rgba.size());
      const size_t row = static_cast<size_t>(picture->width) * 4;
      // In a picture 32 rows high, row 0 of the cursor is copied from row 31 of the texture.
      for (int y = 0; y < picture->height; ++y)
        std::memcpy(&rows[y * row], &picture->rgba[(picture->height - 1 - y) * row], row);
      // The surface borrows the pixels in rows instead of copying them, so it must be freed before
      // rows goes out of scope.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), picture->width, picture->height, 32,
                                                                static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
      if (surface) {
        made = SDL_CreateColorCursor(surface, static_cast<int>(hot.x), static_cast<int>(hot.y));
        SDL_FreeSurface(surface);
      }
    }
    // The new cursor is set before the old one is freed, so the one in use is never the one
    // destroyed.
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = made;
  }

 private:
  void OnWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        // Keys let go while another window has the focus are not reported here, so everything held
        // is released now.
        InputFeed::ReleaseAll();
        Background();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        Background();
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        Background();
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        Background();
        break;
      case SDL_WINDOWEVENT_LEAVE:
        InputFeed::MouseLeft();
        break;
      default:
        break;
    }
  }
  void OnBackground(bool away) {
    minimised_ = away;
    Background();
  }
  // Focus and visibility are tracked apart and the game runs only with both: a restored window
  // without focus stays paused. Engine and sound are paused together.
  void Background() {
    bool away = !focused_ || minimised_;
    Engine::Get().SetPaused(away);
    AudioListener::SetPaused(away);
  }

  ck::Window& window_;
  Pads pads_;
  bool focused_ = true;
  bool minimised_ = false;
  // Starts true so that the first pump with nobody asking for text really calls SDL_StopTextInput.
  bool textOn_ = true;
  std::vector<SDL_Event> lateForUi_;
  const Texture* cursorTexture_ = nullptr;
  uint64_t cursorVersion_ = 0;
  SDL_Cursor* cursor_ = nullptr;
};

}  // namespace

int RunWindowed(const WindowOptions& options, const std::function<void()>& start) {
  std::string error;
  std::unique_ptr<ck::Window> window = ck::Window::Open(options, &error);
  if (!window) {
    Log::Error(error);
    return 1;
  }
  // A missing sound device does not stop the game: the null mixer takes its place.
  if (auto mixer = SdlMixer::Open())
    SetMixer(std::move(mixer));
  else
    SetMixer(std::make_unique<NullMixer>());

  auto renderer = std::make_unique<GLRenderer>();
  // Application owns the dialog through its base class; this plain pointer is kept for Draw and
  // isOpen and is valid until SetFileDialog(nullptr) below.
  auto* dialog = new ImGuiFileDialog();
  Application::SetFileDialog(std::unique_ptr<FileDialog>(dialog));
  Application::SetBackend(std::make_unique<SdlApplication>(*window));
  InputFeed::SetScreenSize(window->width(), window->height());
  // Told before the game starts: the stored settings' joystick defaults depend on it.
  InputFeed::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) {
      // Controllers already plugged in are announced as if just connected, so they reach
      // Pads::Open through the first PumpEvents.
      SDL_Event e{};
      e.type = SDL_CONTROLLERDEVICEADDED;
      e.cdevice.which = i;
      SDL_PushEvent(&e);
    }

  UiDrawer ui(*renderer);
  // The dialog is drawn last, on top of the game. The hook captures locals by reference and must
  // be removed before they are torn down.
  int renderHook = Engine::Get().AddHook(EnginePhase::Render, [&] {
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    ui.Draw(window->width(), window->height());
    dialog->Draw();
  });

  if (start) start();
  Loop loop(*window);
  Uint64 freq = SDL_GetPerformanceFrequency();
  // Read after start, so the time spent loading the first scene is not counted in the first frame.
  Uint64 last = SDL_GetPerformanceCounter();
  float fpsSmoothed = 60.0f;
  int frame = 0;
  int exitCode = 0;
  while (!Engine::Get().quitRequested()) {
    loop.PumpEvents();
    // A quit seen while pumping events ends the loop before another frame is run.
    if (Engine::Get().quitRequested()) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    if (options.fixedFrameTime) dt = 1.0 / 60.0;
    if (options.oneTickPerFrame) dt = Time::fixedDeltaTime;
    // After a long stall the engine is told of a quarter of a second at most, not of the whole
    // gap.
    dt = std::min(dt, 0.25);
    // Moves a twentieth of the way to the current rate: at 60, one frame of 1/30 s gives 60 + (30
    // - 60) * 0.05 = 58.5.
    if (dt > 0) fpsSmoothed += (static_cast<float>(1.0 / dt) - fpsSmoothed) * 0.05f;
    Application::SetFrameRate(fpsSmoothed);

    // ImGui may set the pointer's shape only while its own dialog is up (mouse look hides it).
    ImGuiIO& io = ImGui::GetIO();
    if (dialog->isOpen())
      io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    else
      io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    const bool keepPicture = Input::GetKeyDown("f12");  // seen before the frame counts on
    window->BeginUiFrame();
    if (options.oneTickPerFrame)
      Engine::Get().FrameWithOneTick();
    else
      Engine::Get().Frame(dt);
    window->EndUiFrame();
    ++frame;
    // With a screenshot wanted, a frame count of 0 still means one frame. The picture is read
    // before Swap, as the back buffer's content is not dependable after it.
    if (!options.screenshot.empty() && frame >= std::max(1, options.frames)) {
      int w = window->drawableWidth(), h = window->drawableHeight();
      exitCode = WritePng(options.screenshot, w, h, ReadFramebuffer(w, h)) ? 0 : 1;
      if (exitCode == 0) Log::Info("saved the picture " + options.screenshot);
      break;
    }
    // Without a screenshot, a frame count of 0 means no limit.
    if (options.screenshot.empty() && options.frames > 0 && frame >= options.frames) break;
    // F12 keeps a picture of the screen, in the folder the game was started from.
    if (keepPicture) {
      static int shots = 0;
      const std::string name = "cinderkeep-shot-" + std::to_string(++shots) + ".png";
      int w = window->drawableWidth(), h = window->drawableHeight();
      if (WritePng(name, w, h, ReadFramebuffer(w, h))) Log::Info("saved the picture " + name);
    }
    window->Swap();
    // A hidden window needs no full speed: this holds it to about 20 rounds a second.
    if (loop.minimised()) SDL_Delay(50);
  }
  Engine::Get().RemoveHook(renderHook);
  // The scenes go first, while mixer, backend and dialog are still installed for anything that
  // calls them on its way out.
  SceneManager::Reset();
  GetMixer().StopAll();
  // Replaced before SDL_Quit, since the SdlMixer destructor calls into SDL_mixer and SDL.
  SetMixer(std::make_unique<NullMixer>());
  Application::SetBackend(nullptr);
  Application::SetFileDialog(nullptr);
  renderer.reset();
  window.reset();
  SDL_Quit();
  return exitCode;
}

}  // namespace ck
