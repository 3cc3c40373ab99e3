#include "model/pictureinclude.h"

#include "foundation/spawn.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "runtime/replacefile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

PictureIncludeScope *g_scope = nullptr;

bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

/* The text make gives the shell for a variable, and whether generation
   can tell it: the project's Makefile and the environment hold make's
   variables. */
class MakeVariables {
 public:
  explicit MakeVariables(const PrjRec *prj) {
    const std::string dir = prj && prj->ProDir ? prj->ProDir : "";
    if (!dir.empty()) Read(dir + "Makefile");
  }
  /* The text of the variable as the Makefile or the environment sets it. */
  std::string Raw(const std::string &name) const {
    auto found = assigned_.find(name);
    if (found != assigned_.end()) return found->second;
    const char *env = getenv(name.c_str());
    return env ? env : "";
  }
  /* The text of $(name), expanded as make expands it; `known` becomes
     false where it holds what generation cannot tell. */
  std::string Value(const std::string &name, bool *known, int depth = 0) const {
    if (unknown_.count(name) || depth > 16) {
      *known = false;
      return std::string();
    }
    auto found = assigned_.find(name);
    if (found != assigned_.end()) return Expand(found->second, known, depth + 1);
    const char *env = getenv(name.c_str());
    return env ? Expand(env, known, depth + 1) : std::string();
  }
  /* The text with make's references expanded: $$ is a '$' for the shell,
     $(name), ${name} and $c are variables; a function of make is not
     told. */
  std::string Expand(const std::string &text, bool *known, int depth = 0) const {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
      if (text[i] != '$' || i + 1 == text.size()) {
        out += text[i];
        continue;
      }
      const char next = text[++i];
      if (next == '$') {
        out += '$';
      } else if (next == '(' || next == '{') {
        const size_t end = text.find(next == '(' ? ')' : '}', i + 1);
        const std::string name =
            text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        if (end == std::string::npos || name.find_first_of(" \t,$(){}") != std::string::npos) {
          *known = false;  // a function of make
          return out;
        }
        out += Value(name, known, depth);
        i = end;
      } else {
        out += Value(std::string(1, next), known, depth);
      }
    }
    return out;
  }

 private:
  /* The Makefile's assignments outside conditionals (a variable assigned
     within one is not told), continued lines joined. */
  void Read(const std::string &path) {
    const int fd = quonfile::OpenPlainFile(path.c_str());
    if (fd < 0) return;
    std::string text;
    char piece[65536];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, piece, sizeof piece, at)) > 0 && text.size() < (1u << 22);
         at += n)
      text.append(piece, static_cast<size_t>(n));
    close(fd);
    int conditional = 0;
    std::string line;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      line += text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\\') {
        line.back() = ' ';
        continue;
      }
      Line(line, &conditional);
      line.clear();
    }
    if (!line.empty()) Line(line, &conditional);
  }
  void Line(std::string line, int *conditional) {
    if (line.empty() || line[0] == '\t') return;  // a recipe
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) return;
    const std::string &first = words[0];
    if (first == "ifeq" || first == "ifneq" || first == "ifdef" || first == "ifndef") {
      ++*conditional;
      return;
    }
    if (first == "endif") {
      if (*conditional) --*conditional;
      return;
    }
    for (const char *word : {"override ", "export "})
      if (line.compare(line.find_first_not_of(" \t"), strlen(word), word) == 0)
        line.erase(0, line.find(word) + strlen(word));
    const size_t op = line.find('=');
    if (op == std::string::npos || op == 0) return;
    size_t nameEnd = op;
    std::string how = "=";
    if (line[op - 1] == ':' || line[op - 1] == '?' || line[op - 1] == '+' || line[op - 1] == '!') {
      how = line.substr(op - 1, 2);
      nameEnd = op - 1;
      if (how == ":=" && op >= 2 && line[op - 2] == ':') nameEnd = op - 2;
    }
    const std::vector<std::string> name = Words(line.substr(0, nameEnd));
    if (name.size() != 1 || name[0].find_first_of(":$") != std::string::npos) return;
    const size_t valueStart = line.find_first_not_of(" \t", op + 1);
    const std::string value = valueStart == std::string::npos ? "" : line.substr(valueStart);
    const std::string &n = name[0];
    if (*conditional || how == "!=") {
      unknown_.insert(n);
      return;
    }
    if (how == "?=") {
      if (!assigned_.count(n) && !getenv(n.c_str())) assigned_[n] = value;
    } else if (how == "+=") {
      auto found = assigned_.find(n);
      const char *env = getenv(n.c_str());
      std::string before = found != assigned_.end() ? found->second : env ? env : "";
      assigned_[n] = before.empty() ? value : before + " " + value;
    } else {
      assigned_[n] = value;
    }
  }
  static std::vector<std::string> Words(const std::string &text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
      const size_t end = text.find_first_of(" \t", at);
      words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end;
    }
    return words;
  }

  std::map<std::string, std::string> assigned_;
  std::set<std::string> unknown_;
};

