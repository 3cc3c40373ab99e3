/*
 * The two pictures of the intro window as XPM data, 451 by 333 pixels: the
 * colour picture with 27 colours and one character a pixel, the grey
 * picture with 134 grey levels and two characters a pixel. The data are
 * drawn once, on first use, and live until the process ends.
 */
#ifndef QUON_SHELL_INTROPICS_H
#define QUON_SHELL_INTROPICS_H

enum { INTRO_PICTURE_WIDTH = 451, INTRO_PICTURE_HEIGHT = 333 };
enum { INTRO_COLOUR_COLOURS = 27, INTRO_GREY_LEVELS = 134 };

/* XPM data for XpmCreatePixmapFromData: the colour picture. */
char **GetIntroColourData(void);
/* XPM data for XpmCreatePixmapFromData: the grey picture. */
char **GetIntroGreyData(void);

#endif
