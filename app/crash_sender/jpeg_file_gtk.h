// Writing a picture of the crashed window as the report's JPEG (gdk-pixbuf).
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>

#include "base/core/outcome.h"

// Writes picture to file as JPEG of the given quality (1-100); says why when
// it cannot.
Outcome SavePixbufAsJpeg(GdkPixbuf* picture, int quality, const std::filesystem::path& file);
