/*
 * Change notifications of the model. The windows above the model (the
 * workbench, the design area, the editors, the shell's boxes) subscribe to
 * the events they follow; the model announces its changes without knowing
 * who listens. A part subscribes where it is defined, so every program that
 * links it follows the model, and one that does not link it has nothing to
 * refresh.
 */
#ifndef QUON_MODEL_NOTIFY_H
#define QUON_MODEL_NOTIFY_H

enum ModelEvent {
  /* A callback was added to or removed from a widget, an option menu's
     entry went with its callbacks, or an undo put callbacks back; no
     record. */
  MODEL_CALLBACKS_CHANGED,
  /* The PrjRec became the current project. */
  MODEL_PROJECT_SET,
  /* The WidRec is about to be freed. */
  MODEL_WIDGET_FREED,
  /* The EditorRec belongs to a record being freed: its window closes
     without storing anything and the editor is freed. Never null. */
  MODEL_EDITOR_DISCARDED,
  /* A project file of a newer version is being read; the record is the
     main window to show the warning over. */
  MODEL_NEWER_FILE_READ,
  /* The PrjOptions of a new project are being filled with the defaults;
     subscribers set the ones the application resources decide. */
  MODEL_NEW_OPTIONS,
  /* A deep copy drops the editor references of one editor: the record is a
     ModelEditorMatch whose same the subscriber sets when the editor has the
     id. */
  MODEL_EDITOR_MATCH,
  /* The editor of a callback takes the callback's widget as its owner; the
     record is a ModelEditorOwner. */
  MODEL_EDITOR_OWNER,
  /* The EditorRec belongs to a project whose project search ends. */
  MODEL_SEARCH_EDITOR_CLOSING,
  MODEL_EVENT_COUNT
};

struct EditorRec;
struct WidRec;

struct ModelEditorMatch {
  EditorRec *editor;
  int id;
  int same; /* 0 until a subscriber finds the editor has the id */
};

struct ModelEditorOwner {
  EditorRec *editor;
  WidRec *owner;
};

typedef void (*ModelSubscriber)(void *record);

/* Adds a subscriber to the event; subscribing the same function twice
   keeps one. Returns 1, so a file can subscribe in a static initialiser. */
int ModelSubscribe(ModelEvent event, ModelSubscriber fn);

/* Takes a subscriber off the event again; one that is not there is no
   error. */
void ModelUnsubscribe(ModelEvent event, ModelSubscriber fn);

/* Calls the event's subscribers in the order they subscribed. */
void ModelNotify(ModelEvent event, void *record = nullptr);

#endif
