#pragma once
// The windowed game loop: opens the window, the renderer and the sound device, installs the
// platform services (quit, web pages, file dialog, screen size), calls start (which loads the
// first scene) and runs frames until the game quits. Returns the process exit code.
#include <functional>
#include <string>

#include "platform/Window.h"

namespace ck {

int RunWindowed(const WindowOptions& options, const std::function<void()>& start);

// Starts the system browser on a web page: xdg-open gets the address as its one argument (no
// shell ever sees it). Only http, https and mailto addresses are opened.
bool OpenUrlInBrowser(const std::string& url);

}  // namespace ck
