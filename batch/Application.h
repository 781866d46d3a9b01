#pragma once
// What every front end's application object holds: the settings store and the flag that says a
// run is going. The window's application class and the command line each own one.

#include <string>
#include <string_view>

#include "SettingsStore.h"

namespace velmara {

class Application {
public:
    // The caption of every message box that names none of its own.
    static constexpr std::string_view kTitle = "Velmara for Win32";

    explicit Application(std::string profilePath) : m_settings(std::move(profilePath)) {}

    SettingsStore& Settings() { return m_settings; }

    // 1 from the moment a run is accepted until its end sequence, else 0.
    int running = 0;

private:
    SettingsStore m_settings;
};

}  // namespace velmara
