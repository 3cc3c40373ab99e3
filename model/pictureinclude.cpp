#include "model/pictureinclude.h"

#include "foundation/spawn.h"
#include "model/project.h"
#include "runtime/replacefile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

PictureIncludeScope *g_scope = nullptr;

bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

/* The words of a text as the shell splits the line make runs it in:
   blanks part them, quotes and backslashes keep what they quote. */
std::vector<std::string> ShellWords(const std::string &text) {
  std::vector<std::string> words;
  std::string word;
  bool any = false;
  for (size_t i = 0; i < text.size(); i++) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else if (c == '\'') {
      any = true;
      const size_t end = text.find('\'', i + 1);
      word += text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1);
      i = end == std::string::npos ? text.size() : end;
    } else if (c == '"') {
      any = true;
      for (i++; i < text.size() && text[i] != '"'; i++) {
        if (text[i] == '\\' && i + 1 < text.size() && strchr("\"\\$`", text[i + 1])) i++;
        word += text[i];
      }
    } else if (c == '\\' && i + 1 < text.size()) {
      any = true;
      word += text[++i];
    } else {
      any = true;
      word += c;
    }
  }
  if (any) words.push_back(word);
  return words;
}

/* An option of the compiler that chooses where it searches for included
   files, with its folder (none for -nostdinc and -nostdinc++). */
struct SearchOption {
  std::string option, folder;
};

/* The names of those options (followed by their folder in the next word,
   or joined to it, after a '=' in the long forms), each with the name the
   compiler is asked with. */
struct SearchOptionName {
  const char *name, *asked;
  bool folder;
};
const SearchOptionName kSearchOptions[] = {
    {"-iquote", "-iquote", true},          {"-isystem", "-isystem", true},
    {"-idirafter", "-idirafter", true},    {"-isysroot", "-isysroot", true},
    {"--sysroot", "--sysroot", true},      {"--include-directory-after", "-idirafter", true},
    {"--include-directory", "-I", true},   {"-I", "-I", true},
    {"-nostdinc++", "-nostdinc++", false}, {"-nostdinc", "-nostdinc", false}};

/* Where the compiler runs (the project's folder, where make runs), for a
   relative folder. */
std::string InProjectFolder(const PrjRec *prj, const std::string &folder) {
  if (folder.empty() || folder[0] == '/' || !prj || !prj->ProDir || !*prj->ProDir) return folder;
  return prj->ProDir + folder;
}

/* The search options of the Makefile's flags in their order, each folder
   as the compiler in the project's folder finds it. */
std::vector<SearchOption> SearchOptions(const PrjRec *prj) {
  std::vector<SearchOption> out = {{"-I", std::string(GetInstallDir()) + "/include"}};
  const char *extra = getenv("EXTRA_CFLAGS");
  const std::vector<std::string> words = ShellWords(extra ? extra : "");
  for (size_t i = 0; i < words.size(); i++) {
    const std::string &word = words[i];
    for (const SearchOptionName &o : kSearchOptions) {
      const size_t n = strlen(o.name);
      if (word.compare(0, n, o.name) != 0) continue;
      if (!o.folder) {
        if (word.size() != n) continue;
        out.push_back({o.asked, ""});
        break;
      }
      const bool longForm = o.name[1] == '-';
      std::string folder;
      if (word.size() > n && (!longForm || word[n] == '='))
        folder = word.substr(longForm ? n + 1 : n);
      else if (word.size() == n && i + 1 < words.size())
        folder = words[++i];
      else
        continue;
      if (!folder.empty()) out.push_back({o.asked, InProjectFolder(prj, folder)});
      break;
    }
  }
  return out;
}

/* The folders of the options in the compiler's order, with the system's
   usual ones, for a compiler that cannot be asked. */
std::vector<std::string> GuessedFolders(const std::vector<SearchOption> &options) {
  const bool system = std::none_of(options.begin(), options.end(),
                                   [](const SearchOption &o) { return o.option == "-nostdinc"; });
  std::vector<std::string> folders;
  for (const char *pass : {"-iquote", "-I", "-isystem", "", "-idirafter"}) {
    if (!*pass && system)
      for (const char *usual : {"/usr/local/include", "/usr/include"}) folders.push_back(usual);
    for (const SearchOption &o : options)
      if (*pass && o.option == pass) folders.push_back(o.folder);
  }
  return folders;
}

/* The compiler's own list of the folders it searches, from what it says
   with -v; empty where it says none. */
