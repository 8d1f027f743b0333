#include "app/crash_sender/sender_texts.h"

#include "base/system/ini_file.h"

namespace {

std::string Read(const std::filesystem::path& file, const char* section, const char* key,
                 const char* fallback) {
  std::string value = GetPrivateProfileString(section, key, "", file);
  return value.empty() ? fallback : value;
}

}  // namespace

SenderTexts LoadSenderTexts(const std::filesystem::path& file) {
  SenderTexts texts;
  texts.title = Read(file, "Dialog", "Title", "错误报告");
  texts.heading = Read(file, "Dialog", "Heading", "很抱歉，程序遇到问题，需要关闭。");
  texts.body = Read(file, "Dialog", "Body", "是否发送错误报告？");
  texts.pending_heading = Read(file, "Dialog", "PendingHeading", "程序上次运行时遇到了问题。");
  texts.pending_body = Read(file, "Dialog", "PendingBody", "有 {count} 份错误报告尚未发送。");
  texts.send = Read(file, "Dialog", "Send", "发送报告");
  texts.dont_send = Read(file, "Dialog", "DontSend", "不发送");
  texts.privacy = Read(file, "Dialog", "Privacy", "隐私政策");
  texts.result_title = Read(file, "Result", "Title", "错误报告");
  texts.sent = Read(file, "Result", "Sent", "错误报告已发送。");
  texts.failed = Read(file, "Result", "Failed", "错误报告发送失败。");
  return texts;
}

std::string PendingBody(const SenderTexts& texts, std::size_t count) {
  std::string body = texts.pending_body;
  const std::string marker = "{count}";
  if (auto at = body.find(marker); at != std::string::npos)
    body.replace(at, marker.size(), std::to_string(count));
  return body;
}
