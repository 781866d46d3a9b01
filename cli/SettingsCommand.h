#pragma once

#include "CommandLine.h"

namespace velmara {

class SettingsStore;

// `velmara-cli --settings`: every setting the run would use as SECTION/KEY=VALUE, a tab and
// where it comes from ("flag", "profile" or "default"), on standard output in the terminal's
// encoding: the profile's fixed keys in the order of docs/profile.md, in replace mode the keys
// of the replacement group the run reads, then the other keys set by --set; each key once. An
// integer shows the number the run reads, an "Extended" text that its reader does not name the
// default it reads as. Returns the exit status.
int PrintSettings(SettingsStore& settings);

}  // namespace velmara
