/*
 * Forwards static calls to one replaceable backend object, and keeps the file dialog and the
 * frame-rate values beside it. All of it sits in a single state built on first use with default
 * services, so calls work before anything has been installed. Installing a backend or dialog
 * changes where later calls go.
 */
#include "engine/scene/Application.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/FileDialog.h"

namespace ck {

void ApplicationBackend::Quit() { Engine::Get().Quit(); }

bool ApplicationBackend::OpenURL(const std::string& url) {
  Log::Info("would open " + url + " (no window)");
  return false;
}

namespace {
struct AppState {
  std::unique_ptr<ApplicationBackend> backend = std::make_unique<ApplicationBackend>();
  std::unique_ptr<FileDialog> dialog = std::make_unique<ScriptedFileDialog>();
  bool showFps = false;
  float fps = 0.0f;
};
// Built on the first call, so another file's static initialiser may use it whatever the
// initialisation order.
AppState& S() {
  static AppState s;
  return s;
}
}  // namespace

void Application::Quit() { S().backend->Quit(); }
bool Application::OpenURL(const std::string& url) { return S().backend->OpenURL(url); }
int Application::screenWidth() { return S().backend->screenWidth(); }
int Application::screenHeight() { return S().backend->screenHeight(); }
int Application::displayWidth() { return S().backend->displayWidth(); }
int Application::displayHeight() { return S().backend->displayHeight(); }
bool Application::fullScreen() { return S().backend->fullScreen(); }
void Application::SetFullScreen(bool on) { S().backend->SetFullScreen(on); }
bool Application::showFrameRate() { return S().showFps; }
void Application::SetWindowSize(int width, int height) { S().backend->SetWindowSize(width, height); }
void Application::SetShowFrameRate(bool on) { S().showFps = on; }
float Application::frameRate() { return S().fps; }
void Application::SetFrameRate(float fps) { S().fps = fps; }
FileDialog& Application::fileDialog() { return *S().dialog; }
// A null argument installs a fresh default, which keeps the dereference in fileDialog() valid. The
// previous dialog is freed here, so a reference taken earlier must not be kept.
void Application::SetFileDialog(std::unique_ptr<FileDialog> d) {
  S().dialog = d ? std::move(d) : std::make_unique<ScriptedFileDialog>();
}
void Application::SetBackend(std::unique_ptr<ApplicationBackend> b) {
  S().backend = b ? std::move(b) : std::make_unique<ApplicationBackend>();
}
ApplicationBackend& Application::backend() { return *S().backend; }

}  // namespace ck
