// A call into the desktop (GIO, D-Bus) that may never come back: a metadata
// service that stopped answering, a session bus that accepts and says nothing.
// It runs on a thread of its own, and its caller waits no longer than it says;
// at the deadline the call's cancellable is cancelled, which ends any GIO call
// that honours it, and the caller goes on with a failure while the thread
// finishes (or not) on its own.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>

#include "base/core/outcome.h"

namespace desktop {

// The outcome of work(cancellable), or a failure naming what when wait
// passed first.
Outcome RunBounded(std::function<Outcome(GCancellable*)> work, std::chrono::milliseconds wait,
                   const std::string& what);

}  // namespace desktop
