#include <windows.h>
// bcrypt.h needs the types windows.h brings.
#include <bcrypt.h>

#include <algorithm>
#include <optional>

#include "app/crash_sender/report_upload.h"
#include "report/http_exchange_win32.h"

namespace {

constexpr std::chrono::seconds kConnectTimeout{15};
constexpr std::chrono::seconds kTransferTimeout{300};

// The archive's MD5 in lower-case hex, through Windows' own hashing (CNG).
std::optional<std::string> Md5Hex(const std::string& bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0)))
    return std::nullopt;
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[16] = {};
  bool hashed = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  // One call per piece: a ULONG counts the bytes of each.
  constexpr std::size_t kPiece = 1u << 30;
  for (std::size_t at = 0; hashed && at < bytes.size(); at += kPiece) {
    const std::size_t size = std::min(kPiece, bytes.size() - at);
    hashed = BCRYPT_SUCCESS(
        BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)),
                       static_cast<ULONG>(size), 0));
  }
  if (hashed) hashed = BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
  if (hash != nullptr) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!hashed) return std::nullopt;

  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0Fu];
  }
  return hex;
}

}  // namespace

UploadResult UploadReport(const ReportUpload& upload) {
  const std::optional<std::string> md5 = Md5Hex(upload.archive);
  if (!md5) {
    UploadResult result;
    result.error = "no MD5 of the report (BCrypt)";
    return result;
  }
  const MultipartForm form = ReportForm(upload, *md5);
  // WinHTTP refuses anything but an http(s) address before sending.
  const HttpAnswer answer =
      ExchangeOnce(HttpPost{upload.url, form.content_type, form.body},
                   {std::chrono::milliseconds(kConnectTimeout), kTransferTimeout});
  return ReadReceiverAnswer(answer.arrived, static_cast<long>(answer.status), answer.body,
                            answer.error);
}
