// The labels of a file-selection box: its buttons and lists as shown, and
// the catalogue's texts the builder gives them in the current language.
#pragma once

#include "foundation/catalogue.h"
#include "support/xtest.h"

#include <Xm/FileSB.h>
#include <string>
#include <vector>

namespace quontest {

// OK, Cancel, Help, filter, directories, files and selection, as shown.
inline std::vector<std::string> FileBoxLabels(Widget box) {
  std::vector<std::string> out;
  for (const char *resource :
       {XmNokLabelString, XmNcancelLabelString, XmNhelpLabelString, XmNfilterLabelString,
        XmNdirListLabelString, XmNfileListLabelString, XmNselectionLabelString})
    out.push_back(CompoundText(box, resource));
  return out;
}

// The catalogue's texts of the same, in the current language.
inline std::vector<std::string> CatalogueFileBoxLabels() {
  std::vector<std::string> out;
  for (long id : {OK, CANCEL, HELP, FILTER, DIRECTORY, FILES, SELECTION})
    out.push_back(GetMessage(id));
  return out;
}

}  // namespace quontest
