// How codegen_bench tells that a run did the work it is timed for: the
// Makefile of a project generated before stays the very file it was, every
// button's creation, callback registration and callback (head and body
// together) is in the output once, and the program source compiles (and,
// for the small design of the gate, links).
#ifndef QUON_BENCH_CODEGATE_H
#define QUON_BENCH_CODEGATE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "spawn.h"

namespace codegate {

// The whole of a file's contents read through a descriptor from its start.
inline std::string ReadAll(int fd) {
  std::string text;
  char buf[65536];
  off_t at = 0;
  for (ssize_t got; (got = pread(fd, buf, sizeof buf, at)) > 0; at += got)
    text.append(buf, static_cast<size_t>(got));
  return text;
}

inline bool SameTime(const struct timespec &a, const struct timespec &b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A file that a run must leave as it is. It is held open while the run
// goes on: a file system hands a freed inode number out again at once, so
// a new file written in its place could otherwise look like the old one by
// its number; while the old one is open its number stays taken.
class KeptFile {
 public:
  explicit KeptFile(const std::string &path)
      : path_(path), fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0 && fstat(fd_, &st_) == 0)
      text_ = ReadAll(fd_);
    else
      Close();
  }
  ~KeptFile() { Close(); }
  KeptFile(const KeptFile &) = delete;
  KeptFile &operator=(const KeptFile &) = delete;

  bool Held() const { return fd_ >= 0; }

  // Whether the path still names the file held, unwritten since (its
  // modification and change times to the nanosecond) and with the same
  // contents; otherwise false and why.
  bool Unchanged(std::string *why) const {
    struct stat now;
    if (!Held()) return *why = path_ + " was not there before the run", false;
    if (stat(path_.c_str(), &now) != 0) return *why = path_ + " is gone", false;
    if (now.st_dev != st_.st_dev || now.st_ino != st_.st_ino)
      return *why = path_ + " was replaced by a new file", false;
    if (!SameTime(now.st_mtim, st_.st_mtim) || !SameTime(now.st_ctim, st_.st_ctim) ||
        now.st_size != st_.st_size)
      return *why = path_ + " was written again", false;
    if (ReadAll(fd_) != text_) return *why = path_ + " has other contents", false;
    return true;
  }

  const std::string &Text() const { return text_; }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::string path_;
  int fd_ = -1;
  struct stat st_ = {};
  std::string text_;
};

// How often a text occurs in another.
inline size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// One kind of work an output shows for every button.
struct Piece {
  const char *what;   // "callbacks", for the messages
  const char *count;  // a text that occurs once for each button
  // The button's whole piece, '#' standing for its number (every '#' the
  // same number), starting with text other than a '#'.
  const char *pattern;
};

// The numbers of the buttons for which `pattern` occurs in the text, in
// the order found.
inline std::vector<long> Matches(const std::string &text, const std::string &pattern) {
  std::vector<std::string> literals(1);
  for (char c : pattern)
    if (c == '#')
      literals.emplace_back();
    else
      literals.back() += c;
  std::vector<long> found;
  const std::string &stem = literals[0];
  if (stem.empty()) return found;
  for (size_t at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1)) {
    size_t p = at + stem.size();
    std::string number;
    bool whole = true;
    for (size_t i = 1; i < literals.size() && whole; i++) {
      size_t end = p;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') end++;
      const std::string digits = text.substr(p, end - p);
      if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
          (!number.empty() && digits != number) ||
          text.compare(end, literals[i].size(), literals[i]) != 0)
        whole = false;
      number = digits;
      p = end + literals[i].size();
    }
    if (whole && !number.empty()) found.push_back(std::stol(number));
  }
  return found;
}

