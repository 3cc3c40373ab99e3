// Writes an image record as an XWD file (version 7): black and white
// (1 bit per pixel), grey (8 bits), colour-mapped (8 or 16 bits) or true
// colour (32 bits, no colour map).
#include <Xm/QImage.h>

#include "runtime/replacefile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kWindowName[] = "XPaint Image";

enum class Kind { BlackWhite, Grey, Rgb, Mapped };

void Put32(std::vector<unsigned char> &out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

void Put16(std::vector<unsigned char> &out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

}  // namespace

extern "C" int WriteXWD(const char *path, ImageRec *image) {
  if (!path || !image || image->width < 0 || image->height < 0) return 1;
  // A grey flag goes with a map of up to 256 entries; a record that sets it
  // with another map size is written by its map size, so that the header
  // always describes the pixels that follow.
  Kind kind = image->black_white                                    ? Kind::BlackWhite
              : image->grey && image->map_size > 0 && image->map_size <= 256 ? Kind::Grey
              : image->map_size <= 0                                 ? Kind::Rgb
                                                                     : Kind::Mapped;
  uint32_t width = static_cast<uint32_t>(image->width);
  uint32_t height = static_cast<uint32_t>(image->height);
  uint32_t map_size = image->map_size > 0 ? static_cast<uint32_t>(image->map_size) : 0;
  bool wide = kind == Kind::Mapped && map_size > 256;

  uint32_t depth, unit, bpp, bytes_per_line, vclass, bits_rgb, entries, ncolors;
  uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
  switch (kind) {
    case Kind::BlackWhite:
      depth = 1, unit = 8, bpp = 1, bytes_per_line = (width + 7) / 8, vclass = StaticGray;
      bits_rgb = 1, entries = ncolors = map_size;
      break;
    case Kind::Grey:
      depth = 8, unit = 8, bpp = 8, bytes_per_line = width, vclass = StaticGray;
      bits_rgb = 8, entries = ncolors = map_size;
      break;
    case Kind::Rgb:
      depth = 24, unit = 32, bpp = 32, bytes_per_line = 4 * width, vclass = DirectColor;
      red_mask = 0xff0000, green_mask = 0xff00, blue_mask = 0xff;
      bits_rgb = 24, entries = 256, ncolors = 0;
      break;
    default:
      depth = wide ? 16 : 8, unit = 8, bpp = depth, bytes_per_line = wide ? 2 * width : width;
      vclass = PseudoColor, bits_rgb = depth, entries = ncolors = map_size;
      break;
  }

  std::vector<unsigned char> out;
  const uint32_t header_size = 100 + sizeof kWindowName;
  const uint32_t header[25] = {header_size, 7, ZPixmap, depth, width, height, 0, MSBFirst,
                               unit, MSBFirst, unit, bpp, bytes_per_line, vclass,
                               red_mask, green_mask, blue_mask, bits_rgb, entries, ncolors,
                               width, height, 0, 0, 0};
  for (uint32_t v : header) Put32(out, v);
  out.insert(out.end(), kWindowName, kWindowName + sizeof kWindowName);

  if (kind != Kind::Rgb) {
    for (uint32_t i = 0; i < ncolors; i++) {
      Put32(out, i);
      unsigned r, g, b;
      if (kind == Kind::BlackWhite) {
        r = g = b = (i * 65535u) & 0xffff;
      } else if (kind == Kind::Grey) {
        r = g = b = (i * 256u) & 0xffff;
      } else {
        r = image->map[3 * i] * 256u;
        g = image->map[3 * i + 1] * 256u;
        b = image->map[3 * i + 2] * 256u;
      }
      Put16(out, r);
      Put16(out, g);
      Put16(out, b);
      out.push_back(DoRed | DoGreen | DoBlue);
      out.push_back(0);
    }
  }

  // Wherever fopen(path, "w") writes: a plain file is replaced whole, so
  // it keeps the old picture until the new one is on the disk.
  quonfile::ReplacingFile file(path, quonfile::ReplacingFile::NO_BACKUP,
                               quonfile::ReplacingFile::AS_OPEN_WRITES);
  FILE *f = file.Stream();
  if (!f) return 1;
  bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
  const unsigned char *data = image->data;
  std::vector<unsigned char> row;
  for (uint32_t y = 0; ok && data && y < height; y++) {
    row.clear();
    if (kind == Kind::Rgb) {
      const unsigned char *p = data + static_cast<size_t>(y) * width * 3;
      for (uint32_t x = 0; x < width; x++, p += 3) {
        row.push_back(0);
        row.insert(row.end(), p, p + 3);
      }
    } else if (kind == Kind::BlackWhite) {
      const unsigned char *p = data + static_cast<size_t>(y) * width;
      row.assign(bytes_per_line, 0);
      for (uint32_t x = 0; x < width; x++)
        if (p[x]) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    } else if (!wide) {
      const unsigned char *p = data + static_cast<size_t>(y) * width;
      row.assign(p, p + width);
    } else {
      const unsigned char *p = data + static_cast<size_t>(y) * width * 2;
      for (uint32_t x = 0; x < width; x++) {
        uint16_t v;
        memcpy(&v, p + 2 * x, 2);
        Put16(row, v);
      }
    }
    ok = fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  // A write that failed (a full disk) must not be reported as a saved file.
  return ok && file.Commit() ? 0 : 1;
}
