/*
 * The recent-projects list (the last four project files opened or saved,
 * most recent first, kept in the per-user defaults under "DefPrjAnz" and
 * "DefPrj0" .. "DefPrj3").
 */
#ifndef QUON_MODEL_RECENT_H
#define QUON_MODEL_RECENT_H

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

#endif