// Whether a side's output shows every piece once for each of the buttons
// 0 .. n - 1 and for no other; otherwise false and why.
inline bool SameWork(const char *side, const std::string &text, const std::vector<Piece> &pieces,
                     int n, std::string *why) {
  for (const Piece &piece : pieces) {
    const size_t count = Count(text, piece.count);
    if (count != static_cast<size_t>(n))
      return *why = std::string(side) + " wrote " + std::to_string(count) + " " + piece.what +
                    " for " + std::to_string(n) + " buttons",
             false;
    std::vector<int> seen(static_cast<size_t>(n), 0);
    for (long b : Matches(text, piece.pattern)) {
      if (b >= n || seen[static_cast<size_t>(b)]++)
        return *why = std::string(side) + " wrote the " + piece.what + " of button " +
                      std::to_string(b) + " more than once or for a button it has not",
               false;
    }
    for (int b = 0; b < n; b++)
      if (!seen[static_cast<size_t>(b)])
        return *why = std::string(side) + " wrote no whole " + piece.what + " of button " +
                      std::to_string(b) + " (\"" + piece.pattern + "\" for b" + std::to_string(b) +
                      ")",
               false;
  }
  return true;
}

// Quon's program source and FLUID's .cxx, button by button.
inline const std::vector<Piece> &QuonPieces() {
  static const std::vector<Piece> pieces = {
      {"creations", "= XmCreatePushButton(", "b# = XmCreatePushButton(form, \"b#\", args, n);"},
      {"callback registrations", "XmNactivateCallback, (XtCallbackProc) cb_b",
       "XtAddCallback(b#, XmNactivateCallback, (XtCallbackProc) cb_b#, (XtPointer)NULL);"},
      {"callbacks", "  puts(\"b",
       "static void  cb_b#(Widget parent,  XtPointer data,  XmPushButtonCallbackStruct *cbs)\n"
       "{\n  puts(\"b#\");\n}\n"}};
  return pieces;
}

inline const std::vector<Piece> &FluidPieces() {
  static const std::vector<Piece> pieces = {
      {"creations", "= new Fl_Button(", "{ b# = new Fl_Button("},
      {"callback registrations", "->callback((Fl_Callback*)cb_b",
       "b#->callback((Fl_Callback*)cb_b#);"},
      {"callbacks", "  puts(\"b", "static void cb_b#(Fl_Button*, void*) {\n  puts(\"b#\");\n}\n"}};
  return pieces;
}

// The program source with the date of its generation taken out of its
// head comment, so that the outputs of two runs can be compared.
inline std::string WithoutDate(const std::string &text) {
  const size_t at = text.find("\n * Date:");
  if (at == std::string::npos) return text;
  const size_t end = text.find('\n', at + 1);
  return text.substr(0, at + 1) + (end == std::string::npos ? "" : text.substr(end + 1));
}

// Runs a program with its arguments (no shell); its exit status, what it
// wrote on both outputs in `output`.
inline int Run(const std::vector<std::string> &args, std::string *output) {
  return benchspawn::Run(args[0], args, {}, true, output);
}

// Where a generated program finds Quon's headers (the source tree) and its
// libraries (the build tree).
struct Tree {
  std::string source, libraries;
};

// Compiles a generated program source with every warning an error: with
// `link` into a program beside it, as its Makefile's libraries link it,
// otherwise its syntax and declarations only. False and why when it does
// not build.
inline bool Builds(const std::string &source, const Tree &tree, bool link, std::string *why) {
  std::vector<std::string> cc = {"cc",
                                 "-Wall",
                                 "-Werror",
                                 "-I" + tree.source + "/runtime/include",
                                 "-I" + tree.source + "/scene3d/include",
                                 "-I" + tree.source + "/widgets/include"};
  const std::string object = source + ".o", program = source + ".program";
  if (link) {
    cc.insert(cc.end(), {"-c", source, "-o", object});
  } else {
    cc.insert(cc.end(), {"-fsyntax-only", source});
  }
  std::string output;
  if (Run(cc, &output) != 0) return *why = source + " does not compile:\n" + output, false;
  if (!link) return true;
  const int linked = Run({"cc", "-o", program, object, "-L" + tree.libraries, "-Wl,--start-group",
                          "-lXquon", "-lZelv", "-lWidgets", "-Wl,--end-group", "-lXm", "-lXt",
                          "-lXpm", "-lXext", "-lX11", "-lstdc++", "-lm"},
                         &output);
  unlink(object.c_str());
  unlink(program.c_str());
  if (linked != 0) return *why = source + " does not link:\n" + output, false;
  return true;
}

}  // namespace codegate

#endif
