// The parts of CBT, one concern each, and who they lean on:
//
//   CBT (bt.cc) -> AlertLoop -> ResumeSaves -> SaveLedger, ResumeStore, ResumeWriter
//               |            -> TorrentJob  -> TorrentSession
//               |            -> DiskFull, ErrorLatch
//               -> TorrentFileMover -> TorrentJob, ResumeSaves, AlertWatch
//
// No part calls back into one above it.
#pragma once

#include "engine/alert_loop.h"
#include "engine/disk_full.h"
#include "engine/error_latch.h"
#include "engine/file_move.h"
#include "engine/resume_saves.h"
#include "engine/resume_store.h"
#include "engine/save_ledger.h"
#include "engine/torrent_job.h"
#include "engine/torrent_session.h"

class CLogFile;

struct CBT::Impl {
  Impl(const EngineConfig& config, CLogFile& log);
  // Deleting the session waits for its network thread; the loop has ended by
  // now. The resume writer finishes its queue after that.
  ~Impl() { session.Close(); }

  CLogFile& log;
  TorrentSession session;
  TorrentJob job;
  ResumeStore resume;
  SaveLedger ledger;
  ErrorLatch errors;
  DiskFull diskFull;
  // After the parts it reports into: its writer's thread ends first.
  ResumeSaves saves;
  AlertLoop loop;
  TorrentFileMover mover;
};