std::vector<std::string> AskedFolders(const PrjRec *prj, const std::vector<SearchOption> &options) {
  const bool cpp = prj && prj->Options && prj->Options->Lan == LAN_CPP;
  std::vector<std::string> words;
  for (const SearchOption &o : options) {
    if (o.folder.empty())
      words.push_back(o.option);
    else if (o.option == "--sysroot")
      words.push_back(o.option + "=" + o.folder);
    else
      words.insert(words.end(), {o.option, o.folder});
  }
  std::vector<const char *> argv = {cpp ? "c++" : "cc", "-E", "-v", "-x", cpp ? "c++" : "c"};
  for (const std::string &w : words) argv.push_back(w.c_str());
  argv.push_back("/dev/null");
  std::string said;
  // make runs the compiler in the C locale: its words are these.
  const int status = RunProgram(argv, {"LC_ALL=C"}, &said, 1 << 20, 30);
  std::vector<std::string> folders;
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return folders;
  bool listing = false;
  size_t start = 0;
  while (start < said.size()) {
    size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    const std::string line = said.substr(start, end - start);
    start = end + 1;
    if (line.find("search starts here:") != std::string::npos) {
      listing = true;
    } else if (line.compare(0, 19, "End of search list.") == 0) {
      break;
    } else if (listing && !line.empty() && line[0] == ' ') {
      folders.push_back(line.substr(1));
    }
  }
  return folders;
}

/* Whether the XPM picture in the file is C text: its first word opens a
   comment and its second is the XPM 3 mark (an XPM 2 picture "C" after
   it). XPM 1 ("#define"), the plain XPM 2 form ("! XPM2") and the Lisp
   form are no source the compiler reads. */
bool WrittenAsC(const std::string &file) {
  const int fd = quonfile::OpenPlainFile(file.c_str());
  if (fd < 0) return false;
  char head[256];
  const ssize_t n = pread(fd, head, sizeof head, 0);
  close(fd);
  std::vector<std::string> words;
  std::string word;
  for (ssize_t i = 0; i < n && words.size() < 3; i++) {
    if (isspace(static_cast<unsigned char>(head[i]))) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += head[i];
    }
  }
  return words.size() >= 2 && words[0] == "/*" &&
         (words[1] == "XPM" || (words[1] == "XPM2" && words.size() == 3 && words[2] == "C"));
}

/* Why the compiler cannot include the picture in `left` (its verdict and
   form), for the file it would include; kFits and kC where it can. */
void Judge(const std::string &file, LeftOutPicture *left) {
  quonpicture::Head head;
  std::string packed;
  if (!Exists(file)) {
    // The XPM library, which loads the picture when needed, reads a
    // packed file beside the name.
    packed = quonpicture::XpmLibraryFile(file);
    if (packed.empty() || !quonpicture::Compressed(packed)) {
      left->why = quonpicture::Verdict::kMissing;
      return;
    }
  } else if (quonpicture::Compressed(file)) {
    packed = file;
  }
  left->why = quonpicture::CheckFile(packed.empty() ? file : packed, nullptr, &head);
  if (left->why != quonpicture::Verdict::kFits) return;
  if (!head.xpm)
    left->why = quonpicture::Verdict::kNotPicture;
  else if (!packed.empty())
    left->form = LeftOutPicture::Form::kPacked;
  else if (!WrittenAsC(file))
    left->form = LeftOutPicture::Form::kNotC;
}

}  // namespace

std::vector<std::string> CompilerIncludeFolders(const PrjRec *prj) {
  const std::vector<SearchOption> options = SearchOptions(prj);
  std::vector<std::string> folders = AskedFolders(prj, options);
  return folders.empty() ? GuessedFolders(options) : folders;
}

std::string IncludedPictureFile(const PrjRec *prj, const char *name) {
  const std::string file = name ? name : "";
  if (file.empty() || file[0] == '/') return file;
  const std::string here = std::string(prj && prj->ProDir ? prj->ProDir : "") + file;
  if (Exists(here)) return here;
  std::vector<std::string> asked;
  const std::vector<std::string> *folders = &asked;
  if (g_scope) {
    if (!g_scope->folders_)
      g_scope->folders_.reset(new std::vector<std::string>(CompilerIncludeFolders(prj)));
    folders = g_scope->folders_.get();
  } else {
    asked = CompilerIncludeFolders(prj);
  }
  for (const std::string &folder : *folders) {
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
  LeftOutPicture left{name, quonpicture::Verdict::kFits};
  Judge(IncludedPictureFile(prj, name), &left);
  const bool included =
      left.why == quonpicture::Verdict::kFits && left.form == LeftOutPicture::Form::kC;
  g_scope->checked_[name] = included;
  if (!included) g_scope->leftOut_.push_back(left);
  return included;
}
