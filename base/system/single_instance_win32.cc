// One downloader per folder on Windows: a named mutex in the session's local
// namespace is the lock (it lives as long as a handle of it is open, so it goes
// with the process however that ends), and a named pipe that only this user may
// open carries "bring your window to the front". Both names come from a hash of
// the folder's full path, spelled as the case-blind file system compares it.
#include <windows.h>
// After windows.h: the security descriptor's text form needs its types.
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "base/system/single_instance.h"

namespace {

constexpr char kPresentRequest[] = "present\n";
constexpr char kPresentAnswer[] = "ok\n";
constexpr DWORD kRequestLength = sizeof kPresentRequest - 1;
constexpr DWORD kAnswerLength = sizeof kPresentAnswer - 1;
// A later start sends its request right after connecting and closes once it has
// the answer; the window thread waits no longer than this for either.
constexpr DWORD kRequestWaitMs = 200;

// The folder as one string whatever its spelling: full, backslashes, no
// trailing separator, upper case as NTFS compares names.
std::wstring FolderKey(const std::filesystem::path& folder) {
  std::wstring path = folder.wstring();
  std::replace(path.begin(), path.end(), L'/', L'\\');
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size > 0) {
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length > 0 && length < size) path.assign(full.data(), length);
  }
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  if (!path.empty()) ::CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

// FNV-1a over the UTF-16 units: names of a fixed length, whatever the folder.
std::wstring FolderHash(const std::filesystem::path& folder) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const wchar_t unit : FolderKey(folder)) {
    hash ^= static_cast<std::uint16_t>(unit);
    hash *= 0x100000001b3ULL;
  }
  wchar_t text[17];
  std::swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::wstring MutexName(const std::filesystem::path& folder) {
  return L"Local\\bramble-" + FolderHash(folder);
}

// Pipe names are machine-wide: the session keeps two users' downloaders apart.
std::wstring PipeName(const std::filesystem::path& folder) {
  DWORD session = 0;
  ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  return L"\\\\.\\pipe\\bramble-" + std::to_wstring(session) + L"-" + FolderHash(folder);
}

// Full access for the user this process runs as, and nobody else.
PSECURITY_DESCRIPTOR CurrentUserOnly() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::unique_ptr<BYTE[]> buffer(new BYTE[size ? size : 1]);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  wchar_t* sid = nullptr;
  if (size && ::GetTokenInformation(token, TokenUser, buffer.get(), size, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &sid)) {
    const std::wstring text = std::wstring(L"D:P(A;;GA;;;") + sid + L")";
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                           &descriptor, nullptr);
    ::LocalFree(sid);
  }
  ::CloseHandle(token);
  return descriptor;
}

// One overlapped transfer on pipe, waited for up to milliseconds; what moved.
DWORD Transfer(HANDLE pipe, bool write, void* bytes, DWORD length, DWORD milliseconds) {
  OVERLAPPED overlapped = {};
  overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!overlapped.hEvent) return 0;
  DWORD moved = 0;
  const BOOL done = write ? ::WriteFile(pipe, bytes, length, nullptr, &overlapped)
                          : ::ReadFile(pipe, bytes, length, nullptr, &overlapped);
  if (done || ::GetLastError() == ERROR_IO_PENDING) {
    if (::WaitForSingleObject(overlapped.hEvent, milliseconds) != WAIT_OBJECT_0) {
      ::CancelIoEx(pipe, &overlapped);
    }
    // After a cancel this waits for the cancel to land, so the buffer is free.
    if (!::GetOverlappedResult(pipe, &overlapped, &moved, TRUE)) moved = 0;
  }
  ::CloseHandle(overlapped.hEvent);
  return moved;
}

// The server end of the pipe, opened for this user only, or none. The first
// instance: a pipe of that name made by anyone before us is no pipe of ours.
HANDLE CreatePipe(const std::filesystem::path& folder) {
  SECURITY_ATTRIBUTES security = {sizeof security, CurrentUserOnly(), FALSE};
  if (!security.lpSecurityDescriptor) return INVALID_HANDLE_VALUE;
  const HANDLE pipe = ::CreateNamedPipeW(
      PipeName(folder).c_str(),
      PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64, 64, 0,
      &security);
  ::LocalFree(security.lpSecurityDescriptor);
  return pipe;
}

}  // namespace

// The lock, and the pipe served beside the window's loop: a start that
// connects and says nothing never wakes the window. A whole request waits for
// the window to take it, and only then is it answered: a later start hears
// back only from a window that heard it.
struct SingleInstance::Held {
  HANDLE lock = nullptr;
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE asked = nullptr;  // manual reset: set while a whole request waits
  HANDLE taken = nullptr;  // auto reset: the window took it
  HANDLE stop = nullptr;
  std::thread server;

