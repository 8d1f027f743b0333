// One HTTP POST of a form body, answer discarded.
#pragma once

#include <chrono>

// A report must never hold its thread for long: the window and the torrent
// thread wait for it. A dead or silent server costs at most these times.
struct PostLimits {
  std::chrono::milliseconds connect{3000};
  std::chrono::milliseconds total{5000};
};

// POSTs body (application/x-www-form-urlencoded) to url through one easy handle
// of the HTTP library; redirects are not followed and nothing is retried. True
// when an answer arrived, whatever its status; callers are free to ignore it.
// The HTTP library's process-wide set-up happens at start-up.
bool PostForm(const char* url, const char* body, const PostLimits& limits = PostLimits{});
