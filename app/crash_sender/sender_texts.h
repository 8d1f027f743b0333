// The texts the sender shows, read from its language file (UTF-8 INI). A text
// missing from the file falls back to the built-in Chinese one.
#pragma once

#include <filesystem>
#include <string>

struct SenderTexts {
  std::string title;
  std::string heading;
  std::string body;
  std::string pending_heading;
  std::string pending_body;  // "{count}" stands for the number of reports
  std::string send;
  std::string dont_send;
  std::string privacy;
  std::string result_title;
  std::string sent;
  std::string failed;
};

SenderTexts LoadSenderTexts(const std::filesystem::path& language_file);

// pending_body with {count} replaced.
std::string PendingBody(const SenderTexts& texts, std::size_t count);
