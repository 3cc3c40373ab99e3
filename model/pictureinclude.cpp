#include "model/pictureinclude.h"

#include "model/project.h"

#include <sys/stat.h>

namespace {

PictureIncludeScope *g_scope = nullptr;

bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string IncludedPictureFile(const PrjRec *prj, const char *name) {
  const std::string file = name ? name : "";
  if (file.empty() || file[0] == '/') return file;
  const std::string here = std::string(prj && prj->ProDir ? prj->ProDir : "") + file;
  if (Exists(here)) return here;
  for (const std::string &folder :
       {std::string(GetInstallDir()) + "/include", std::string("/usr/local/include"),
        std::string("/usr/include")}) {
    const std::string there = folder + "/" + file;
    if (Exists(there)) return there;
  }
  return here;
}

PictureIncludeScope::PictureIncludeScope() : outer_(g_scope) { g_scope = this; }

PictureIncludeScope::~PictureIncludeScope() { g_scope = outer_; }

bool PictureIncluded(const PrjRec *prj, const char *name) {
  if (!g_scope || !name || !*name) return true;
  auto found = g_scope->checked_.find(name);
  if (found != g_scope->checked_.end()) return found->second;
  // The compiler reads the file as it is: a compressed one is no source.
  const std::string file = IncludedPictureFile(prj, name);
  quonpicture::Head head;
  quonpicture::Verdict why = quonpicture::CheckFile(file, nullptr, &head);
  if (why == quonpicture::Verdict::kFits && (!head.xpm || quonpicture::Compressed(file)))
    why = quonpicture::Verdict::kNotPicture;
  const bool included = why == quonpicture::Verdict::kFits;
  g_scope->checked_[name] = included;
  if (!included) g_scope->leftOut_.push_back({name, why});
  return included;
}
