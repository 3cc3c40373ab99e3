/*
 * Walks a table of field descriptions to save, load, copy or free the payload words of a widget
 * record. Saving and loading follow the same table order and skip fields without a key, which
 * keeps the file sequence consistent. Texts are owned by the record, while live widgets and owned
 * blocks are never written or freed here.
 */
#include "types/payload.h"

#include "foundation/dbg.h"
#include "model/fileops.h"

#define AT __FILE__, __LINE__

void SetPayloadText(WidRec *w, int word, char *text) {
  char *old = PayloadText(w, word);
  SetPayloadPointer(w, word, text);
  // Setting the same pointer again must not free it, since the word still holds it.
  if (old != text) DbgFree(old, AT);
}

void SavePayload(const PayloadTable *table, WidRec *w) {
  if (!table || !w) return;
  for (size_t i = 0; i < table->count; i++) {
    const PayloadField &f = table->fields[i];
    if (!f.key) continue;
    switch (f.kind) {
      case PAYLOAD_INT:
        FileOps.WriteInt(f.key, PayloadInt(w, f.word), AT);
        break;
      case PAYLOAD_FLAG:
        FileOps.WriteFlag(f.key, PayloadInt(w, f.word), AT);
        break;
      case PAYLOAD_TEXT:
        FileOps.WriteString(f.key, PayloadText(w, f.word), AT);
        break;
      case PAYLOAD_WIDGET:
      case PAYLOAD_OWNED:
        break;
    }
  }
}

void LoadPayload(const PayloadTable *table, WidRec *w) {
  if (!table || !w) return;
  for (size_t i = 0; i < table->count; i++) {
    const PayloadField &f = table->fields[i];
    if (!f.key) continue;
    const char *key = f.readKey ? f.readKey : f.key;
    int found = 0;
    switch (f.kind) {
      case PAYLOAD_INT:
      case PAYLOAD_FLAG: {
        int32_t value = 0;
        found = f.kind == PAYLOAD_INT ? FileOps.ReadInt(key, &value, AT)
                                      : FileOps.ReadFlag(key, &value, AT);
        // The default is stored even for a required key, before the abort below: a missing
        // Paned.Spacing puts 0 in its word and then ends the read with code 1.
        SetPayloadInt(w, f.word, found ? value : f.absent);
        break;
      }
      case PAYLOAD_TEXT: {
        char *text = nullptr;
        found = FileOps.ReadString(key, &text, AT);
        SetPayloadText(w, f.word, found ? text : DbgStrdup(f.absentText, AT));
        break;
      }
      case PAYLOAD_WIDGET:
      case PAYLOAD_OWNED:
        continue;
    }
    if (!found && f.required) AbortProjectRead(f.required, table->module, __LINE__);
  }
}

void CopyPayload(const PayloadTable *table, const WidRec *from, WidRec *to, int keepLive) {
  if (!table || !from || !to || from == to) return;
  // The raw copy leaves both records pointing at the same texts and blocks until the loop below
  // replaces them.
  for (int i = 0; i < table->words && i < WID_PAYLOAD_WORDS; i++) to->Data[i] = from->Data[i];
  for (size_t i = 0; i < table->count; i++) {
    const PayloadField &f = table->fields[i];
    switch (f.kind) {
      case PAYLOAD_TEXT:
        // SetPayloadText would be wrong here: the word still holds the source's pointer, and it
        // would free the source's text.
        SetPayloadPointer(to, f.word, DbgStrdup(PayloadText(from, f.word), AT));
        break;
      case PAYLOAD_WIDGET:
        if (!keepLive) SetPayloadWidget(to, f.word, nullptr);
        break;
      case PAYLOAD_OWNED:
        SetPayloadPointer<void>(to, f.word, nullptr);
        break;
      case PAYLOAD_INT:
      case PAYLOAD_FLAG:
        break;
    }
  }
}

void FreePayload(const PayloadTable *table, WidRec *w) {
  if (!table || !w) return;
  for (size_t i = 0; i < table->count; i++) {
    const PayloadField &f = table->fields[i];
    if (f.kind == PAYLOAD_TEXT) SetPayloadText(w, f.word, nullptr);
  }
}
