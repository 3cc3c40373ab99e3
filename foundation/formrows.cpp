/*
 * Builds dialog widgets by collecting resources in an Args, creating the widget from them and
 * handing it back managed. The Args lives until the builder returns, so its label strings outlast
 * the creation call and are released afterwards. Builders ending in XY place by pixels, those
 * ending in At by form positions through Args::Sides. Where quick help is added, the label id has
 * been stored as userData first, because the enter handler looks the text up by it. Lists differ
 * from the rest in that their placement belongs to the scrolled window around them.
 */
#include "foundation/formrows.h"

#include "foundation/kittext.h"
#include "foundation/menukit.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/LabelG.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

/* Resources of one widget, with the compound strings they refer to. */
class Args {
 public:
  Args() = default;
  // Not copyable: two copies would hold the same compound strings and free them twice.
  Args(const Args &) = delete;
  Args &operator=(const Args &) = delete;
  ~Args() {
    // The widget has copied its label by now, so freeing the strings leaves it untouched.
    for (XmString s : strings_) XmStringFree(s);
  }
  // An Arg keeps the name pointer and not the characters, so `name` must outlive the creation
  // call, as the XmN constants do. Answering *this lets the calls be chained.
  Args &Set(const char *name, XtArgVal value) {
    Arg a;
    XtSetArg(a, const_cast<char *>(name), value);
    args_.push_back(a);
    return *this;
  }
  Args &Int(const char *name, long value) { return Set(name, static_cast<XtArgVal>(value)); }
  Args &Label(const char *name, int id) {
    XmString s = KitLabel(id);
    // KitLabel makes a new string that the caller owns; keeping it here passes that duty to the
    // destructor.
    strings_.push_back(s);
    return Set(name, reinterpret_cast<XtArgVal>(s));
  }
  // CoQuickHelpEnterHandler turns this value back into an int to find the help text, so both ends
  // must treat userData as a number.
  Args &Id(int id) { return Int(XmNuserData, static_cast<intptr_t>(id)); }
  /* Position attachments of the sides that are not -1, in the order left,
     right, top, bottom. */
  Args &Sides(int left, int right, int top, int bottom) {
    Side(XmNleftAttachment, XmNleftPosition, left);
    Side(XmNrightAttachment, XmNrightPosition, right);
    Side(XmNtopAttachment, XmNtopPosition, top);
    Side(XmNbottomAttachment, XmNbottomPosition, bottom);
    return *this;
  }
  Args &XY(int x, int y) {
    Int(XmNx, static_cast<Position>(x));
    return Int(XmNy, static_cast<Position>(y));
  }
  // The pointer holds until the next Set or Append, which may move the vector's storage. Ask for
  // it when the argument list is complete.
  ArgList List() { return args_.empty() ? nullptr : args_.data(); }
  Cardinal Count() const { return static_cast<Cardinal>(args_.size()); }
  // Copies the Arg entries alone; strings or tables they point to stay the caller's to keep alive
  // and to free.
  void Append(ArgList more, Cardinal count) {
    if (more) args_.insert(args_.end(), more, more + count);
  }

 private:
  void Side(const char *att, const char *pos, int value) {
    // The attachment is not mentioned at all for -1, so the form's default for that side applies.
    if (value == -1) return;
    Int(att, XmATTACH_POSITION);
    Int(pos, value);
  }
  std::vector<Arg> args_;
  std::vector<XmString> strings_;
};

Widget Make(const char *name, WidgetClass cls, Widget parent, Args &a) {
  return XtCreateManagedWidget(name, cls, parent, a.List(), a.Count());
}

// Call this on widgets that carry a catalogue id as userData, since the enter handler reads it
// when the pointer comes in.
void AddQuickHelp(Widget w) {
  XtAddEventHandler(w, EnterWindowMask, False, CoQuickHelpEnterHandler, nullptr);
  XtAddEventHandler(w, LeaveWindowMask, False, CoQuickHelpLeaveHandler, nullptr);
}

/* Message ids (above 100000) label some buttons that give no quick help. */
constexpr int kLastLabelId = 100000;

Widget MakeText(Widget form, WidgetClass cls, int left, int right, int top, int maxLength) {
  Args a;
  a.Sides(left, right, top, -1);
  Widget w = Make("text", cls, form, a);
  if (maxLength >= 1 && maxLength <= 300) {
    // Text and TextField are separate widget classes with their own functions, so the call has to
    // match the class created above.
    if (cls == xmTextFieldWidgetClass)
      XmTextFieldSetMaxLength(w, maxLength);
    else
      XmTextSetMaxLength(w, maxLength);
  }
  return w;
}

