/* The needle-meter type (WT_METER): XsMeter of the widget library. */
#ifndef QUON_TYPES_METER_H
#define QUON_TYPES_METER_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_METER = 26 };

/* Payload words, in the order of the project file's keys. */
enum {
  METER_DECIMALS_WORD = 0, /* "Meter.Dcp" */
  METER_MAX_WORD = 1,      /* "Meter.Max" */
  METER_MIN_WORD = 2,      /* "Meter.Min" */
  METER_ANGLE_WORD = 3,    /* "Meter.Ang": 90, 180 or 270 */
  METER_VALUE_WORD = 4,    /* "Meter.Val" */
  METER_TITLE_WORD = 5,    /* "Meter.Lbl": owned text */
  METER_LEGEND_WORD = 6,   /* "Meter.Leg": owned text */
  METER_LOG_WORD = 7,      /* "Meter.Log" */
  METER_WORDS = 8
};

/* Every meter key is required: a load without one ends with this code. */
enum { METER_READ_CODE = 140 };

int MeterClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kMeterPayload;

#endif
