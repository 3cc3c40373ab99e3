/*
 * Builds two dialogs about the program: a small version box made from Motif's information dialog,
 * and a larger modal info dialog laid out by hand. Both take their wording from the message
 * catalogue and the constants here. The info dialog also turns XPM data held in memory into a
 * pixmap, which belongs to the button showing it and is freed by that button's destroy callback.
 * Both builders return the managed inner widget, whose parent is the dialog shell.
 */
#include "shell/infoboxes.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"

#include <X11/xpm.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/XQuon.h>
#include <string>

namespace {

// Shared by GetVersionText, the version box and the bold line of the info dialog, so a change here
// reaches all three.
const char kVersionText[] = "Quon V 3.0 Release 2.0";
const char kBuildDate[] = "15.12.1997";
const char kProductLine[] = "Quon - Bramwise";

/* The information picture of the info dialog: a white letter i on a blue
   disc with a shadow. */
const char *const kInfoPicture[] = {
    "48 48 8 1",
    "  c None",
    ". c #1C2F7A",
    "+ c #3A5BC4",
    "@ c #7F9BE6",
    "# c #FFFFFF",
    "$ c #5A5A5A",
    "% c #C7D3F5",
    "& c #000000",
    "                                                ",
    "                                                ",
    "                  &&&&&&&&&&                    ",
    "               &&&&&&&&&&&&&&&&                 ",
    "             &&&&%%%%%%%%%%%%&&&&               ",
    "           &&&%%%%%@@@@@@@+%%%%%&&&             ",
    "          &&&%%%@@@@@@@@@+++++%%%&&&            ",
    "         &&%%%@@@@@@@@@@++++++++%%+&&           ",
    "        &&%%@@@@@@@@@@@+++++++++++++&&          ",
    "       &&%%@@@@@@@@@@@+##++++++++++++&&         ",
    "      &&%%@@@@@@@@@@@######+++++++++++&&        ",
    "     &&%%@@@@@@@@@@@+######++++++++++++&&       ",
    "     &&%@@@@@@@@@@@+########+++++++++++&&$      ",
    "    &&%%@@@@@@@@@@++########++++++++++++&&$     ",
    "    &%%@@@@@@@@@@++++######++++++++++++++&$     ",
    "   &&%%@@@@@@@@@+++++######++++++++++++++&&$    ",
    "   &&%@@@@@@@@@++++++++##+++++++++++++++.&&$    ",
    "   &%%@@@@@@@@+++++++++++++++++++++++++...&$$   ",
    "  &&%%@@@@@@@+++++++++++++++++++++++++....&&$   ",
    "  &&%@@@@@@@++++++#########++++++++++.....&&$   ",
    "  &&%@@@@@@+++++++#########+++++++++......&&$$  ",
    "  &&%@@@@@+++++++++++######++++++++.......&&$$  ",
    "  &&%@@@@++++++++++++######+++++++........&&$$  ",
    "  &&%@@@+++++++++++++######++++++.........&&$$  ",
    "  &&%@@++++++++++++++######+++++..........&&$$  ",
    "  &&%@+++++++++++++++######++++...........&&$$  ",
    "  &&%++++++++++++++++######+++............&&$$  ",
    "  &&%%+++++++++++++++######++.............&&$$  ",
    "   &%%+++++++++++++++######+..............&$$$  ",
    "   &&%+++++++++++++++######..............&&$$$  ",
    "   &&%%++++++++++++++######..............&&$$   ",
    "    &%%++++++++++++++######..............&$$$   ",
    "    &&%%+++++++++++++######.............&&$$$   ",
    "     &&%+++++++++++++######............&&$$$    ",
    "     &&+++++++++++############.........&&$$$    ",
    "      &&++++++++++############........&&$$$     ",
    "       &&+++++++++############.......&&$$$$     ",
    "        &&+++++++++.................&&$$$$      ",
    "         &&+++++++.................&&$$$$       ",
    "          &&&++++................&&&$$$$        ",
    "           &&&++................&&&$$$$         ",
    "            $&&&&............&&&&$$$$$          ",
    "             $$&&&&&&&&&&&&&&&&$$$$$$           ",
    "               $$$&&&&&&&&&&$$$$$$$             ",
    "                 $$$$$$$$$$$$$$$$               ",
    "                    $$$$$$$$$$                  ",
    "                                                ",
    "                                                "
};

// Null stands for the built-in picture. The data is borrowed, neither copied nor freed here.
char **g_info_picture = nullptr;

// The caller frees the result with XmStringFree.
XmString Localized(const char *text) { return XmStringCreateLocalized(const_cast<char *>(text)); }

/* The picture as a pixmap of the parent's screen; 0 when it cannot be made. */
Pixmap InfoPixmap(Widget parent) {
  char **data = GetInfoPictureData();
  Display *dpy = XtDisplay(parent);
  Pixmap pixmap = 0;
  // Made against the root window, so the pixmap gets the depth of that screen's root.
  int status = data ? XpmCreatePixmapFromData(dpy, RootWindowOfScreen(XtScreen(parent)), data,
                                               &pixmap, nullptr, nullptr)
                    : XpmFileInvalid;
  // Only a full success counts. A pixmap that came with any other status is freed and 0 returned,
  // so the caller never has to clean up after a failure.
  if (status == XpmSuccess && pixmap) return pixmap;
  if (pixmap) XFreePixmap(dpy, pixmap);
  return 0;
}

// The pixmap is an X id, not a pointer, and travels in the client data as an integer. Xt runs
// destroy callbacks while the widget record still exists, so its display can still be asked for.
void FreePixmapCb(Widget w, XtPointer pixmap, XtPointer) {
  XFreePixmap(XtDisplay(w), static_cast<Pixmap>(reinterpret_cast<uintptr_t>(pixmap)));
}

}  // namespace

