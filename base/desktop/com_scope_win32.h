// COM on the calling thread for as long as a scope lives. A thread that set up
// COM already keeps its apartment (the window thread has one); a thread
// without it, like the torrent thread at the finish, gets a single-threaded
// apartment that ends with the scope. Made and ended on one thread.
#pragma once

namespace desktop {

class ComScope {
 public:
  ComScope();
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

  // COM can be used on this thread (in whichever apartment it already had).
  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
  bool owned_ = false;  // this scope's initialisation must be balanced
};

}  // namespace desktop
