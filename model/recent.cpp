/*
 * Keeps up to four paths in an array without gaps: the first NULL entry ends the list. Stored
 * entries are loaded only by CountRecentProjects while the list is absent, so it has to run before
 * the first add, which marks the list present. Changes stay in memory until StoreRecentProjects.
 * Replaced texts are parked rather than freed, because callers may still hold them.
 */
#include "model/recent.h"

#include "foundation/dbg.h"
#include "model/defaults.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RecentList {
  bool present = false;
  char *entries[RECENT_PROJECTS_MAX] = {};
  /* Texts that left their place: handed out earlier, freed only by
     FreeRecentProjects. */
  std::vector<char *> retired;
};

RecentList g_recent;

void Retire(char *text) {
  if (text) g_recent.retired.push_back(text);
}

int UsedCount() {
  int n = 0;
  while (n < RECENT_PROJECTS_MAX && g_recent.entries[n]) n++;
  return n;
}

int LoadRecent() {
  int length = GetDefaultLength("DefPrjAnz");
  char *value = GetDefault("DefPrjAnz");
  if (!value) return 0;
  int32_t stored = 0;
  memcpy(&stored, value, length >= 4 ? 4 : static_cast<size_t>(length));
  DbgFree(value, __FILE__, __LINE__);
  if (stored == 0) return 0;
  g_recent.present = true;
  // A stored 9 is cut to 4; a negative number gives an empty list that still counts as present.
  int count = stored < 0 ? 0 : stored > RECENT_PROJECTS_MAX ? RECENT_PROJECTS_MAX : stored;
  int read = 0;
  for (; read < count; read++) {
    char key[32];
    snprintf(key, sizeof key, "DefPrj%d", read);
    char *entry = GetDefaultText(key);
    // Stopping at the first missing entry keeps the array free of gaps, which UsedCount relies on.
    if (!entry) break;
    g_recent.entries[read] = entry;
  }
  return read;
}

}  // namespace

int CountRecentProjects(void) {
  if (!g_recent.present) return LoadRecent();
  return UsedCount();
}

const char *GetRecentProject(int index) {
  if (!g_recent.present || index < 0 || index >= RECENT_PROJECTS_MAX) return nullptr;
  return g_recent.entries[index];
}

void PushRecentProject(const char *path) {
  if (!path || !*path) return;
  g_recent.present = true;
  Retire(g_recent.entries[RECENT_PROJECTS_MAX - 1]);
  for (int i = RECENT_PROJECTS_MAX - 1; i > 0; i--) g_recent.entries[i] = g_recent.entries[i - 1];
  g_recent.entries[0] = DbgStrdup(path, __FILE__, __LINE__);
}

void AddRecentProject(const char *path) {
  if (!path || !*path) return;
  if (!g_recent.present) {
    PushRecentProject(path);
    return;
  }
  int at = -1;
  for (int i = 0; i < RECENT_PROJECTS_MAX && g_recent.entries[i]; i++) {
    if (strcmp(g_recent.entries[i], path) == 0) {
      at = i;
      break;
    }
  }
  if (at < 0) {
    PushRecentProject(path);
    return;
  }
  // With A B C D and path C, the old C is retired, A and B move down one place and a new copy goes
  // in front: C A B D. The path may be a pointer from GetRecentProject, since retiring keeps its
  // text alive for the copy.
  Retire(g_recent.entries[at]);
  for (int i = at; i > 0; i--) g_recent.entries[i] = g_recent.entries[i - 1];
  g_recent.entries[0] = DbgStrdup(path, __FILE__, __LINE__);
}

void StoreRecentProjects(void) {
  if (!g_recent.present) return;
  int32_t count = UsedCount();
  StoreDefault("DefPrjAnz", 4, &count);
  for (int i = 0; i < count; i++) {
    char key[32];
    snprintf(key, sizeof key, "DefPrj%d", i);
    StoreDefault(key, 1, g_recent.entries[i]);
  }
}

void FreeRecentProjects(void) {
  for (char *&entry : g_recent.entries) {
    DbgFree(entry, __FILE__, __LINE__);
    entry = nullptr;
  }
  for (char *text : g_recent.retired) DbgFree(text, __FILE__, __LINE__);
  // The swap also releases the vector's storage, which clear would keep.
  std::vector<char *>().swap(g_recent.retired);
  g_recent.present = false;
}