const char *GetVersionText(void) { return kVersionText; }

char **GetInfoPictureData(void) {
  // The cast only suits the Xpm interface, which takes char **; the built-in lines are constant
  // and must not be written to.
  return g_info_picture ? g_info_picture : const_cast<char **>(kInfoPicture);
}

// The caller must keep the data alive while it is set, as each new info dialog reads it again.
void SetInfoPictureData(char **data) { g_info_picture = data; }

// Put together at each call, so a box opened after a language change has the new wording.
std::string VersionBoxText(void) {
  return std::string(kProductLine) + "\n\nVersion:  " + kVersionText + "\n" + GetMessage(GEN_DATE) +
         ":    " + kBuildDate;
}

Widget VersionBox_Create(Widget parent) {
  if (!parent) return nullptr;
  XmString title = Localized(GetMessage(AB_VERSION));
  std::string text = VersionBoxText();
  // XmStringCreateLtoR turns each newline into a line separator, which gives the box its separate
  // lines. The address of the first character is passed because the parameter is not const.
  XmString message = XmStringCreateLtoR(&text[0], const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  Arg args[8];
  Cardinal n = 0;
  XtSetArg(args[n], XmNwidth, 371), n++;
  XtSetArg(args[n], XmNheight, 130), n++;
  // XmNdialogTitle belongs to the bulletin board and takes a compound string, unlike XmNtitle of
  // the info dialog's shell, which takes plain characters.
  XtSetArg(args[n], XmNdialogTitle, title), n++;
  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE), n++;
  XtSetArg(args[n], XmNminimizeButtons, False), n++;
  XtSetArg(args[n], XmNmessageString, message), n++;
  Widget box = XmCreateInformationDialog(parent, const_cast<char *>("messageBox1"), args, n);
  // The widgets have made their own copies of both strings, so these can go.
  XmStringFree(title);
  XmStringFree(message);
  // A Motif message box comes with OK, Cancel and Help; taking two away leaves OK as the only
  // button.
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  CloseBoxPresses(box, XmDIALOG_OK_BUTTON);
  // Managing the child of a dialog shell is what pops the dialog up.
  XtManageChild(box);
  return box;
}

void ProductInfoOkCb(Widget w, XtPointer, XtPointer) { QCloseDialog(w); }

