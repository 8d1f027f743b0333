#include "app/crash_sender/sender_options.h"

#include <charconv>
#include <functional>
#include <map>

#include "base/core/utf8_path.h"

namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number* out, int base = 10) {
  std::string_view digits = text;
  if (base == 16 && (digits.starts_with("0x") || digits.starts_with("0X"))) digits.remove_prefix(2);
  if (digits.empty()) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *out, base);
  return ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

Result<SenderOptions> ParseSenderOptions(const std::vector<std::string>& arguments) {
  auto fail = [](const std::string& why) -> Result<SenderOptions> { return Outcome::Error(why); };
  if (arguments.empty()) return fail("missing mode (crash or offer)");
  SenderOptions options;
  if (arguments[0] == "crash")
    options.mode = SenderMode::kCrash;
  else if (arguments[0] == "offer")
    options.mode = SenderMode::kOffer;
  else
    return fail("unknown mode '" + arguments[0] + "'");

  CrashFacts& crash = options.crash;
  using Setter = std::function<bool(const std::string&)>;
  auto text = [](auto* field) {
    return Setter([field](const std::string& v) {
      *field = v;
      return true;
    });
  };
  auto path = [](std::filesystem::path* field) {
    return Setter([field](const std::string& v) {
      *field = PathFromUtf8(v);
      return true;
    });
  };
  auto number = [](auto* field) {
    return Setter([field](const std::string& v) { return ParseNumber(v, field); });
  };
  const std::map<std::string, Setter> flags = {
      {"--pid", number(&crash.pid)},
      {"--tid", number(&crash.tid)},
      {"--signal", number(&crash.signal)},
      {"--code", number(&crash.code)},
      {"--address",
       Setter([&](const std::string& v) { return ParseNumber(v, &crash.address, 16); })},
      {"--window", number(&crash.window)},
      {"--screenshot-quality", number(&crash.screenshot_quality)},
      {"--reason", text(&crash.reason)},
      {"--context",
       Setter([&](const std::string& v) { return ParseNumber(v, &crash.context, 16); })},
      {"--frame", Setter([&](const std::string& v) { return ParseNumber(v, &crash.frame, 16); })},
      {"--reports", path(&options.reports)},
      {"--logs", path(&options.logs)},
      {"--app-name", text(&options.app_name)},
      {"--app-version", text(&options.app_version)},
      {"--url", text(&options.upload_url)},
      {"--privacy", text(&options.privacy_url)},
      {"--language", path(&options.language_file)},
      {"--after-crash", Setter([&](const std::string& v) {
         options.after_crash = v == "1";
         return true;
       })},
  };
  for (std::size_t i = 1; i < arguments.size(); i += 2) {
    auto flag = flags.find(arguments[i]);
    if (flag == flags.end()) return fail("unknown argument '" + arguments[i] + "'");
    if (i + 1 >= arguments.size()) return fail("no value for " + arguments[i]);
    if (!flag->second(arguments[i + 1]))
      return fail("bad value '" + arguments[i + 1] + "' for " + arguments[i]);
  }
  if (options.reports.empty()) return fail("no report folder given");
  if (options.mode == SenderMode::kCrash && crash.pid <= 0) return fail("no process id given");
  if (crash.screenshot_quality < 0 || crash.screenshot_quality > 100)
    return fail("screenshot quality out of range");
  return options;
}

std::vector<std::string> OfferArguments(const SenderOptions& options) {
  return {"offer",
          "--reports",
          PathToUtf8(options.reports),
          "--logs",
          PathToUtf8(options.logs),
          "--app-name",
          options.app_name,
          "--app-version",
          options.app_version,
          "--url",
          options.upload_url,
          "--privacy",
          options.privacy_url,
          "--language",
          PathToUtf8(options.language_file),
          "--after-crash",
          "1"};
}
