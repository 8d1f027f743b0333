#include "base/desktop/trusted_launcher.h"

#include <gio/gio.h>

namespace desktop {

bool MarkLauncherTrusted(const std::filesystem::path& launcher, std::string* error) {
  GFile* file = g_file_new_for_path(launcher.c_str());
  GError* failure = nullptr;
  const bool marked = g_file_set_attribute_string(file, "metadata::trusted", "true",
                                                  G_FILE_QUERY_INFO_NONE, nullptr, &failure);
  if (!marked && error) *error = failure ? failure->message : "unknown error";
  if (failure) g_error_free(failure);
  g_object_unref(file);
  return marked;
}

}  // namespace desktop
