/*
 * Exercises the link history kept for a widget: entries go in through QHtmlSetHistory and are
 * walked with the previous, next and first link calls. Back, Forward and First fold a call's
 * return code and its two output strings into one Step, so a single comparison checks both. Entry
 * frees the strings on the way, so a Step owns nothing from the library. The tests then cover
 * order, truncation, separation between views, copying, and clearing by call or by widget
 * destruction.
 */
#include <Xm/Label.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/xtest.h"

namespace {

using quontest::XTest;

// A step's answer with the entry it handed out: "url|location".
struct Step {
  int result;
  std::string entry;
  bool operator==(const Step &o) const { return result == o.result && entry == o.entry; }
};
std::ostream &operator<<(std::ostream &os, const Step &s) {
  return os << s.result << " " << s.entry;
}

// Takes ownership of both strings and frees them, so the pointers are dead afterwards; null is
// shown as "<null>" and freed harmlessly.
std::string Entry(char *url, char *location) {
  std::string out = std::string(url ? url : "<null>") + "|" + (location ? location : "<null>");
  free(url);
  free(location);
  return out;
}

Step Back(Widget w) {
  // The outputs start at a literal, which must not reach free: the call has to overwrite both,
  // with null when there is no entry.
  char *url = (char *)"junk", *location = (char *)"junk";
  int r = QHtmlGetPreviousLink(w, &url, &location);
  return {r, Entry(url, location)};
}

Step Forward(Widget w) {
  char *url = (char *)"junk", *location = (char *)"junk";
  int r = QHtmlGetNextLink(w, &url, &location);
  // Any nonzero answer counts as 1, so only whether more entries follow is compared.
  return {r != 0, Entry(url, location)};
}

Step First(Widget w) {
  char *url = nullptr, *location = nullptr;
  int r = QHtmlGetFirstLink(w, &url, &location);
  return {r, Entry(url, location)};
}

// A failed ASSERT leaves only this helper; the calling test runs on.
void Record(Widget w, const std::string &url, const char *location = nullptr) {
  ASSERT_EQ(0, QHtmlSetHistory(w, const_cast<char *>(url.c_str()), const_cast<char *>(location)));
}

}  // namespace

class HelpHistory : public XTest {
 protected:
  Widget View(const char *name = "view") {
    return XtVaCreateWidget(name, xmLabelWidgetClass, form_, nullptr);
  }
};

TEST_F(HelpHistory, BackAndForward) {
  Widget w = View();
  Record(w, "D1", "#a");
  Record(w, "D2");
  Record(w, "D3");
  // The result tells whether more lies that way: D1 is still before D2, but nothing is before D1.
  EXPECT_EQ((Step{1, "D2|<null>"}), Back(w));
  EXPECT_EQ((Step{0, "D1|#a"}), Back(w));
  EXPECT_EQ((Step{0, "<null>|<null>"}), Back(w));  // outputs cleared, nothing moves
  EXPECT_EQ((Step{1, "D2|<null>"}), Forward(w));
  EXPECT_EQ((Step{0, "D3|<null>"}), Forward(w));
  EXPECT_EQ((Step{0, "<null>|<null>"}), Forward(w));
  EXPECT_EQ((Step{0, "D1|#a"}), First(w));
  EXPECT_EQ((Step{1, "D2|<null>"}), Forward(w));  // the later entries stay
}

TEST_F(HelpHistory, RecordingAfterGoingBackDropsTheForwardPart) {
  Widget w = View();
  Record(w, "D1");
  Record(w, "D2");
  Record(w, "D3");
  Back(w);
  Back(w);
  // The position is D1 here, so D4 replaces D2 and D3 and the history becomes D1, D4.
  Record(w, "D4");
  EXPECT_EQ((Step{0, "<null>|<null>"}), Forward(w));
  EXPECT_EQ((Step{0, "D1|<null>"}), Back(w));
  EXPECT_EQ((Step{0, "D4|<null>"}), Forward(w));
}

TEST_F(HelpHistory, ManyEntriesAndManyViews) {
  Widget w = View();
  for (int i = 1; i <= 11; i++) Record(w, "D" + std::to_string(i));
  // The position starts at D11, so the first step back gives D10; only D1 answers 0.
  for (int i = 10; i >= 1; i--) EXPECT_EQ((Step{i > 1, "D" + std::to_string(i) + "|<null>"}), Back(w));
  for (int i = 2; i <= 11; i++) EXPECT_EQ((Step{i < 11, "D" + std::to_string(i) + "|<null>"}), Forward(w));

  std::vector<Widget> views;
  for (int i = 0; i < 12; i++) {
    views.push_back(View());
    Record(views.back(), "V" + std::to_string(i));
  }
  QHtmlClearHistoryCache(views[3]);
  EXPECT_EQ(1, First(views[3]).result);
  Widget late = View();
  Record(late, "late");
  for (int i = 0; i < 12; i++) {
    if (i == 3) continue;
    EXPECT_EQ((Step{0, "V" + std::to_string(i) + "|<null>"}), First(views[i]));
  }
  EXPECT_EQ((Step{0, "late|<null>"}), First(late));
  EXPECT_EQ((Step{0, "D1|<null>"}), First(w));
}

TEST_F(HelpHistory, FirstLinkWithoutHistory) {
  Widget w = View();
  EXPECT_EQ(1, First(w).result);
  EXPECT_EQ(1, First(nullptr).result);
  Record(w, "D1");
  QHtmlClearHistoryCache(w);
  EXPECT_EQ(1, First(w).result);
  QHtmlClearHistoryCache(w);  // again: ignored
  QHtmlClearHistoryCache(nullptr);
  EXPECT_EQ(1, QHtmlSetHistory(nullptr, const_cast<char *>("D"), nullptr));
  EXPECT_EQ(1, QHtmlSetHistory(w, nullptr, nullptr));
  EXPECT_EQ(1, First(w).result);
}

TEST_F(HelpHistory, CopiesAreTakenAndHandedOut) {
  Widget w = View();
  std::string url = "page.html";
  std::string location = "#sec";
  Record(w, url, location.c_str());
  // Changing the caller's buffers after recording would show in First if the history kept the
  // pointers.
  url[0] = 'X';
  location[1] = 'X';
  EXPECT_EQ((Step{0, "page.html|#sec"}), First(w));
}

// A view's history ends with the view: its address, when used again by a
// new view, starts with none.
TEST_F(HelpHistory, DestroyingTheViewClearsItsHistory) {
  Widget w = View();
  Record(w, "D1");
  // Outside event dispatch Xt completes the destruction before returning, so w is only an old
  // address from here on.
  XtDestroyWidget(w);
  EXPECT_EQ(1, First(w).result);
  Widget again = View();
  EXPECT_EQ(1, First(again).result);
  Record(again, "D2");
  EXPECT_EQ((Step{0, "D2|<null>"}), First(again));
}
