// Desktop notifications through the notification service of the session bus.
// A notification comes with a "default" action: when the player clicks it, the
// activation callback runs on the window thread. Without a notification
// service nothing is shown and the log gets one line at most.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/desktop/bus_link_gtk.h"
#include "base/desktop/desktop_session.h"

namespace desktop {

class DesktopNotifier {
 public:
  explicit DesktopNotifier(std::shared_ptr<BusLink> sessionBus, LogSink log);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // Shows text; activated runs when the player clicks the notification.
  void Show(const NotificationText& text, std::function<void()> activated);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  std::shared_ptr<BusLink> bus_;
};

}  // namespace desktop
