// The display-free half of the XWD reader, inside the runtime library.
#pragma once
#include <Xm/QImage.h>

#include "runtime/picturefile.h"

#include <vector>

// Reads an XWD file into an image laid out as the file says (its header in
// host byte order, its colour entries) after checking the header against
// the file's size; NULL after a message. The file is closed on every path.
XImage *LoadXWDFile(const char *path, XWDFileHeader *header, std::vector<XColor> *colours);

// What the file at the path holds for the XWD reader, without reading its
// image: kMissing, kNotPlain, kNotPicture for a header the reader refuses,
// kTooLarge for an image beyond the bounds of every picture reader.
quonpicture::Verdict XwdFileVerdict(const char *path);
