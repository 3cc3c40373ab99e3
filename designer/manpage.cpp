/*
 * Checks a topic, has man write its page into a temporary file, then starts xman on that file. The
 * caller blocks while man runs but not while xman does. Each started xman is kept with its file in
 * one process-wide list, which a one-second Xt timer polls to reap ended children and unlink their
 * pages.
 */
#include "designer/manpage.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "foundation/spawn.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/* A running xman and the page file it shows. */
struct Viewer {
  pid_t pid;
  std::string file;
};

std::vector<Viewer> &Viewers() {
  static std::vector<Viewer> viewers;
  return viewers;
}

void RemovePageFiles() {
  for (const Viewer &v : Viewers()) unlink(v.file.c_str());
  Viewers().clear();
}

/* Reaps the xman children that ended (each by its own pid) and removes
   their files; runs again while any is left. */
void ReapTimer(XtPointer app, XtIntervalId *) {
  std::vector<Viewer> &viewers = Viewers();
  for (size_t i = 0; i < viewers.size();) {
    int status = 0;
    pid_t done = waitpid(viewers[i].pid, &status, WNOHANG);
    // waitpid gives 0 while xman still runs, so the entry stays. ECHILD means there is no such
    // child left to wait for, so the entry goes as well.
    if (done == viewers[i].pid || (done < 0 && errno == ECHILD)) {
      unlink(viewers[i].file.c_str());
      viewers.erase(viewers.begin() + static_cast<long>(i));
    } else {
      // Step on only when nothing was erased, since erase moves the next entry into slot i.
      i++;
    }
  }
  // An Xt timeout fires once, so it is armed again here until the list is empty.
  if (!viewers.empty())
    XtAppAddTimeOut(static_cast<XtAppContext>(app), 1000, ReapTimer, app);
}

pid_t WaitFor(pid_t pid) {
  int status = 0;
  pid_t r;
  while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  return r;
}

/* Runs "man topic" with its output in the open file; waits for it. */
bool FormatPage(const char *topic, int fd) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fd, STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDERR_FILENO);
    }
    char *argv[] = {const_cast<char *>("man"), const_cast<char *>(topic), nullptr};
    execvp("man", argv);
    // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  WaitFor(pid);
  // True says that the fork worked; man's exit status is not passed on.
  return true;
}

}  // namespace

int IsManualTopic(const char *topic) {
  if (!topic || !*topic) return 0;
  // The first character may not be a digit or '-', so man cannot take the topic for an option:
  // "XmText" passes, "3x" and "-k" do not.
  if (!(topic[0] == '_' || (topic[0] >= 'A' && topic[0] <= 'Z') ||
        (topic[0] >= 'a' && topic[0] <= 'z')))
    return 0;
  for (const char *s = topic; *s; s++)
    if (!(*s == '_' || (*s >= 'A' && *s <= 'Z') || (*s >= 'a' && *s <= 'z') ||
          (*s >= '0' && *s <= '9')))
      return 0;
  return 1;
}

int ShowManualPage(Widget parent, const char *topic) {
  if (!IsManualTopic(topic)) {
    ErrorBox(parent, RES_NO_CLASS);
    return 0;
  }
  const char *dir = getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/quonmanXXXXXX";
  // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    std::string text = std::string(GetMessageNl(RES_NO_MAN)) + "\n\n " + strerror(errno) + "\n";
    ErrorTextBox(parent, text.c_str());
    return 0;
  }
  std::string file = name.data();
  bool formatted = FormatPage(topic, fd);
  close(fd);
  if (!formatted) {
    unlink(file.c_str());
    ErrorBox(parent, RES_NO_FORK);
    return 0;
  }

  int err = 0;
  pid_t pid = SpawnProgram({"xman", "-notopbox", "-helpfile", file.c_str()}, false, &err);
  if (pid == SPAWN_NO_FORK) {
    unlink(file.c_str());
    ErrorBox(parent, RES_NO_FORK);
    return 0;
  }
  if (pid < 0) {
    unlink(file.c_str());
    char text[512];
    snprintf(text, sizeof text, "%s \n\n Error %d, %s\n", GetMessageNl(RES_NO_XMAN), err,
             strerror(err));
    ErrorTextBox(parent, text);
    return 0;
  }
  static bool cleanupRegistered = false;
  if (!cleanupRegistered) {
    atexit(RemovePageFiles);
    cleanupRegistered = true;
  }
  // Taken before the push: only a viewer entering an empty list starts the timer, so a second one
  // adds no second timer chain.
  bool first = Viewers().empty();
  Viewers().push_back(Viewer{pid, file});
  if (first && parent) {
    XtAppContext app = XtWidgetToApplicationContext(parent);
    XtAppAddTimeOut(app, 1000, ReapTimer, app);
  }
  return 1;
}
