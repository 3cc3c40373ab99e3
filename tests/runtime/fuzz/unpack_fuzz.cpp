/*
 * Fuzz target over the unpacker of compressed pictures (gzip and compress):
 * every input is unpacked twice, once in the unpacker's usual pieces and
 * once a few bytes at a time, and both must give the same text and end it
 * the same way (at the end of the data, or refusing the stream), so a
 * decoder that reads outside its tables or its input shows, and so does
 * one whose result depends on where a read stops. The text is read up to
 * a bound, as a picture's head is. (Whether it reads as uncompress and
 * gzip -d do, the unpacker's tests show beside them.)
 *
 * Built with clang and libFuzzer (tests/runtime/fuzz/CMakeLists.txt).
 */
#include "unpack.h"
#include "support/files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string g_path;

// The unpacked text, up to 4 MiB of it, read from the file in pieces of
// `piece` bytes and handed out in reads of `chunk` bytes, and whether the
// unpacker refused the stream where the text ended.
std::string Unpacked(int fd, size_t piece, size_t chunk) {
  std::string text;
  auto unpacker = quonunpack::Open(fd, piece);
  if (!unpacker) return "(not compressed)";
  char buf[4096];
  while (text.size() < (4u << 20)) {
    const size_t n = unpacker->Read(buf, chunk < sizeof buf ? chunk : sizeof buf);
    if (n == 0) return text + (unpacker->Refused() ? "(refused)" : "(end)");
    text.append(buf, n);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static quontest::TempDir scratch("quon-fuzz-unpack");
  if (scratch.Path().empty()) abort();
  g_path = scratch.File("input.gz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!quontest::WriteBytes(g_path, quontest::Bytes(data, data + size))) abort();
  const int fd = open(g_path.c_str(), O_RDONLY);
  if (fd < 0) abort();
  const std::string whole = Unpacked(fd, 16384, 4096);
  const std::string bytewise = Unpacked(fd, 3, 5);
  close(fd);
  if (whole != bytewise) abort();
  return 0;
}
