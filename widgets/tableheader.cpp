// Header buttons of the XsTable widget: whole-row and whole-column
// selection and the corner button.
#include "tableint.h"

namespace xstable {

// Override translations of every column (row) button, parsed at creation.
XtTranslations columnMotionTranslations = nullptr;
XtTranslations rowMotionTranslations = nullptr;

// Selecting by the header buttons is not made yet: the buttons toggle only.
void ColumnButtonArmCB(Widget, XtPointer, XtPointer) {}
void ColumnButtonDisarmCB(Widget, XtPointer, XtPointer) {}
void RowButtonArmCB(Widget, XtPointer, XtPointer) {}
void RowButtonDisarmCB(Widget, XtPointer, XtPointer) {}
void TableButtonCB(Widget, XtPointer, XtPointer) {}
void ColumnButtonAction(Widget, XEvent *, String *, Cardinal *) {}
void RowButtonAction(Widget, XEvent *, String *, Cardinal *) {}

}  // namespace xstable
