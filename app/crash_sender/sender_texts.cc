#include "app/crash_sender/sender_texts.h"

#include "base/core/text.h"
#include "base/system/ini_file.h"

namespace {

std::string Read(const std::filesystem::path& file, const wchar_t* section, const wchar_t* key,
                 const char* fallback) {
  std::wstring value = GetPrivateProfileString(section, key, L"", file);
  return value.empty() ? fallback : WideToUtf8(value);
}

}  // namespace

SenderTexts LoadSenderTexts(const std::filesystem::path& file) {
  SenderTexts texts;
  texts.title = Read(file, L"Dialog", L"Title", "错误报告");
  texts.heading = Read(file, L"Dialog", L"Heading", "很抱歉，程序遇到问题，需要关闭。");
  texts.body = Read(file, L"Dialog", L"Body", "是否发送错误报告？");
  texts.pending_heading = Read(file, L"Dialog", L"PendingHeading", "程序上次运行时遇到了问题。");
  texts.pending_body = Read(file, L"Dialog", L"PendingBody", "有 {count} 份错误报告尚未发送。");
  texts.send = Read(file, L"Dialog", L"Send", "发送报告");
  texts.dont_send = Read(file, L"Dialog", L"DontSend", "不发送");
  texts.privacy = Read(file, L"Dialog", L"Privacy", "隐私政策");
  texts.result_title = Read(file, L"Result", L"Title", "错误报告");
  texts.sent = Read(file, L"Result", L"Sent", "错误报告已发送。");
  texts.failed = Read(file, L"Result", L"Failed", "错误报告发送失败。");
  return texts;
}

std::string PendingBody(const SenderTexts& texts, std::size_t count) {
  std::string body = texts.pending_body;
  const std::string marker = "{count}";
  if (auto at = body.find(marker); at != std::string::npos)
    body.replace(at, marker.size(), std::to_string(count));
  return body;
}
