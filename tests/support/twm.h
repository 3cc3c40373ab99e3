// The reparenting window manager twm on the test display for a part of a
// test: started configured as the session tests start it (windows placed
// where they ask to be), ended again when the object goes, so that the
// windows it framed go back to the root window.
#pragma once
#include "support/files.h"
#include "support/stacking.h"
#include "support/xtest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace quontest {

class Twm {
 public:
  // Starts twm and waits until it has framed the shown shell.
  explicit Twm(Widget shown) : shell_(shown) {
    std::string rc = dir_.File("twmrc");
    std::ofstream(rc) << "UsePPosition \"on\"\nRandomPlacement\nNoGrabServer\n";
    std::string display = DisplayString(XtDisplay(shown));
    std::string log = dir_.File("twm.log");
    pid_ = fork();
    if (pid_ == 0) {
      /* Its warnings about fonts go to a log of its own. */
      int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      execlp("twm", "twm", "-display", display.c_str(), "-f", rc.c_str(),
             static_cast<char *>(nullptr));
      _exit(127);
    }
    framed_ = pid_ > 0 && PumpUntil([&] { return Framed(); }, 10000);
  }
  ~Twm() {
    if (pid_ <= 0) return;
    // twm notices SIGTERM only when the signal wakes its wait for events: a
    // signal that comes while it is busy stays unseen until its next event,
    // which may never come. So the signal is given again until it ends.
    int status = 0;
    bool ended = false;
    WaitClock clock(10000);
    for (int waited = 0; clock.GoesOn(waited) && !ended; waited += 100) {
      kill(pid_, SIGTERM);
      PumpUntil([&] { return ended = waitpid(pid_, &status, WNOHANG) == pid_; }, 100);
    }
    if (!ended) {
      ADD_FAILURE() << "twm did not end on SIGTERM";
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    if (!PumpUntil([&] { return !Framed(); }, 10000))
      ADD_FAILURE() << "twm left its frame around " << XtName(shell_);
  }
  Twm(const Twm &) = delete;
  Twm &operator=(const Twm &) = delete;

  // Whether twm runs and frames the windows.
  bool Running() const { return framed_; }

 private:
  bool Framed() const {
    Display *dpy = XtDisplay(shell_);
    XSync(dpy, False);
    return TopWindowOf(dpy, XtWindow(shell_)) != XtWindow(shell_);
  }
  TempDir dir_{"quon-twm"};
  Widget shell_;
  pid_t pid_ = -1;
  bool framed_ = false;
};

}  // namespace quontest
