#include "ui/toolkit/image_cache_gdiplus.h"

#include <shlwapi.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ui/toolkit/gdiplus_session_win32.h"
#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/values.h"

namespace toolkit {
namespace {

struct Cache {
  std::mutex lock;
  // null: known to be missing
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>, std::less<>> images;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// PNG bytes to a bitmap in the frame's own pixel format, so that drawing it
// needs no conversion.
std::unique_ptr<Gdiplus::Bitmap> Decode(const std::string& bytes) {
  if (!StartGdiplus()) return nullptr;
  IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<UINT>(bytes.size()));
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok) return nullptr;
  int width = static_cast<int>(decoded->GetWidth());
  int height = static_cast<int>(decoded->GetHeight());
  if (width <= 0 || height <= 0) return nullptr;
  auto image = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  if (image->GetLastStatus() != Gdiplus::Ok) return nullptr;
  {
    Gdiplus::Graphics graphics(image.get());
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    graphics.DrawImage(decoded.get(), 0, 0, width, height);
  }
  return image;
}

}  // namespace

Gdiplus::Bitmap* GetSkinImage(std::string_view path) {
  std::string key = NormalizeArchivePath(path);
  auto& cache = TheCache();
  std::lock_guard guard(cache.lock);
  auto it = cache.images.find(key);
  if (it != cache.images.end()) return it->second.get();
  std::unique_ptr<Gdiplus::Bitmap> image;
  if (auto bytes = SkinResources::Instance().Read(key)) image = Decode(*bytes);
  return cache.images.emplace(key, std::move(image)).first->second.get();
}

void ClearImageCache() {
  auto& cache = TheCache();
  std::lock_guard guard(cache.lock);
  cache.images.clear();
}

}  // namespace toolkit
