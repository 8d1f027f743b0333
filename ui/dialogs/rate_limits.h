// The part of the torrent engine the two dialogs talk to. The dialogs hold it
// through this narrow interface so their logic runs in tests without a
// session; EngineRateLimits is the real one over CBT.
#pragma once

class CBT;

namespace dialogs {

class IRateLimits {
 public:
  virtual ~IRateLimits() = default;
  // Bytes per second; 0 means unlimited.
  virtual int GetDownloadLimit() = 0;
  virtual void SetDownloadLimit(int bytesPerSecond) = 0;
  virtual int GetUploadLimit() = 0;
  virtual void SetUploadLimit(int bytesPerSecond) = 0;
};

// Forwards to the engine, which it does not own.
class EngineRateLimits : public IRateLimits {
 public:
  explicit EngineRateLimits(CBT& engine) : engine_(engine) {}
  int GetDownloadLimit() override;
  void SetDownloadLimit(int bytesPerSecond) override;
  int GetUploadLimit() override;
  void SetUploadLimit(int bytesPerSecond) override;

 private:
  CBT& engine_;
};

}  // namespace dialogs
