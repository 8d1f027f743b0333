#include "ui/main/error_text.h"

#include "base/core/text.h"
#include "ui/texts/bramble_texts.h"

std::string TorrentErrorText(const char* filename, const char* message) {
  std::string text = StartRefusedText(message ? message : "");
  if (filename && *filename) text += std::string("（") + filename + "）";
  return text;
}

std::string StartRefusedText(const std::string& reason) {
  return std::string(texts::kDownloadErrorPrefix) + reason;  // utf8-merge
}

std::string TorrentErrorAdvice(const std::string& line) {
  return line + std::string(texts::kTorrentErrorAdvice);  // utf8-merge
}

std::string StartRefusedAdvice(const std::string& line) {
  return line + std::string(texts::kStartRefusedAdvice);  // utf8-merge
}