// Several entries can be chosen at once, the vertical scroll bar stays in view even for a short
// list, and long entries scroll sideways instead of widening the list.
void ListSettings(Args &a) {
  a.Int(XmNselectionPolicy, XmMULTIPLE_SELECT);
  a.Int(XmNscrollBarDisplayPolicy, XmSTATIC);
  a.Int(XmNlistSizePolicy, XmCONSTANT);
}

// Answers the list itself, while the parent's child is the scrolled window around it. Placement
// therefore goes to XtParent(list), as CreateListXY and CreateListAt do.
Widget ScrolledList(Widget parent, Args &a) {
  Widget list = XmCreateScrolledList(parent, const_cast<char *>("list"), a.List(), a.Count());
  XtManageChild(list);
  return list;
}

}  // namespace

Widget CreatePushXY(Widget parent, int x, int y, int width, int height, int labelId) {
  Args a;
  a.Label(XmNlabelString, labelId).XY(x, y);
  a.Int(XmNwidth, static_cast<Dimension>(width)).Int(XmNheight, static_cast<Dimension>(height));
  a.Id(labelId);
  Widget w = Make("Push", xmPushButtonWidgetClass, parent, a);
  // An id of 100000 still gets help, 100001 does not.
  if (labelId <= kLastLabelId) AddQuickHelp(w);
  return w;
}

Widget CreatePushAt(Widget form, int left, int right, int top, int bottom, int labelId) {
  Args a;
  a.Label(XmNlabelString, labelId).Sides(left, right, top, bottom).Id(labelId);
  Widget w = Make("Push", xmPushButtonWidgetClass, form, a);
  // Help is added whatever the id, without the kLastLabelId test that CreateDefaultPushAt makes.
  AddQuickHelp(w);
  return w;
}

Widget CreateDefaultPushAt(Widget form, int left, int right, int top, int bottom, int labelId) {
  Args a;
  a.Label(XmNlabelString, labelId).Sides(left, right, top, bottom).Id(labelId);
  // This gives the button the look of a default button; the form's XmNdefaultButton is not set
  // here.
  a.Int(XmNshowAsDefault, 1);
  Widget w = Make("Push", xmPushButtonWidgetClass, form, a);
  if (labelId <= kLastLabelId) AddQuickHelp(w);
  return w;
}

// An entry is a push button in spite of its widget name, which resource files may match. It
// carries no userData and no quick help.
Widget CreateOptionEntry(Widget pulldown, int labelId) {
  Args a;
  a.Label(XmNlabelString, labelId);
  return Make("Cascade", xmPushButtonWidgetClass, pulldown, a);
}

Widget CreateLabelXY(Widget parent, int x, int y, int labelId) {
  Args a;
  a.Label(XmNlabelString, labelId).XY(x, y).Id(labelId);
  return Make("Label", xmLabelWidgetClass, parent, a);
}

Widget CreateLabelAt(Widget form, int left, int top, int labelId) {
  Args a;
  // With the right and bottom sides left free, the label can take the size its text asks for.
  a.Label(XmNlabelString, labelId).Sides(left, -1, top, -1).Id(labelId);
  return Make("Label", xmLabelWidgetClass, form, a);
}

Widget CreateTextFieldXY(Widget parent, int x, int y, int width, int maxLength) {
  Args a;
  a.XY(x, y).Int(XmNwidth, static_cast<Dimension>(width));
  Widget w = Make("text", xmTextFieldWidgetClass, parent, a);
  if (maxLength >= 1 && maxLength <= 199) XmTextFieldSetMaxLength(w, maxLength);
  return w;
}

Widget CreateTextAt(Widget form, int left, int right, int top, int maxLength) {
  return MakeText(form, xmTextWidgetClass, left, right, top, maxLength);
}

Widget CreateTextFieldAt(Widget form, int left, int right, int top, int maxLength) {
  return MakeText(form, xmTextFieldWidgetClass, left, right, top, maxLength);
}

Widget CreateListXY(Widget parent, int x, int y, int width, int visibleItems) {
  Args a;
  a.XY(x, y).Int(XmNwidth, static_cast<Dimension>(width));
  a.Int(XmNvisibleItemCount, visibleItems);
  ListSettings(a);
  Widget list = ScrolledList(parent, a);
  // The coordinates above went in as creation arguments; here they are set on the scrolled window,
  // which is what `parent` places.
  XtVaSetValues(XtParent(list), XmNx, static_cast<Position>(x), XmNy, static_cast<Position>(y),
                nullptr);
  return list;
}

Widget CreateListAt(Widget form, int left, int right, int top, int bottom) {
  Args a;
  ListSettings(a);
  Widget list = ScrolledList(form, a);
  // A second Args, because the attachments are constraints of the form's direct child, the
  // scrolled window, and that exists only after the creation.
  Args sides;
  sides.Sides(left, right, top, bottom);
  XtSetValues(XtParent(list), sides.List(), sides.Count());
  return list;
}

