/*
 * Serves jsToNative over a Unix socket on the GLib default main context. Start makes a private
 * folder, binds and listens on a socket named "bridge" inside it, and watches the listener; each
 * accepted peer of the same user gets its own watch. Every readable event on a client serves one
 * framed request through handler_ and writes the encoded reply back, and a failure, hangup or
 * error drops that client. Stop, the destructor and an exit hook all remove the folder, and the
 * handler may call Stop while a request is being served.
 */
#include "ui/web/script_bridge_server.h"

#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "base/log/log_file.h"

namespace {

// XDG_RUNTIME_DIR counts only when set, non-empty and an existing directory; otherwise the system
// temp folder is used.
std::filesystem::path RuntimeBase() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime && *runtime && std::filesystem::is_directory(runtime))
    return runtime;
  return std::filesystem::temp_directory_path();
}

// Only processes of the same user may ask the window anything.
bool PeerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  // If the peer's credentials cannot be read, the connection is refused.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == ::getuid();
}

// The server lives until the process ends; its folder goes with it.
std::string g_folder_to_remove;

// Errors are ignored because this runs at process exit, where nothing could be done about them.
void RemoveFolderAtExit() {
  std::error_code ignored;
  if (!g_folder_to_remove.empty()) std::filesystem::remove_all(g_folder_to_remove, ignored);
}

}  // namespace

CScriptBridgeServer::~CScriptBridgeServer() {
  Stop();
}

bool CScriptBridgeServer::Start(Handler handler) {
  // A running server keeps its socket and its first handler; the new handler is not installed.
  if (listenFd_ >= 0) return true;
  handler_ = std::move(handler);

  // mkdtemp makes the folder 0700: nobody else can reach the socket inside.
  std::string pattern = (RuntimeBase() / "bramble-bridge-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    CLogFile::Instance().Write("web bridge: cannot create a private folder under %s\r\n",
                               pattern.c_str());
    return false;
  }
  folder_ = pattern;
  socketPath_ = folder_ / "bridge";
  // The exit hook is registered once per process; each later successful mkdtemp points it at the
  // newest folder.
  static const bool kRegistered = std::atexit(RemoveFolderAtExit) == 0;
  if (kRegistered) g_folder_to_remove = folder_.string();

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socketPath_.string();
  // sun_path must keep room for the terminating NUL, which the zeroed address supplies after
  // memcpy.
  if (path.size() >= sizeof address.sun_path) {
    CLogFile::Instance().Write("web bridge: socket path too long: %s\r\n", path.c_str());
    // Stop removes the folder made above, so a failed Start leaves nothing behind.
    Stop();
    return false;
  }
  std::memcpy(address.sun_path, path.data(), path.size());

  // The listener is non-blocking so accept4 returns instead of hanging if a pending connection has
  // vanished.
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0 ||
      ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 16) != 0) {
    CLogFile::Instance().Write("web bridge: cannot listen on %s: %s\r\n", path.c_str(),
                               std::strerror(errno));
    Stop();
    return false;
  }
  listenWatch_ = g_unix_fd_add(listenFd_, G_IO_IN, &CScriptBridgeServer::OnAcceptReady, this);
  return true;
}

void CScriptBridgeServer::Stop() {
  while (!clients_.empty()) DropClient(clients_.begin()->first);
  if (listenWatch_) g_source_remove(listenWatch_);
  listenWatch_ = 0;
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  folder_.clear();
  socketPath_.clear();
}

gboolean CScriptBridgeServer::OnAcceptReady(gint fd, GIOCondition, gpointer data) {
  auto* self = static_cast<CScriptBridgeServer*>(data);
  // Clients are left blocking, which is why the send and receive timeouts below are needed.
  int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  // A failed accept keeps the listener's watch alive for the next connection.
  if (client < 0) return G_SOURCE_CONTINUE;
  if (!PeerIsSameUser(client)) {
    ::close(client);
    return G_SOURCE_CONTINUE;
  }
  // A request arrives whole right after its sender wakes us; a stalled peer must
  // not freeze the window, so reads give up after a while.
  timeval limit{2, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  // The watch id is stored so DropClient and Stop can remove it.
  self->clients_[client] =
      g_unix_fd_add(client, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                    &CScriptBridgeServer::OnClientReady, self);
  return G_SOURCE_CONTINUE;
}

gboolean CScriptBridgeServer::OnClientReady(gint fd, GIOCondition condition, gpointer data) {
  auto* self = static_cast<CScriptBridgeServer*>(data);
  // Hangups and errors without readable data fall through and drop the client.
  if ((condition & G_IO_IN) && self->Serve(fd)) return G_SOURCE_CONTINUE;
  // Stop() may already have closed this client from inside the handler.
  if (self->clients_.erase(fd)) ::close(fd);
  // Removing the source this way ends the watch, so no g_source_remove is needed here.
  return G_SOURCE_REMOVE;
}

bool CScriptBridgeServer::Serve(int fd) {
  std::string body;
  // A frame that cannot be read, including one that times out, drops the connection.
  if (!web_bridge::ReadFrame(fd, body)) return false;
  auto request = web_bridge::DecodeRequest(body);
  if (!request) return false;
  // With no handler every request gets an empty reply.
  web_bridge::Reply reply = handler_ ? handler_(*request) : web_bridge::Reply();
  // The handler may have stopped the server (window closing): the fd is gone then.
  if (!clients_.count(fd)) return false;
  return web_bridge::WriteAll(fd, web_bridge::EncodeReply(reply));
}

// Unknown descriptors are ignored, which lets Stop's loop and OnClientReady race harmlessly.
void CScriptBridgeServer::DropClient(int fd) {
  auto found = clients_.find(fd);
  if (found == clients_.end()) return;
  g_source_remove(found->second);
  ::close(fd);
  clients_.erase(found);
}
