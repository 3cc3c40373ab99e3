/*
 * The font editor: the resource editor's chooser for a widget's font list.
 * It lists the X server's fonts, narrows them by family, weight, slant and
 * size, shows a sample and manages the project's font aliases; on OK it
 * writes the chosen font name into the resource editor's value field and
 * presses its take button. A new modal window each time.
 */
#ifndef QUON_EDITORS_FONTEDIT_H
#define QUON_EDITORS_FONTEDIT_H

#include <X11/Intrinsic.h>

#include <string>

/* Builds and shows the font editor for the value field with the current
   value; its form. */
Widget FontEditor_Create(Widget parent, Widget valueField, const char *value);

/* What another user than the resource editor does with the font editor's
   OK: takes the font name and the (non-empty) alias. */
struct FontEditorUse {
  void (*take)(void *data, const char *font, const char *alias);
  void *data;
};

/* The same window for another user: OK refuses only an empty alias, closes
   the window and hands font name and alias to `use`; Cancel only closes;
   New alias takes the texts as they are; there is no Delete alias button.
   Its form. */
Widget FontEditor_CreateFor(Widget parent, const char *value, const FontEditorUse *use);

/* The font-name pattern of the four field choices ("*" stays "*"). */
std::string FontEditor_Pattern(const char *family, const char *weight, const char *slant,
                               const char *size);

/* Most font names asked of the server per listing. */
enum { FONT_EDITOR_MAX_FONTS = 1000 };

#endif
