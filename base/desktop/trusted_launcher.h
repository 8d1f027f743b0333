// Marks a desktop launcher file as trusted, so that file managers and desktop
// icons start it on the first double-click instead of asking first. Only
// desktops that keep file metadata (GVfs) know the mark; elsewhere this fails
// and the launcher works as before.
#pragma once

#include <filesystem>

#include "base/core/outcome.h"

namespace desktop {

// Sets the file's "metadata::trusted" to "true". Fails with the reason when the
// desktop keeps no such metadata or the file is missing.
Outcome MarkLauncherTrusted(const std::filesystem::path& launcher);

}  // namespace desktop
