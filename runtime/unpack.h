// The unpacked text of a compressed file, read a piece at a time: the gzip
// format (deflate, one member after another) and the older compress format
// (LZW, ".Z"), which the unpacker the XPM library runs tells apart by their
// first bytes, whatever the file's name. Only as much of the file is read
// as the text asked for needs, so that what a compressed picture holds can
// be found out before anything reads it whole.
#pragma once

#include <cstddef>
#include <memory>

namespace quonunpack {

class Unpacker {
 public:
  virtual ~Unpacker() = default;
  // Up to `size` bytes of the text into `out`; fewer only at its end, 0
  // there, where the file breaks off or where it is no compressed data.
  virtual size_t Read(char *out, size_t size) = 0;
  // Whether the text ended before the packed data did: the file breaks off
  // or goes on with bytes that are no packed data, or with data that the
  // unpackers the XPM library runs (gzip -d, uncompress) would read in
  // another way or not at all. The text given before is what they give,
  // as far as they give it.
  bool Refused() const { return refused_; }

 protected:
  bool refused_ = false;
};

// The unpacker of the open file from its start (the descriptor stays the
// caller's and is read with pread, in pieces of `piece` bytes); null for a
// file that begins as neither format.
std::unique_ptr<Unpacker> Open(int fd, size_t piece = 16384);

}  // namespace quonunpack
