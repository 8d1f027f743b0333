// The download's progress where docks and task bars read it: the
// "com.canonical.Unity.LauncherEntry" Update signal on the session bus, tied
// to a desktop launcher by its file name ("application://<name>.desktop").
// Signals are broadcast; nobody needs to listen.
#pragma once

#include <memory>
#include <string>

#include "base/desktop/bus_link_gtk.h"

namespace desktop {

class LauncherEntry {
 public:
  LauncherEntry(const std::string& launcherFileName, std::shared_ptr<BusLink> sessionBus);

  // progress from 0 to 1; visible false hides the dock's bar.
  void Publish(double progress, bool visible);

  const std::string& AppUri() const { return appUri_; }

 private:
  std::string appUri_;
  std::string objectPath_;
  std::shared_ptr<BusLink> bus_;
};

}  // namespace desktop
