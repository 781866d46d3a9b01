#pragma once
// What velmara-cli says of its profile: a --profile that cannot be read, and why a write to the
// profile failed.

#include <string>

#include "ProfileFile.h"

namespace velmara {

// The reason a write failed, for a message that ends "...: REASON"; `profilePath` names the
// directory when that is the reason.
std::string WhyNotWritten(ProfileWriteFailure why, const std::string& profilePath);

// Whether the profile at `path` exists but cannot be read (no permission, a directory or FIFO
// at its path); if so, the reason (the system's, or "not a regular file") goes to `reason`.
bool ProfileUnreadable(const std::string& path, std::string& reason);

}  // namespace velmara
