/*
 * Background tiles of the main window's dialog row, as XPM data drawn on
 * first use: 1 a 128 x 128 tile of 16 grey levels from black to light grey,
 * 2 a 12 x 12 tile of 3 light beige tones, 3 a 128 x 128 tile of 20 dark
 * violet tones. The tiles repeat without seams.
 */
#ifndef QUON_SHELL_TILES_H
#define QUON_SHELL_TILES_H

/* XPM data of the tile for the QuonBackground value; NULL for other values. */
char **GetBackgroundTileData(unsigned value);

#endif
