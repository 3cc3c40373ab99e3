// Helpers for tests that need real widgets on the private Xvfb.
#pragma once
#include <gtest/gtest.h>
#include <X11/Intrinsic.h>
#include <functional>
#include <initializer_list>
#include <string>

#include "support/waitclock.h"

namespace quontest {

// The process-wide application context and display on the private Xvfb
// (created on first use, application class "Quon").
XtAppContext App();
Display *Dpy();

// A realised top-level application shell (600x400) for widget tests. It is
// created once per process and kept; tests build their trees below it and
// destroy them again.
Widget Toplevel();

// A form under a new top-level shell that is registered as the builder's main
// window (GetMainWindow), realised and mapped.
Widget MainWindowForm();

// For the check after every test (support/test_main.cpp), without opening
// anything: every display of App() has its requests processed by the
// server; whether a top-level window is one of the shells the harness keeps
// for the whole process (Toplevel, MainWindowForm); the widget path of a
// window of App()'s displays, empty for a window of another client.
void SyncDisplays();
bool KeptForProcess(unsigned long window);
std::string WidgetPath(unsigned long window);

// Processes events until nothing is pending and the server has answered
// everything; at most `max_ms` milliseconds.
void Pump(int max_ms = 2000);

// Processes events (timers included) for the given time.
void PumpFor(int ms);

// Pumps until the predicate holds or `max_ms` passed on the tests' wait
// clock (support/waitclock.h), and never before the predicate was asked
// every 20 ms of it; answers the predicate.
template <class Pred>
bool PumpUntil(Pred pred, int max_ms = 5000);

struct Geometry {
  int x, y;
  unsigned width, height;
};
// Window geometry of a realised widget, relative to its parent window.
Geometry WindowGeometry(Widget w);

// Reads a resource of integral type (Dimension, Position, int, Boolean ...).
long GetIntResource(Widget w, const char *name, size_t size);

// The pixel value the display's default colormap gives a colour of 8-bit
// components (0xRRGGBB): the colour itself on a 24-bit TrueColor screen,
// its nearest on a 16-bit one, the shared cell of that colour on an 8-bit
// one. A colour the colormap cannot give fails the test.
unsigned long PixelFor(Display *dpy, unsigned long rgb);

// A shell's title ("" when it has none).
std::string ShellTitle(Widget shell);

// Text of a label's or button's labelString.
std::string GetLabelText(Widget w);

// Finds a descendant by widget name (XtNameToWidget with "*name"); any of
// the given shells or their popups.
Widget FindByName(Widget root, const char *name);

// Destroys the popup shells of the widget (the boxes and windows hung on
// it) that are not being destroyed already.
void DestroyPopups(Widget w);

// Sends the window manager's close request (WM_DELETE_WINDOW) to a shell and
// processes the events it causes.
void SendCloseRequest(Widget shell);
// Only sends it, for a loop that is already processing events (a box that
// waits for its answer).
void PostCloseRequest(Widget shell);

// The message of a message box as shown: its text components, every
// separator a newline.
std::string MessageText(Widget box);
// The same for a label's text, and for any compound-string resource.
std::string LabelLines(Widget w);
std::string CompoundText(Widget w, const char *resource);

// The newest managed child of that name among the shell's popups (a
// message box in its dialog shell); NULL when there is none.
Widget NewestBox(Widget shell, const char *name);

// Presses a button the way a click would: ArmAndActivate runs inside the
// toolkit's event dispatch (a ClientMessage put back on the queue); then
// the events it caused and the timers already due are processed. A button
// that is insensitive, unmanaged or not shown fails the test and is not
// pressed: a person could not press it either.
void Click(Widget button);

// Returns once the window manager that frames the shown shell of the
// widget (if one does) has handled all it was sent before: twm maps a
// window once more while it finishes the window's first map, and puts a
// window withdrawn before that back on the root window, where it stays. A
// person sees a window only once its manager is done with it; the closing
// steps and the real pointer's clicks wait as long. The manager is asked
// to move the window by a pixel and back, and its answers to both are
// awaited, each known by the place it names.
void WaitForWindowManager(Widget w);

// Click on a button that closes its window (a message box's OK, say), then
// the events are processed until that window is destroyed or unmapped;
// a window that stays up fails the test.
void ClickClosing(Widget button);

// Whether a person sees the widget: it is realised and its window (a
// gadget's: its parent's) is mapped with all its ancestors.
bool Viewable(Widget w);

// A person's click of pointer button 1 at a point of a widget or gadget (in
// its own coordinates; its middle where a coordinate is negative), then the
// events it caused are processed. A widget that does not become sensitive,
// managed and shown within a few seconds fails the test and is not clicked;
// answers whether the click was made.
bool PointerClick(Widget w, int x = -1, int y = -1);

// Chooses the entry of a menu that is posted (a popup menu a click posted)
// as the two functions below do: the entry is pressed (Click), and a menu
// the press leaves posted is ended with Escape; a menu that stays posted
// fails the test.
void ChoosePostedEntry(Widget entry);

// Chooses an entry of an option menu as a person does: a click on the
// option menu's button posts its pulldown, then the entry is clicked.
void ChooseFromOptionMenu(Widget option, Widget entry);

// Chooses an entry of a pulldown menu as a person does: a click on the
// cascade button the menu is posted from (a menu bar's entry, or that of a
// menu posted first the same way), then on the entry; every menu of the way
// is down afterwards (one the press leaves posted is ended with Escape).
void ChooseFromMenu(Widget entry);

// Runs work inside the toolkit's dispatch of an event (a ClientMessage to
// the widget's window): widgets that work destroys go only when that
// dispatch ends, as they do under a real callback.
void InsideDispatch(Widget w, const std::function<void()> &work);

// Return pressed in a text field: its activate callbacks, run inside the
// toolkit's dispatch as a key press runs them, so that a dialog its Return
// closes (often through ArmAndActivate of a button, which looks at the
// button again after its callbacks) goes only once they are all done.
void PressReturn(Widget field);

// Real pointer input through the XTEST extension, as a person's hand would
// give it: the pointer moves to a point of a realised widget's window (in
// the window's coordinates), a button goes down or up. Each step is
// processed by the server and then the events it caused are processed.
void PointerTo(Widget w, int x, int y);
void ButtonDown(unsigned button);
void ButtonUp(unsigned button);

// Real keyboard input through the XTEST extension: a key pressed and
// released with the modifier keys given held down around it, and a text
// typed character by character (Shift where the keyboard needs it, Return
// for a newline). As without a window manager, the keys go to the window
// under the pointer (the keyboard focus follows the pointer): tests move
// the pointer into the window first. Then the events they caused are
// processed. A character the keyboard cannot type fails the test.
void KeyTap(KeySym key, std::initializer_list<KeySym> held = {});
void TypeText(const std::string &text);

// A person's click of a pointer button where the pointer is (`count` 2: a
// double click): presses and releases reach the server together, as a hand
// gives them, whatever the load on the test program; then the events they
// caused are processed. (A release that came late would be the end of a
// drag to Motif's menus, and two clicks far apart no double click.)
void ButtonClick(unsigned button, int count = 1);

// A fixture that provides the toolkit and destroys what a test created below
// the shared top-level shell.
class XTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Widget top_ = nullptr;
  Widget form_ = nullptr;  // a fresh form under top_, destroyed after the test
};

template <class Pred>
bool PumpUntil(Pred pred, int max_ms) {
  WaitClock clock(max_ms);
  for (int waited = 0; clock.GoesOn(waited); waited += 20) {
    if (pred()) return true;
    PumpFor(20);
  }
  return pred();
}

}  // namespace quontest
