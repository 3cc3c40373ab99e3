/*
 * The coloured toolbox pictures compiled into the builder: for each entry of
 * the coloured toolbox, in its order, a normal and a selected XPM picture of
 * 45 x 45 pixels with at most nine colours.
 */
#ifndef QUON_DESIGNER_TOOLBOXPICS_H
#define QUON_DESIGNER_TOOLBOXPICS_H

enum { TOOLBOX_PICTURES = 22, TOOLBOX_PICTURE_SIZE = 45 };

/* XPM data of the entry's picture (selected or normal); null for an entry
   outside 0 .. TOOLBOX_PICTURES - 1. */
const char *const *ToolboxPictureData(int entry, int selected);

#endif
