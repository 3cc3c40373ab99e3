/* Edges of designed widgets, and status tests of live widgets. */
#ifndef QUON_MODEL_GEOMETRY_H
#define QUON_MODEL_GEOMETRY_H

#include "foundation/widgetstatus.h"
#include "model/records.h"

int GetWidgetLeft(WidRec *w);
int GetWidgetTop(WidRec *w);
int GetWidgetRight(WidRec *w);
int GetWidgetBottom(WidRec *w);
void SetWidgetLeft(WidRec *w, int value);
void SetWidgetTop(WidRec *w, int value);
void SetWidgetRight(WidRec *w, int value);
void SetWidgetBottom(WidRec *w, int value);
/* Left and top become the given values; width and height stay. */
void MoveWidgetTo(WidRec *w, int left, int top);
unsigned GetWidgetWidth(WidRec *w);
unsigned GetWidgetHeight(WidRec *w);

unsigned GetWidgetBorderWidth(WidRec *w);
unsigned GetWidgetMarginHeight(WidRec *w);
unsigned GetWidgetMarginWidth(WidRec *w);
unsigned GetWidgetShadowThickness(WidRec *w);
unsigned GetFrameTitleHeight(WidRec *w);


#endif