  ~Held() {
    if (server.joinable()) {
      ::SetEvent(stop);
      server.join();
    }
    if (pipe != INVALID_HANDLE_VALUE) ::CloseHandle(pipe);
    for (HANDLE handle : {asked, taken, stop}) {
      if (handle) ::CloseHandle(handle);
    }
    // The last handle closed, the name is free for the next start.
    if (lock) ::CloseHandle(lock);
  }

  void Serve() {
    const HANDLE connected = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!connected) return;
    for (;;) {
      OVERLAPPED overlapped = {};
      overlapped.hEvent = connected;
      ::ResetEvent(connected);
      bool client = ::ConnectNamedPipe(pipe, &overlapped) != FALSE;
      if (!client) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_PIPE_CONNECTED) {
          client = true;
        } else if (error == ERROR_IO_PENDING) {
          const HANDLE waits[] = {stop, connected};
          const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
          DWORD ignored = 0;
          if (woken != WAIT_OBJECT_0 + 1) {
            // Stopping: the pending connect must end before its OVERLAPPED goes.
            ::CancelIoEx(pipe, &overlapped);
            ::GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
            break;
          }
          client = ::GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
        } else if (error != ERROR_NO_DATA) {
          break;  // the pipe is broken for good
        }
      }
      if (client && ReadRequest()) {
        ::SetEvent(asked);
        const HANDLE waits[] = {stop, taken};
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) break;
        Answer();
      }
      ::DisconnectNamedPipe(pipe);
      if (::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) break;
    }
    ::CloseHandle(connected);
  }

  // Whether the client asked, whole and in time, for the window.
  bool ReadRequest() {
    char request[kRequestLength] = {};
    return Transfer(pipe, false, request, kRequestLength, kRequestWaitMs) == kRequestLength &&
           std::equal(request, request + kRequestLength, kPresentRequest);
  }

  void Answer() {
    std::string answer = kPresentAnswer;
    Transfer(pipe, true, answer.data(), kAnswerLength, kRequestWaitMs);
    // Disconnecting drops what the client has not read yet: wait for it to
    // close its end first (the read ends then), or for the limit.
    char rest[1];
    Transfer(pipe, false, rest, sizeof rest, kRequestWaitMs);
  }
};

std::unique_ptr<SingleInstance> SingleInstance::Claim(const std::filesystem::path& folder) {
  auto held = std::make_unique<Held>();
  held->lock = ::CreateMutexW(nullptr, FALSE, MutexName(folder).c_str());
  const DWORD error = ::GetLastError();
  // Taken by another start; a name that exists with rights we lack is too.
  if ((held->lock && error == ERROR_ALREADY_EXISTS) ||
      (!held->lock && error == ERROR_ACCESS_DENIED))
    return nullptr;
  if (held->lock) {
    held->pipe = CreatePipe(folder);
    held->asked = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    held->taken = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    held->stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (held->pipe != INVALID_HANDLE_VALUE && held->asked && held->taken && held->stop)
      held->server = std::thread([raw = held.get()] { raw->Serve(); });
  }
  return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(held)));
}

SingleInstance::SingleInstance(std::unique_ptr<Held> held) : held_(std::move(held)) {}

SingleInstance::~SingleInstance() = default;

NativeHandle SingleInstance::ListenHandle() const {
  if (!held_->server.joinable()) return kNoNativeHandle;
  return reinterpret_cast<NativeHandle>(held_->asked);
}

// Windows hands the right to come forward over with AllowSetForegroundWindow;
// it has no activation tokens.
std::optional<std::string> SingleInstance::TakeRequest() {
  if (!held_->asked || ::WaitForSingleObject(held_->asked, 0) != WAIT_OBJECT_0) return std::nullopt;
  ::ResetEvent(held_->asked);
  ::SetEvent(held_->taken);
  return std::string();
}

bool AskRunningInstanceToPresent(const std::filesystem::path& folder,
                                 std::chrono::milliseconds timeout, std::string_view) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::wstring name = PipeName(folder);
  // The player just started us, so we may come to the front; the running
  // downloader may only when we hand that on.
  ::AllowSetForegroundWindow(ASFW_ANY);
  auto left = [&] {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<DWORD>(std::max<long long>(rest.count(), 0));
  };
  // The holder may have taken the lock a moment ago and not be listening yet,
  // or be busy with another start's request.
  while (true) {
    // Identification only: the holder learns who asks and cannot act as us.
    const HANDLE pipe = ::CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) {
      std::string request = kPresentRequest;
      char answer[kAnswerLength] = {};
      const bool answered =
          Transfer(pipe, true, request.data(), kRequestLength, left()) == kRequestLength &&
          Transfer(pipe, false, answer, kAnswerLength, left()) > 0;
      ::CloseHandle(pipe);
      return answered;
    }
    const DWORD error = ::GetLastError();
    if (left() == 0) return false;
    if (error == ERROR_PIPE_BUSY)
      ::WaitNamedPipeW(name.c_str(), std::min<DWORD>(left(), 100));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(left(), 100)));
  }
}
