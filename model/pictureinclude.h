/*
 * The picture files that generation compiles into the program ("Include
 * (with #include)"): each is checked as the designer checks the picture it
 * shows, and one it refuses (missing, not a plain file, no XPM picture, too
 * large) is left out of the program rather than handed to the compiler,
 * which would stop at it or read a gigabyte. So is a picture the designer
 * shows that is no C text the compiler can include: a packed one (".Z",
 * ".gz") and an XPM picture of another form (XPM 1, plain XPM 2, Lisp),
 * which the program shows when it loads the picture when needed.
 */
#ifndef QUON_MODEL_PICTUREINCLUDE_H
#define QUON_MODEL_PICTUREINCLUDE_H

#include "model/records.h"
#include "runtime/picturefile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/* A picture file generation left out, as the project names it, and why:
   the verdict of its check, or, for a picture that passes it, the form the
   compiler cannot include. */
struct LeftOutPicture {
  /* kReadOtherwise: the text before the values is read otherwise by the
     compiler than by the XPM library (a preprocessor line, a "//"
     comment, a backslash); kOtherName: the array is not named as the
     program's code names it (PictureDataName). */
  enum class Form { kC, kPacked, kNotC, kReadOtherwise, kOtherName };
  std::string name;
  quonpicture::Verdict why;
  Form form = Form::kC;
  /* A missing picture where the compiler's include folders come from make
     or the shell in a way generation cannot tell (a make variable, a
     command). */
  bool folderUnknown = false;
  /* What the notice adds: the array's name for kOtherName, the flags of
     the folders for folderUnknown. */
  std::string detail;
};

/* The name of the XPM data array of a picture file compiled into the
   program, which the generated code uses: the file's name without its
   folder and from its first '.', made an identifier. */
std::string PictureDataName(const char *path);

/* The folders the compiler searches for `#include "name"` after the
   source's own folder, in its order, for the project's language, as the
   Makefile runs it (make in the project's folder): the compiler's own list
   for the include options of the Makefile's flags, -I$(QUON)/include and
   those of EXTRA_CFLAGS (-I, -iquote, -isystem, -idirafter and their
   kin; a relative folder is the project folder's), as make and the shell
   give it: from the project's Makefile or the environment, make's
   variables of either expanded, then a leading '~', $name and ${name} of
   the environment; `known` (may be null) becomes false where it holds
   what generation cannot tell (a make variable assigned in a conditional,
   a function of make, a command), and `flags` its text,
   with the folders of the compiler's environment and its system folders.
   Where the compiler cannot be asked, those options' folders and
   /usr/local/include and /usr/include. */
std::vector<std::string> CompilerIncludeFolders(const PrjRec *prj, bool *known = nullptr,
                                                std::string *flags = nullptr);

/* The file the compiler includes for the name `#include "name"` in the
   program source: a name with a leading '/' itself; another first in the
   source's folder (the project's), then in the include folders
   (CompilerIncludeFolders); the one in the source's folder where none of
   them has it, or where a folder cannot be told (`known` false, and
   `flags` as for CompilerIncludeFolders). */
std::string IncludedPictureFile(const PrjRec *prj, const char *name, bool *known = nullptr,
                                std::string *flags = nullptr);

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
  friend std::string IncludedPictureFile(const PrjRec *prj, const char *name, bool *known,
                                         std::string *flags);
  PictureIncludeScope *outer_;
  std::map<std::string, bool> checked_;
  std::vector<LeftOutPicture> leftOut_;
  /* The compiler is asked once a generation, when a picture is not in
     the source's folder. */
  std::unique_ptr<std::vector<std::string>> folders_;
  bool foldersKnown_ = true;
  std::string flags_;
};

/* Whether the generation under way compiles the picture the project names
   into the program: its file (IncludedPictureFile) holds an XPM picture
   in C that passes the designer's check (quonpicture::CheckFile), whose
   text up to its values the compiler reads as the XPM library does (only
   comments and the declaration of an array of the picture's
   PictureDataName before them). True
   outside a generation and for an empty name. */
bool PictureIncluded(const PrjRec *prj, const char *name);

#endif
