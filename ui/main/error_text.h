// What the window says when the download cannot go on: the engine stopped on
// an error, or the library refused the torrent at the start. UTF-8.
#pragma once

#include <string>

// "下载出错：<message>（<file>）"; without a file name the brackets are left
// out. Either argument may be null.
std::string TorrentErrorText(const char* filename, const char* message);
// The error line for a start the library refused, with its reason.
std::string StartRefusedText(const std::string& reason);

// The box's text below the line: the line and what the player can do next.
std::string TorrentErrorAdvice(const std::string& line);
std::string StartRefusedAdvice(const std::string& line);
