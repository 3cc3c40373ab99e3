/*
 * The picture files that generation compiles into the program ("Include
 * (with #include)"): each is checked as the designer checks the picture it
 * shows, and one it refuses (missing, not a plain file, no XPM picture, too
 * large) is left out of the program rather than handed to the compiler,
 * which would stop at it or read a gigabyte.
 */
#ifndef QUON_MODEL_PICTUREINCLUDE_H
#define QUON_MODEL_PICTUREINCLUDE_H

#include "model/records.h"
#include "runtime/picturefile.h"

#include <map>
#include <string>
#include <vector>

/* A picture file generation left out, as the project names it, and why. */
struct LeftOutPicture {
  std::string name;
  quonpicture::Verdict why;
};

/* The file the compiler includes for the name `#include "name"` in the
   program source: a name with a leading '/' itself; another first in the
   source's folder (the project's), then in the include folders the
   Makefile and the compiler give (the installation's, /usr/local/include,
   /usr/include); the one in the source's folder where none of them has it. */
std::string IncludedPictureFile(const PrjRec *prj, const char *name);

/*
 * One generation of the program source: while it lives, each picture is
 * checked once (the include line and the code that uses its data agree),
 * and those left out are listed in the order met. Without one every
 * picture counts as included, as for the code of a single widget.
 */
class PictureIncludeScope {
 public:
  PictureIncludeScope();
  ~PictureIncludeScope();
  PictureIncludeScope(const PictureIncludeScope &) = delete;
  PictureIncludeScope &operator=(const PictureIncludeScope &) = delete;
  const std::vector<LeftOutPicture> &LeftOut() const { return leftOut_; }

 private:
  friend bool PictureIncluded(const PrjRec *prj, const char *name);
  PictureIncludeScope *outer_;
  std::map<std::string, bool> checked_;
  std::vector<LeftOutPicture> leftOut_;
};

/* Whether the generation under way compiles the picture the project names
   into the program: its file (IncludedPictureFile) holds an XPM picture
   that passes the designer's check (quonpicture::XpmVerdict). True outside
   a generation and for an empty name. */
bool PictureIncluded(const PrjRec *prj, const char *name);

#endif
