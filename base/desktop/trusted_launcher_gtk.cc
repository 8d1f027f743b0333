#include <gio/gio.h>

#include "base/desktop/trusted_launcher.h"

namespace desktop {

Outcome MarkLauncherTrusted(const std::filesystem::path& launcher) {
  GFile* file = g_file_new_for_path(launcher.c_str());
  GError* failure = nullptr;
  const bool marked = g_file_set_attribute_string(file, "metadata::trusted", "true",
                                                  G_FILE_QUERY_INFO_NONE, nullptr, &failure);
  Outcome status;
  if (!marked) status = Outcome::Error(failure ? failure->message : "unknown error");
  if (failure) g_error_free(failure);
  g_object_unref(file);
  return status;
}

}  // namespace desktop
