#include "shell/helppages.h"

#include <string>

void HelpTextWindow(Widget, const char *, int) {}

void ShowHelpPage(const char *, const char *, Widget) {}

void HelpPageCb(Widget w, XtPointer client, XtPointer) {
  const char *given = static_cast<const char *>(client);
  if (!given) return;
  std::string page = given;
  size_t hash = page.find('#');
  if (hash == std::string::npos) {
    ShowHelpPage(page.c_str(), nullptr, w);
    return;
  }
  std::string anchor = page.substr(hash);
  page.erase(hash);
  ShowHelpPage(page.c_str(), anchor.c_str(), w);
}
