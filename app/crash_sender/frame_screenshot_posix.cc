#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/crash_sender/frame_screenshot.h"
#include "app/crash_sender/jpeg_file_gtk.h"
#include "base/core/painted_frame.h"

namespace {

// A window bigger than any screen is no window's frame.
constexpr std::uint32_t kMostSide = 16384;

// Reads size bytes at address of process pid (the kernel lets the sender, which
// the crashed process named its tracer, read it).
Outcome ReadProcess(ProcessId pid, std::uint64_t address, void* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    iovec local{static_cast<char*>(into) + done, size - done};
    // An address in the other process, never dereferenced here.
    void* const there =
        reinterpret_cast<void*>(address + done);  // NOLINT(performance-no-int-to-ptr)
    iovec remote{there, size - done};
    const ssize_t got = ::process_vm_readv(static_cast<pid_t>(pid), &local, 1, &remote, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      return Outcome::Error(std::string("cannot read the process: ") +
                            (got < 0 ? std::strerror(errno) : "nothing read"));
    done += static_cast<std::size_t>(got);
  }
  return Outcome::Ok();
}

}  // namespace

Outcome SaveProcessFrameAsJpeg(ProcessId pid, std::uint64_t record_address, int quality,
                               const std::filesystem::path& file) {
  if (record_address == 0) return Outcome::Error("no painted frame kept");
  PaintedFrameRecord record;
  if (Outcome read = ReadProcess(pid, record_address, &record, sizeof record); !read) return read;
  if (record.magic != PaintedFrameRecord::kMagic)
    return Outcome::Error("no frame record at the given address");
  if (record.width == 0 || record.height == 0 || record.width > kMostSide ||
      record.height > kMostSide || record.stride / 4 < record.width ||
      record.stride / 4 > kMostSide || record.pixels == 0)
    return Outcome::Error("the kept frame is not a sane picture (" + std::to_string(record.width) +
                          "x" + std::to_string(record.height) + ", stride " +
                          std::to_string(record.stride) + ")");

  std::vector<std::uint8_t> argb(static_cast<std::size_t>(record.stride) * record.height);
  if (Outcome read = ReadProcess(pid, record.pixels, argb.data(), argb.size()); !read) return read;
  std::vector<std::uint8_t> rgb =
      RgbFromArgb32(argb.data(), record.width, record.height, record.stride);

  GdkPixbuf* picture = gdk_pixbuf_new_from_data(
      rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, static_cast<int>(record.width),
      static_cast<int>(record.height), static_cast<int>(record.width) * 3, nullptr, nullptr);
  Outcome saved = SavePixbufAsJpeg(picture, quality, file);
  g_object_unref(picture);
  return saved;
}