/* The user's home folder as the shell's tilde gives it: $HOME, else the
   password file's; for "~name" that user's. */
std::string TildeFolder(const std::string &user, bool *known) {
  if (user.empty()) {
    if (const char *home = getenv("HOME")) return home;
  }
  std::vector<char> buf(16384);
  struct passwd entry, *found = nullptr;
  if (user.empty() ? getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0
                   : getpwnam_r(user.c_str(), &entry, buf.data(), buf.size(), &found) == 0)
    if (found && found->pw_dir) return found->pw_dir;
  *known = false;
  return std::string();
}

/* The words of a text as the shell splits the line make runs it in:
   blanks part them, quotes and backslashes keep what they quote; a '~'
   that begins a word, $name and ${name} are expanded from the environment
   (a variable's text split again where it stands unquoted). `known`
   becomes false for what generation cannot tell: a command ($(...) or a
   backquote) or another expansion. */
std::vector<std::string> ShellWords(const std::string &text, bool *known) {
  std::vector<std::string> words;
  std::string word;
  bool any = false;
  auto split = [&](const std::string &value) {
    for (char v : value) {
      if (v == ' ' || v == '\t' || v == '\n') {
        if (any) words.push_back(word);
        word.clear();
        any = false;
      } else {
        word += v;
        any = true;
      }
    }
  };
  /* A $ expansion at text[i] (the '$'): its value, i at its last character. */
  auto dollar = [&](size_t *i) -> std::string {
    const size_t at = *i + 1;
    if (at < text.size() && text[at] == '{') {
      const size_t end = text.find('}', at);
      const std::string name = end == std::string::npos ? "" : text.substr(at + 1, end - at - 1);
      if (name.empty() || name.find_first_not_of(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                              std::string::npos) {
        *known = false;
        *i = text.size();
        return std::string();
      }
      *i = end;
      const char *value = getenv(name.c_str());
      return value ? value : "";
    }
    size_t end = at;
    while (end < text.size() &&
           (isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
      end++;
    if (end == at || isdigit(static_cast<unsigned char>(text[at]))) {
      if (at == text.size() || text[at] == ' ' || text[at] == '\t') return "$";  // a '$' alone
      *known = false;
      *i = text.size();
      return std::string();
    }
    *i = end - 1;
    const char *value = getenv(text.substr(at, end - at).c_str());
    return value ? value : "";
  };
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
        if (text[i] == '`') *known = false;
        if (text[i] == '$') {
          word += dollar(&i);
          continue;
        }
        if (text[i] == '\\' && i + 1 < text.size() && strchr("\"\\$`", text[i + 1])) i++;
        word += text[i];
      }
    } else if (c == '\\' && i + 1 < text.size()) {
      any = true;
      word += text[++i];
    } else if (c == '`') {
      *known = false;
      any = true;
    } else if (c == '$') {
      split(dollar(&i));
    } else if (c == '~' && !any) {
      size_t end = i + 1;
      while (end < text.size() && text[end] != '/' && text[end] != ' ' && text[end] != '\t' &&
             text[end] != '\n')
        end++;
      const std::string user = text.substr(i + 1, end - i - 1);
      if (user.find_first_of("'\"\\$`") != std::string::npos) {
        word += c;  // a quoted name is no tilde's
      } else {
        word += TildeFolder(user, known);
        i = end - 1;
      }
      any = true;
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
   as the compiler in the project's folder finds it. `known` becomes false
   where EXTRA_CFLAGS (of the environment, or of the project's Makefile)
   holds what generation cannot tell, and `flags` its text. */
std::vector<SearchOption> SearchOptions(const PrjRec *prj, bool *known, std::string *flags) {
  std::vector<SearchOption> out = {{"-I", std::string(GetInstallDir()) + "/include"}};
  const MakeVariables make(prj);
  *known = true;
  const std::string extra = make.Value("EXTRA_CFLAGS", known);
  *flags = "EXTRA_CFLAGS=" + make.Raw("EXTRA_CFLAGS");
  const std::vector<std::string> words = ShellWords(extra, known);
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

/* The C text of a picture up to its first string, read as the compiler
   reads it and as the XPM library reads it: comments (slash-star) and the
   words and signs of the array's declaration, in order. False where the
   two read it otherwise: a preprocessor line, a "//" comment or a
   backslash (which joins lines) before the values, or a newline or a
   backslash in the string of the values. */
bool DeclarationBeforeValues(const std::string &file, std::vector<std::string> *tokens) {
  const int fd = quonfile::OpenPlainFile(file.c_str());
  if (fd < 0) return false;
  std::vector<char> piece(65536);
  size_t at = 0, size = 0;
  off_t offset = 0;
  auto peek = [&]() -> int {
    if (at == size) {
      const ssize_t n = pread(fd, piece.data(), piece.size(), offset);
      if (n <= 0) return -1;
      offset += n;
      at = 0;
      size = static_cast<size_t>(n);
    }
    return static_cast<unsigned char>(piece[at]);
  };
  auto get = [&]() {
    const int c = peek();
    if (c >= 0) at++;
    return c;
  };
  auto word = [](int c) { return c == '_' || (c >= 0 && isalnum(c)); };
  bool read = false;
  for (int c = get(); c >= 0; c = get()) {
    if (c == '/' && peek() == '*') {
      get();
      // A backslash at a line's end joins it to the next for the
      // compiler, which may end the comment elsewhere.
      int last = 0;
      for (c = get(); c >= 0 && c != '\\' && !(last == '*' && c == '/'); c = get()) last = c;
      if (c < 0 || c == '\\') break;
    } else if (c == '"') {
      for (c = get(); c >= 0 && c != '"' && c != '\\' && c != '\n'; c = get()) {
      }
      read = c == '"';
      break;
    } else if (c == '#' || c == '\\' || (c == '/' && peek() == '/')) {
      break;
    } else if (word(c)) {
      std::string w(1, static_cast<char>(c));
      while (word(peek())) w += static_cast<char>(get());
      tokens->push_back(w);
    } else if (!isspace(c)) {
      tokens->push_back(std::string(1, static_cast<char>(c)));
    }
  }
  close(fd);
  return read;
}

/* Whether the words before the values declare an array of strings of the
   name, as the generated code names the picture's data:
   [static] [const] char [const] * [const] NAME [ ] = { */
bool DeclaresArray(const std::vector<std::string> &tokens, const std::string &name) {
  size_t i = 0;
  auto take = [&](const char *word) {
    if (i < tokens.size() && tokens[i] == word) {
      i++;
      return true;
    }
    return false;
  };
  take("static");
  take("const");
  if (!take("char")) return false;
  take("const");
  if (!take("*")) return false;
  take("const");
  if (i >= tokens.size() || tokens[i] != name) return false;
  i++;
  return take("[") && take("]") && take("=") && take("{") && i == tokens.size();
}

/* Why the compiler cannot include the picture in `left` (its verdict and
   form), for the file it would include; kFits and kC where it can. */
void Judge(const std::string &file, LeftOutPicture *left) {
  quonpicture::Head head;
  std::vector<std::string> tokens;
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
  else if (!DeclarationBeforeValues(file, &tokens))
    left->form = LeftOutPicture::Form::kReadOtherwise;
  else if (!DeclaresArray(tokens, PictureDataName(left->name.c_str()))) {
    left->form = LeftOutPicture::Form::kOtherName;
    left->detail = PictureDataName(left->name.c_str()) + "[]";
  }
}

}  // namespace

std::string PictureDataName(const char *path) {
  std::string name = path ? path : "";
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  /* It names the XPM data array: an identifier of the generated code. */
  return MakeIdentifierString(name.c_str(), name.size());
}

std::vector<std::string> CompilerIncludeFolders(const PrjRec *prj, bool *known,
                                                std::string *flags) {
  bool told = true;
  std::string text;
  const std::vector<SearchOption> options = SearchOptions(prj, &told, &text);
  if (known) *known = told;
  if (flags) *flags = text;
  std::vector<std::string> folders = AskedFolders(prj, options);
  return folders.empty() ? GuessedFolders(options) : folders;
}

std::string IncludedPictureFile(const PrjRec *prj, const char *name, bool *known,
                                std::string *flags) {
  if (known) *known = true;
  const std::string file = name ? name : "";
  if (file.empty() || file[0] == '/') return file;
  const std::string here = std::string(prj && prj->ProDir ? prj->ProDir : "") + file;
  if (Exists(here)) return here;
  std::vector<std::string> asked;
  const std::vector<std::string> *folders = &asked;
  bool told = true;
  std::string text;
  if (g_scope) {
    if (!g_scope->folders_)
      g_scope->folders_.reset(new std::vector<std::string>(
          CompilerIncludeFolders(prj, &g_scope->foldersKnown_, &g_scope->flags_)));
    folders = g_scope->folders_.get();
    told = g_scope->foldersKnown_;
    text = g_scope->flags_;
  } else {
    asked = CompilerIncludeFolders(prj, &told, &text);
  }
  if (known) *known = told;
  if (flags) *flags = text;
  // Where a folder cannot be told, it may come before any found here.
  if (!told) return here;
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
  LeftOutPicture left{name, quonpicture::Verdict::kFits, LeftOutPicture::Form::kC, false, {}};
  bool known = true;
  std::string flags;
  Judge(IncludedPictureFile(prj, name, &known, &flags), &left);
  if (!known && left.why == quonpicture::Verdict::kMissing) {
    left.folderUnknown = true;
    left.detail = flags;
  }
  const bool included =
      left.why == quonpicture::Verdict::kFits && left.form == LeftOutPicture::Form::kC;
  g_scope->checked_[name] = included;
  if (!included) g_scope->leftOut_.push_back(left);
  return included;
}
