#include "ui/main/error_text.h"

#include "ui/texts/bramble_texts.h"

std::string TorrentErrorText(const char* filename, const char* message) {
  std::string text = StartRefusedText(message ? message : "");
  if (filename && *filename) text += std::string("（") + filename + "）";
  return text;
}

std::string StartRefusedText(const std::string& reason) {
  return texts::kDownloadErrorPrefix + reason;
}

std::string TorrentErrorAdvice(const std::string& line) {
  return line + texts::kTorrentErrorAdvice;
}

std::string StartRefusedAdvice(const std::string& line) {
  return line + texts::kStartRefusedAdvice;
}
