// skin_images: draws the skin's PNG images into a folder and writes the list
// of archive entries for the packer.
//
//   skin_images OUTPUT_FOLDER LIST_FILE
//
// Every image goes to OUTPUT_FOLDER/<name>; LIST_FILE gets one line per image,
// "skin/downloader/<name>|<file>|644", sorted by name, so that the archive's
// order does not depend on the drawing order.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ui/skin/generator/paint_kit.h"
#include "ui/skin/generator/skin_images.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skin_images OUTPUT_FOLDER LIST_FILE\n");
    return 1;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  auto images = skinart::BackgroundImages();
  auto buttons = skinart::ButtonImages();
  images.insert(images.end(), buttons.begin(), buttons.end());
  std::sort(images.begin(), images.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });

  std::ofstream list(argv[2], std::ios::trunc);
  for (const auto& image : images) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    image.paint(cr);
    cairo_destroy(cr);
    std::filesystem::path file = std::filesystem::absolute(folder / image.name);
    bool saved = skinart::SavePng(surface, file.string());
    cairo_surface_destroy(surface);
    if (!saved) {
      std::fprintf(stderr, "skin_images: cannot write %s\n", file.c_str());
      return 1;
    }
    list << "skin/downloader/" << image.name << '|' << file.string() << "|644\n";
  }
  if (!list.flush()) {
    std::fprintf(stderr, "skin_images: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
