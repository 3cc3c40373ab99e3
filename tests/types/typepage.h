// A type's attribute page on a form with the common fields of an
// attribute-dialog level (identifier, resource name, OK, Help), for the
// type tests.
#pragma once
#include "designer/attrpage.h"
#include "types/classmessage.h"
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <string>

namespace quontest {

struct TypePage {
  AttrDialogRec rec{};
  Widget form, ok, help;
  explicit TypePage(Widget parent) {
    form = XmCreateForm(parent, const_cast<char *>("page"), nullptr, 0);
    XtVaSetValues(form, XmNfractionBase, 40, nullptr);
    ok = XmCreatePushButton(parent, const_cast<char *>("ok"), nullptr, 0);
    help = XmCreatePushButton(parent, const_cast<char *>("help"), nullptr, 0);
    rec.IdField = XmCreateText(parent, const_cast<char *>("id"), nullptr, 0);
    rec.ResNameField = XmCreateText(parent, const_cast<char *>("res"), nullptr, 0);
    VisDialog_SetTopRec(&rec);
  }
  ~TypePage() { VisDialog_SetTopRec(nullptr); }
  // MSG_ADD_DIALOG for the record on the page form.
  int Open(WidRec *w) {
    MsgGuard m;
    m->page = &rec;
    m->widget = ok;
    m->helpButton = help;
    XtManageChild(form);
    return ClassMessage(MSG_ADD_DIALOG, form, w, m.get());
  }
  // What OK sends: MSG_SET_WIDGET onto the live widget, then MSG_SET_DATA.
  void Apply(WidRec *w, Widget live) {
    MsgGuard m;
    m->page = &rec;
    m->widget = live;
    EXPECT_EQ(1, ClassMessage(MSG_SET_WIDGET, nullptr, w, m.get()));
    m->widget = ok;
    EXPECT_EQ(1, ClassMessage(MSG_SET_DATA, nullptr, w, m.get()));
  }
  static std::string Text(Widget field) {
    char *s = XmIsTextField(field) ? XmTextFieldGetString(field) : XmTextGetString(field);
    std::string t = s ? s : "";
    XtFree(s);
    return t;
  }
  static void SetText(Widget field, const char *text) {
    if (XmIsTextField(field))
      XmTextFieldSetString(field, const_cast<char *>(text));
    else
      XmTextSetString(field, const_cast<char *>(text));
  }
};

}  // namespace quontest
