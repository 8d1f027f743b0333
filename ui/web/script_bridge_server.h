// Window side of jsToNative: a Unix socket in a private folder that the web
// process extension connects to. Requests are answered on the GTK thread through
// fd watches on the default main context, so they are served inside modal loops
// too, and a handler may safely touch widgets.
#pragma once

#include <glib.h>

#include <filesystem>
#include <functional>
#include <map>

#include "ui/web/bridge_protocol.h"

class CScriptBridgeServer {
 public:
  using Handler = std::function<web_bridge::Reply(const web_bridge::Request&)>;

  CScriptBridgeServer() = default;
  ~CScriptBridgeServer();
  CScriptBridgeServer(const CScriptBridgeServer&) = delete;
  CScriptBridgeServer& operator=(const CScriptBridgeServer&) = delete;

  // Creates the private folder and the listening socket; false when either fails.
  bool Start(Handler handler);
  void Stop();

  const std::filesystem::path& SocketPath() const { return socketPath_; }

 private:
  static gboolean OnAcceptReady(gint fd, GIOCondition condition, gpointer self);
  static gboolean OnClientReady(gint fd, GIOCondition condition, gpointer self);
  // Serves one request; false drops the connection.
  bool Serve(int fd);
  void DropClient(int fd);

  Handler handler_;
  std::filesystem::path folder_;
  std::filesystem::path socketPath_;
  int listenFd_ = -1;
  guint listenWatch_ = 0;
  std::map<int, guint> clients_;  // fd -> watch id
};
