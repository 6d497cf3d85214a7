/*
 * Packs text into gzip and then Base64, and reverses both steps in the opposite order. The zlib
 * work sits in two local functions on raw bytes, while the public methods add the Base64 layer,
 * the size and timing logs and the error lines. The file methods run the same conversion on a
 * file's content and write the result to the same path.
 */
#include "ZorvFramework/Scripts/Tools/Zip/ZipHelper.h"

#include <zlib.h>

#include <optional>
#include <vector>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"

namespace ZorvFramework {

namespace {
constexpr int kGzipWindow = 15 + 16;  // deflate with a gzip header and trailer

std::vector<uint8_t> Gzip(std::string_view in) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is asked after deflateInit2 because its answer depends on the settings and
  // wrapper chosen there.
  std::vector<uint8_t> out(deflateBound(&z, uLong(in.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);  // the bound fits the whole member
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Every member in turn, as gzip readers do; nullopt for damaged data.
std::optional<std::string> Gunzip(const std::vector<uint8_t>& in) {
  std::string out;
  z_stream z{};
  if (inflateInit2(&z, kGzipWindow) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = uInt(in.size());
  char buf[16384];
  int rc = Z_OK;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof(buf);
    rc = inflate(&z, Z_NO_FLUSH);
    // Only the filled part of the buffer is taken: with 16384 bytes offered and 16000 left over,
    // 384 are appended.
    out.append(buf, sizeof(buf) - z.avail_out);
    if (rc == Z_STREAM_END) {
      if (z.avail_in == 0) break;
      // Input remains after a complete member, so another one follows. inflateReset leaves the
      // input position alone, and decoding goes on there: members holding "ab" and "cd" give
      // "abcd".
      inflateReset(&z);
      continue;
    }
    // Input that stops early also ends here: inflate can make no progress and returns Z_BUF_ERROR,
    // so the check after the loop reports the data as damaged.
    if (rc != Z_OK) break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}
}  // namespace

std::string ZipHelper::ZipStr(std::string_view str) {
  Log::Log_FrameWork(Kivra::Format("zip before:{0}", str.size()));
  std::vector<uint8_t> packed = Gzip(str);
  Log::Log_FrameWork(Kivra::Format("zip end:{0}", packed.size()));
  return EncryptUtil::EncodeBase64(packed);
}

std::string ZipHelper::DeZipStr(std::string_view str) {
  TimeDebugger timer;
  timer.StartRecord();
  std::optional<std::vector<uint8_t>> packed = EncryptUtil::DecodeBase64(str);
  std::optional<std::string> text = packed ? Gunzip(*packed) : std::nullopt;
  timer.ShowCostTime("dezip");
  if (!text) {
    // packed still tells which step failed: it is empty when Base64 decoding did, and set when
    // only the gzip step did.
    Kivra::Log::Error(packed ? "dezip: the data is not gzip" : "dezip: the text is not Base64");
    return {};
  }
  return *text;
}

void ZipHelper::ZipFile(const std::string& path) {
  // If the file cannot be read, nothing is written.
  if (auto text = IOHelper::ReadFile(path)) IOHelper::WriteFile(path, ZipStr(*text));
}

void ZipHelper::DeZipFile(const std::string& path) {
  if (auto text = IOHelper::ReadFile(path)) IOHelper::WriteFile(path, DeZipStr(*text));
}

}  // namespace ZorvFramework
