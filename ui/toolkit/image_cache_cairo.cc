#include "ui/toolkit/image_cache_cairo.h"

#include <cstring>
#include <map>
#include <mutex>

#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/values.h"

namespace toolkit {
namespace {

struct Cache {
  std::mutex lock;
  std::map<std::string, cairo_surface_t*, std::less<>> images;  // null: known to be missing
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

struct Reader {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<Reader*>(closure);
  if (reader->bytes->size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes->data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* Decode(const std::string& bytes) {
  Reader reader{&bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadChunk, &reader);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace

cairo_surface_t* GetSkinImage(std::string_view path) {
  std::string key = NormalizeArchivePath(path);
  auto& cache = TheCache();
  std::lock_guard guard(cache.lock);
  auto it = cache.images.find(key);
  if (it != cache.images.end()) return it->second;
  cairo_surface_t* surface = nullptr;
  if (auto bytes = SkinResources::Instance().Read(key)) surface = Decode(*bytes);
  cache.images.emplace(key, surface);
  return surface;
}

void ClearImageCache() {
  auto& cache = TheCache();
  std::lock_guard guard(cache.lock);
  for (auto& [key, surface] : cache.images) {
    if (surface) cairo_surface_destroy(surface);
  }
  cache.images.clear();
}

}  // namespace toolkit