Widget ProductInfo_Create(Widget parent) {
  if (!parent) return nullptr;
  // XmDESTROY makes the window manager's close command destroy the dialog instead of just
  // unmapping it, which also runs the callback that frees the pixmap.
  Widget shell = XtVaCreatePopupShell("form_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                      GetMessage(AB_INFO), XmNwidth, 500, XmNheight, 263,
                                      XmNdeleteResponse, XmDESTROY, nullptr);
  // Created unmanaged, so that nothing appears before all children are in place. With
  // XmNautoUnmanage off, pressing a button does not take the form down by itself; the OK callback
  // has to do it.
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 500, XmNheight, 263,
                                 XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL,
                                 XmNautoUnmanage, False, XmNnoResize, True, nullptr);
  // Placeholder for both labels, which get their real text further down; it must live until the
  // second label has been created.
  XmString empty = Localized(GetMessage(EMPTY));
  Widget frame = XtVaCreateManagedWidget("frame1", xmFrameWidgetClass, form, XmNx, 120, XmNy, 40,
                                         XmNwidth, 352, XmNheight, 146, nullptr);
  Widget inner = XtVaCreateWidget("form", xmFormWidgetClass, frame, nullptr);
  Widget message = XtVaCreateManagedWidget(
      "label2", xmLabelWidgetClass, inner, XmNlabelString, empty, XmNalignment,
      XmALIGNMENT_CENTER, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 5,
      XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 5, XmNtopAttachment, XmATTACH_FORM,
      XmNtopOffset, 5, XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 5, nullptr);
  // Managed after its label, so the form works out its layout once with the child present.
  XtManageChild(inner);
  XmString ok_text = Localized(GetMessage(OK));
  Widget ok = XtVaCreateManagedWidget("pushButton1", xmPushButtonWidgetClass, form, XmNx, 19,
                                      XmNy, 211, XmNwidth, 96, XmNheight, 35, XmNlabelString,
                                      ok_text, XmNshowAsDefault, 1, nullptr);
  XmStringFree(ok_text);
  // The offset of 198 puts the line between the frame, which ends at 40 + 146 = 186, and the OK
  // button, which starts at 211.
  XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNleftAttachment,
                          XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
                          XmATTACH_FORM, XmNtopOffset, 198, XmNmargin, 0, nullptr);
  // A push button used as a picture frame: it gets no activate callback, so pressing it does
  // nothing further.
  Widget picture = XtVaCreateManagedWidget("pushButton2", xmPushButtonWidgetClass, form, XmNx,
                                           24, XmNy, 78, nullptr);
  if (Pixmap pixmap = InfoPixmap(parent)) {
    // The label type must change along with the pixmap, since a button shows its string by
    // default.
    XtVaSetValues(picture, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pixmap, nullptr);
    // Ties the pixmap's life to the button, however the dialog is closed.
    XtAddCallback(picture, XmNdestroyCallback, FreePixmapCb,
                  reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pixmap)));
  } else {
    XtWarning("Unable to load label Pixmap: ../../data/xpm/info.xpm");
  }
  Widget version = XtVaCreateManagedWidget("label1", xmLabelWidgetClass, form, XmNx, 120, XmNy,
                                           20, XmNlabelString, empty, XmNalignment,
                                           XmALIGNMENT_CENTER, nullptr);
  XmStringFree(empty);

  // "bold" is a font list tag: the label's font list needs an entry of that name for the line to
  // look different.
  XmString bold = XmStringCreate(const_cast<char *>(kVersionText), const_cast<char *>("bold"));
  XtVaSetValues(version, XmNlabelString, bold, nullptr);
  XmStringFree(bold);
  XmString text = XmStringCreateLtoR(const_cast<char *>(GetMessageNl(INFO_MSG)),
                                     const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XtVaSetValues(message, XmNlabelString, text, nullptr);
  XmStringFree(text);

  XtAddCallback(ok, XmNactivateCallback, ProductInfoOkCb, nullptr);
  XtManageChild(form);
  return form;
}
