/* The builder's info dialog and version box. */
#ifndef QUON_SHELL_INFOBOXES_H
#define QUON_SHELL_INFOBOXES_H

#include <X11/Intrinsic.h>
#include <string>

/* The builder's version string, "Quon V 3.0 Release 2.0". */
const char *GetVersionText(void);

/* The modal info dialog "form_Dialog" titled "Info" over the parent: the
   version string in bold, the information picture and the catalogue text
   INFO_MSG. Answers its form (managed), or NULL without parent. A picture
   that cannot be made gives a toolkit warning and a plain button. */
Widget ProductInfo_Create(Widget parent);
/* OK of the info dialog: destroys it. */
void ProductInfoOkCb(Widget w, XtPointer client, XtPointer call);

/* The modeless version box "messageBox1" titled "Version" over the parent;
   its OK takes it down. Answers it (managed), or NULL without parent. */
Widget VersionBox_Create(Widget parent);
/* The four lines of the version box in the current language. */
std::string VersionBoxText(void);

/* XPM data of the information picture (48 by 48 pixels, 8 colours). Other
   data may be set in its place (NULL: the built-in picture again). */
char **GetInfoPictureData(void);
void SetInfoPictureData(char **data);

#endif
