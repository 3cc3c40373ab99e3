/*
 * The recent-projects list (the last four project files opened or saved,
 * most recent first, kept in the per-user defaults under "DefPrjAnz" and
 * "DefPrj0" .. "DefPrj3"), and loading a project with its error boxes.
 */
#ifndef QUON_FOUNDATION_RECENT_H
#define QUON_FOUNDATION_RECENT_H

#include "model/records.h"

enum { RECENT_PROJECTS_MAX = 4 };

/* Number of entries; while the list is absent it is first loaded from the
   defaults (a missing or zero "DefPrjAnz" leaves it absent: 0). */
int CountRecentProjects(void);

/* The path at the index (0 = most recent), or NULL when the list is absent
   or the index is outside 0..3 or not used. The text stays valid until
   FreeRecentProjects, also after its entry moved or left the list. */
const char *GetRecentProject(int index);

/* Makes the path the most recent entry: a path already in the list moves
   to the front, a new one goes in front and the fourth entry drops out.
   NULL or "" changes nothing. */
void AddRecentProject(const char *path);

/* Puts a copy of the path in front without looking for it (the fourth
   entry drops out); NULL or "" does nothing. */
void PushRecentProject(const char *path);

/* Writes the list to the defaults ("DefPrjAnz" as a 4-byte integer, the
   entries as texts); nothing while the list is absent. */
void StoreRecentProjects(void);

/* Frees the entries, also the texts handed out earlier; the list is absent
   again. */
void FreeRecentProjects(void);

/* Catalogue id of the message for a LoadProject status: 8 AB_INTERN_ERROR,
   9 AB_NEWER_PROJECT, 10 AB_BAD_PROJECT, 11 AB_WRONG_PROJECT,
   12 OLD_PROJECT, 13 AB_OPEN_ERROR; -2 for 19 (locked); -1 otherwise. */
long ReadStatusMessageId(int status);

/* Loads the whole project (LoadProject, mode 0, lock flag 0) into the
   zero-filled record. 1 when loaded (the busy cursor stays on); otherwise
   shows the status's error box over the main window (none for a locked
   project), restores the normal cursor and answers 0. */
int LoadProjectChecked(const char *path, const char *dir, PrjRec *prj);

#endif
