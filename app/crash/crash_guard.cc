#include "app/crash/crash_guard.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>

#include "app/crash/crash_handlers.h"
#include "app/crash/report_layout.h"
#include "app/crash/sender_command.h"
#include "base/core/build_settings.h"
#include "base/core/folders.h"
#include "base/core/utf8_path.h"
#include "base/system/process.h"

namespace {

constexpr char kLanguageFileName[] = "crash-sender.lang.ini";
constexpr char kReportFolderName[] = "crash_reports";
constexpr char kLogFolderName[] = "logs";

std::mutex g_lock;
std::unique_ptr<SenderCommand> g_command;
CrashGuardConfig g_config;

std::filesystem::path OrBeside(const std::filesystem::path& chosen, const char* name) {
  return chosen.empty() ? GetModuleFolder() / name : chosen;
}

bool IsHttpAddress(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// Arguments that both the crash run and the offer run of the sender take.
std::vector<std::string> SharedArguments(const CrashGuardConfig& config) {
  return {"--reports",     PathToUtf8(config.report_folder),
          "--logs",        PathToUtf8(config.log_folder),
          "--app-name",    config.app_name,
          "--app-version", config.app_version,
          "--url",         config.upload_url,
          "--privacy",     config.privacy_url,
          "--language",    PathToUtf8(config.language_file)};
}

Outcome Failure(std::string reason) {
  return Outcome::Error(std::move(reason));
}

}  // namespace

CrashGuardConfig DownloaderCrashGuardConfig() {
  CrashGuardConfig config;
  config.app_name = "downloader";
  config.app_version = build_settings::kVersion;
  config.upload_url = build_settings::kCrashUploadUrl;
  config.privacy_url = build_settings::kPrivacyUrl;
  return config;
}

Outcome InstallCrashGuard(const CrashGuardConfig& requested) {
  std::lock_guard lock(g_lock);
  if (g_command) return Failure("The crash guard is already installed.");

  CrashGuardConfig config = requested;
  config.sender_program = OrBeside(config.sender_program, kSenderProgramName);
  config.language_file = OrBeside(config.language_file, kLanguageFileName);
  config.report_folder = OrBeside(config.report_folder, kReportFolderName);
  config.log_folder = OrBeside(config.log_folder, kLogFolderName);

  if (config.app_name.empty()) return Failure("No application name given.");
  if (!IsHttpAddress(config.upload_url))
    return Failure("The upload address is not an HTTP address: '" + config.upload_url + "'.");
  if (!IsExecutableFile(config.sender_program))
    return Failure("Cannot find the crash sender '" + PathToUtf8(config.sender_program) + "'.");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(config.language_file, ec))
    return Failure("Cannot find the language file '" + PathToUtf8(config.language_file) + "'.");
  std::filesystem::create_directories(config.report_folder, ec);
  if (!std::filesystem::is_directory(config.report_folder, ec) || !CanWriteTo(config.report_folder))
    return Failure("Cannot write to the report folder '" + PathToUtf8(config.report_folder) + "'.");

  auto command =
      std::make_unique<SenderCommand>(PathToUtf8(config.sender_program), SharedArguments(config));
  command->SetScreenshotQuality(config.screenshot_quality);
  if (Outcome handlers = InstallCrashHandlers(command.get()); !handlers) return handlers;
  g_command = std::move(command);
  g_config = config;

  if (!ListPendingReports(config.report_folder).empty()) {
    std::vector<std::string> arguments = SharedArguments(config);
    arguments.insert(arguments.begin(), "offer");
    // A failure here only delays the offer to a later start.
    (void)StartDetached(config.sender_program, arguments, config.report_folder);
  }
  return Outcome::Ok();
}

void AddCrashGuardScreenshot(int jpeg_quality) {
  std::lock_guard lock(g_lock);
  if (!g_command || jpeg_quality < 1 || jpeg_quality > 100) return;
  g_config.screenshot_quality = jpeg_quality;
  g_command->SetScreenshotQuality(jpeg_quality);
}

void SetCrashGuardWindow(unsigned long window) {
  SetCrashHandlersWindow(window);
}

void SetCrashGuardFrame(const PaintedFrameRecord* frame) {
  std::lock_guard lock(g_lock);
  if (g_command) g_command->SetFrame(reinterpret_cast<std::uintptr_t>(frame));
}

void UninstallCrashGuard() {
  std::lock_guard lock(g_lock);
  if (!g_command) return;
  RemoveCrashHandlers();
  g_command.reset();
}

bool CrashGuardInstalled() {
  std::lock_guard lock(g_lock);
  return g_command != nullptr;
}
