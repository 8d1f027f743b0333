#include "engine/alert_log.h"

#include <cstdarg>
#include <cstdio>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// The operation numbers readers of our logs know start at "bittorrent" = 0;
// this library put "unknown" in front of them.
int LegacyOperationNumber(lt::operation_t op) {
  return static_cast<int>(op) - 1;
}

}  // namespace

std::string AlertLogLine(const lt::alert* alert) {
  const std::string message = alert->message();
  const char* text = message.c_str();
  if (auto* a = lt::alert_cast<lt::tracker_error_alert>(alert))
    return Format("tracker_error_alert(%s,%s,times;%d)\r\n", a->failure_reason(), text,
                  a->times_in_row);
  if (auto* a = lt::alert_cast<lt::tracker_warning_alert>(alert))
    return Format("tracker_warning_alert(%s,%s)\r\n", a->warning_message(), text);
  if (auto* a = lt::alert_cast<lt::scrape_reply_alert>(alert))
    return Format("scrape_reply_alert(%s,%d,%d)\r\n", text, a->incomplete, a->complete);
  if (lt::alert_cast<lt::scrape_failed_alert>(alert))
    return Format("scrape_failed_alert(%s)\r\n", text);
  if (auto* a = lt::alert_cast<lt::tracker_reply_alert>(alert))
    return Format("tracker_reply_alert(%d,%s)\r\n", a->num_peers, text);
  if (auto* a = lt::alert_cast<lt::tracker_announce_alert>(alert))
    return Format("tracker_announce_alert(%d,%s)\r\n", static_cast<int>(a->event), text);
  if (lt::alert_cast<lt::peer_error_alert>(alert)) return Format("peer_error_alert(%s)\r\n", text);
  if (lt::alert_cast<lt::peer_connect_alert>(alert))
    return Format("peer_connect_alert(%s)\r\n", text);
  if (auto* a = lt::alert_cast<lt::peer_disconnected_alert>(alert))
    return Format("peer_disconnected_alert(opt:%d,reason:%d,%s)\r\n", LegacyOperationNumber(a->op),
                  static_cast<int>(a->reason), text);
  if (lt::alert_cast<lt::save_resume_data_failed_alert>(alert))
    return Format("save_resume_data_failed_alert:(%s)\r\n", text);
  if (lt::alert_cast<lt::torrent_resumed_alert>(alert))
    return Format("torrent_resumed_alert(%s)\r\n", text);
  if (auto* a = lt::alert_cast<lt::portmap_error_alert>(alert))
    return Format("portmap_error_alert(%d,%d,%d,%s)\r\n", static_cast<int>(a->mapping),
                  static_cast<int>(a->map_transport), a->error.value(), text);
  if (auto* a = lt::alert_cast<lt::dht_announce_alert>(alert))
    return Format("dht_announce_alert(ip:%s,port:%d,%s)\r\n", a->ip.to_string().c_str(), a->port,
                  text);
  if (lt::alert_cast<lt::dht_error_alert>(alert)) return Format("dht_error_alert(%s)\r\n", text);
  // A corrupt peer: the piece it spoiled, then the ban that keeps it out.
  if (auto* a = lt::alert_cast<lt::hash_failed_alert>(alert))
    return Format("hash_failed_alert(piece:%d,%s)\r\n", static_cast<int>(a->piece_index), text);
  if (auto* a = lt::alert_cast<lt::peer_ban_alert>(alert))
    return Format("peer_ban_alert(ip:%s,port:%d,%s)\r\n", a->endpoint.address().to_string().c_str(),
                  a->endpoint.port(), text);
  return {};
}
