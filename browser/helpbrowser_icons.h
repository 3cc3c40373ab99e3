/* The help browser's built-in button pictures: 35x35 XPM data. */
#ifndef QUON_BROWSER_HELPBROWSER_ICONS_H
#define QUON_BROWSER_HELPBROWSER_ICONS_H

extern const char *const kBackPicture[];
extern const char *const kForwardPicture[];
extern const char *const kHomePicture[];
extern const char *const kIndexPicture[];
extern const char *const kContentsPicture[];

#endif
