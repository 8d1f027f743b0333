#include "app/crash_sender/jpeg_file_gtk.h"

#include <string>

Outcome SavePixbufAsJpeg(GdkPixbuf* picture, int quality, const std::filesystem::path& file) {
  const std::string quality_text = std::to_string(quality);
  GError* failure = nullptr;
  if (gdk_pixbuf_save(picture, file.c_str(), "jpeg", &failure, "quality", quality_text.c_str(),
                      nullptr))
    return Outcome::Ok();
  std::string why = failure ? failure->message : "cannot write the JPEG";
  if (failure) g_error_free(failure);
  return Outcome::Error(why);
}