Widget CreateListAtArgs(Widget form, int left, int right, int top, int bottom, ArgList args,
                        Cardinal argCount) {
  // The caller's arguments are copied: appending to them in place needed
  // spare room in an array that only its owner knows the size of.
  Args a;
  // ListSettings is not applied here, so selection policy and scroll bar display come from the
  // caller's arguments or the Motif defaults.
  a.Append(args, argCount);
  a.Sides(left, right, top, bottom);
  return ScrolledList(form, a);
}

Widget CreateFrameAt(Widget form, int left, int right, int top, int bottom, int titleId) {
  Args a;
  a.Sides(left, right, top, bottom);
  // Created unmanaged, so that the title is in place before the frame is first laid out.
  Widget frame = XtCreateWidget("Frame", xmFrameWidgetClass, form, a.List(), a.Count());
  if (titleId != 0) {
    std::string title = KitMessage(titleId);
    // No label string is given: a label without one shows its widget name, so the title is passed
    // as the name.
    XtVaCreateManagedWidget(title.c_str(), xmLabelGadgetClass, frame, XmNframeChildType,
                            XmFRAME_TITLE_CHILD, XmNchildVerticalAlignment,
                            XmALIGNMENT_CENTER, nullptr);
  }
  XtManageChild(frame);
  return frame;
}

Widget CreateFormAt(Widget form, int left, int right, int top, int bottom, int fractionBase) {
  Args a;
  a.Sides(left, right, top, bottom);
  // 0 leaves Motif's default of 100 units, and the positions of the form's own children then count
  // as percentages.
  if (fractionBase != 0) a.Int(XmNfractionBase, fractionBase);
  return Make("Form", xmFormWidgetClass, form, a);
}

// A labelId of 0 makes a menu without a label. The pulldown with the entries is not set here and
// has to be attached through XmNsubMenuId.
Widget CreateOptionMenuAt(Widget form, int left, int right, int top, int labelId) {
  Args a;
  if (labelId != 0) a.Label(XmNlabelString, labelId);
  a.Sides(left, right, top, -1);
  Widget w = XmCreateOptionMenu(form, const_cast<char *>("Radio"), a.List(), a.Count());
  XtManageChild(w);
  return w;
}

// Toggles put into this box exclude one another, which a radio box sees to by itself.
Widget CreateRadioBoxAt(Widget form, int left, int right, int top, int bottom) {
  Args a;
  a.Sides(left, right, top, bottom);
  Widget w = XmCreateRadioBox(form, const_cast<char *>("Radio"), a.List(), a.Count());
  XtManageChild(w);
  return w;
}

Widget CreateToggleXY(Widget parent, int x, int y, int labelId, Boolean set) {
  Args a;
  a.Label(XmNlabelString, labelId).XY(x, y).Int(XmNset, set).Id(labelId);
  Widget w = Make("Toggle", xmToggleButtonWidgetClass, parent, a);
  AddQuickHelp(w);
  return w;
}

Widget CreateToggleAt(Widget form, int left, int top, int labelId, Boolean set) {
  Args a;
  a.Label(XmNlabelString, labelId).Sides(left, -1, top, -1).Int(XmNset, set).Id(labelId);
  Widget w = Make("Toggle", xmToggleButtonWidgetClass, form, a);
  AddQuickHelp(w);
  return w;
}

Widget CreateScaleXY(Widget parent, int x, int y, int minimum, int maximum, int titleId) {
  Args a;
  a.Label(XmNtitleString, titleId).XY(x, y);
  a.Int(XmNorientation, XmVERTICAL).Int(XmNminimum, minimum).Int(XmNmaximum, maximum);
  // The slider starts at its lower end, unlike CreateScaleAt, where the caller gives the value.
  a.Int(XmNvalue, minimum).Int(XmNshowValue, True);
  return Make("scale", xmScaleWidgetClass, parent, a);
}

// `value` goes to the widget unchecked, so it should lie between `minimum` and `maximum`. A
// titleId of 0 leaves the title out.
Widget CreateScaleAt(Widget form, int left, int top, int minimum, int maximum, int value,
                     int titleId) {
  Args a;
  if (titleId != 0) a.Label(XmNtitleString, titleId);
  a.Sides(left, -1, top, -1);
  a.Int(XmNorientation, XmHORIZONTAL).Int(XmNminimum, minimum).Int(XmNmaximum, maximum);
  a.Int(XmNvalue, value).Int(XmNshowValue, True);
  return Make("scale", xmScaleWidgetClass, form, a);
}
