// A thread-safe reference to a live window for other threads: "send" runs a
// task on the window thread and waits for it, "post" queues it. Once the
// window is gone both return false at once and never run the task, so a
// thread that reports to a window being torn down cannot deadlock. Tasks keep
// running while the window thread sits in a modal loop or a message box.
#pragma once

#include <functional>
#include <memory>

namespace toolkit {

namespace detail {
struct WindowLink;
}

class WindowHandle {
 public:
  WindowHandle() = default;
  explicit WindowHandle(std::shared_ptr<detail::WindowLink> link) : link_(std::move(link)) {}

  // Runs task on the window thread and returns after it ran (true). Called on
  // the window thread it runs at once. False, task not run, when the window
  // is gone or goes away before the task could start.
  bool Send(std::function<void()> task) const;
  // Queues task for the window thread; false when the window is already gone.
  // A queued task is dropped if the window goes away before it runs.
  bool Post(std::function<void()> task) const;
  bool IsAlive() const;

 private:
  std::shared_ptr<detail::WindowLink> link_;
};

namespace detail {
// Created with the window, marked dead when it is destroyed.
std::shared_ptr<WindowLink> MakeWindowLink();
void KillWindowLink(WindowLink& link);
}  // namespace detail

}  // namespace toolkit
