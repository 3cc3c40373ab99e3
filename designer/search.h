/* Search and replace in source editors, and the project-wide search. */
#ifndef QUON_DESIGNER_SEARCH_H
#define QUON_DESIGNER_SEARCH_H

struct EditorRec;

/*
 * Ends the search that runs in the editor: closes and forgets its continue
 * box and ends the editor's part in a project-wide search.
 */
void SrSearchEnd(EditorRec *ed);

#endif
