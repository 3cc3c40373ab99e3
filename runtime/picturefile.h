// The picture files the libraries behind the runtime open for a name, and
// what their first bytes tell of the picture, so that a file is checked
// before any library opens it: a FIFO or a device found there would hold
// the program, a file that holds no picture would be read to its end, and a
// picture too big for a screen would be read whole into memory.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace quonpicture {

// The file the XPM library opens for the name: the name itself, else
// "<name>.Z", else "<name>.gz" (which it unpacks), the first of them that
// can be opened for reading; "" for none.
std::string XpmLibraryFile(const std::string &name);

// Whether the library unpacks the file it opens before reading it.
bool Compressed(const std::string &file);

// The file Motif's image cache opens for an image name on the display when
// the name is no image it holds already: the name itself where it can be
// read, else, for a name without a leading '/', the first file of that name
// in the cache's icon folders and then its bitmap folders (XBMLANGPATH, or
// the folders under $XAPPLRESDIR, $HOME and the system's that XmGetPixmap's
// documentation lists); "" for none.
std::string ImageCacheFile(Display *dpy, const std::string &name);

// The size the first bytes of the open file give its picture: an XPM file
// (its values), an X bitmap or XPM 1 file (their "#define" lines), a PNG or
// a JPEG file. False for a file that begins as none of them; only the start
// of the file is read.
bool PictureSize(int fd, unsigned long *width, unsigned long *height);

// Whether a picture of that size fits a screen of the other: no side
// longer than X draws and no more pixels than the screen shows.
bool FitsScreen(unsigned long width, unsigned long height, unsigned long screen_width,
                unsigned long screen_height);

}  // namespace quonpicture
