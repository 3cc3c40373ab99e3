/*
 * Keeps a fixed number of named byte values in memory and carries them to and from a binary file
 * in the home directory. The store and get functions first load the table if that has not happened
 * yet, then look the name up, cut to its maximum length. Storing changes only the table in memory;
 * nothing reaches the disk until WriteDefaults runs. The file holds a head, then one fixed-size
 * record per slot with name and length, then the value bytes in slot order, so the reader and the
 * writer must skip the same slots.
 */
#include "model/defaults.h"

#include "foundation/dbg.h"
#include "foundation/replacefile.h"
#include "foundation/texthelp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char kFileName[] = ".quonrc";
const unsigned char kFormat = 4;
const unsigned char kMagic[4] = {0x00, 0xFF, 0x00, 0xFF}; /* 0xFF00FF00 */

// A slot with an empty name is free. A slot with a name but a null Value is taken and has no
// value, which the getters answer like an unknown name.
struct DefaultsTable {
  DefaultSlot Slots[DEFAULT_SLOTS];
  bool Loaded;
};

DefaultsTable g_table;

// Without HOME the bare name is used, so the path is then relative to the working directory.
std::string DefaultsPath(const char *fileName) {
  const char *home = getenv("HOME");
  if (!home) return fileName;
  return std::string(home) + "/" + fileName;
}

// Zeroing the whole slot after the free also empties its name, which is what marks it as free.
void ClearSlots() {
  for (DefaultSlot &s : g_table.Slots) {
    DbgFree(s.Value, __FILE__, __LINE__);
    memset(&s, 0, sizeof s);
  }
}

/* The name cut to DEFAULT_NAME_MAX characters. */
std::string CutName(const char *name) {
  size_t n = strnlen(name, DEFAULT_NAME_MAX);
  return std::string(name, n);
}

// Compares whole names, so callers pass the result of CutName; two names that agree up to the cut
// share one slot.
DefaultSlot *FindSlot(const std::string &name) {
  for (DefaultSlot &s : g_table.Slots)
    if (s.Name[0] && name == s.Name) return &s;
  return nullptr;
}

// Lowest byte first whatever the host's byte order: 2C 01 00 00 gives 44 + 256 = 300. The bytes
// are widened to unsigned before shifting so that the top one cannot overflow an int.
int32_t GetLe32(const unsigned char *p) {
  uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(u);
}

void PutLe32(unsigned char *p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

/* Fills the table from the open file; false when the file is damaged. */
bool ReadTable(FILE *file) {
  unsigned char head[DEFAULT_FILE_HEAD];
  if (fread(head, 1, sizeof head, file) != sizeof head) return false;
  if (head[0] != kFormat || memcmp(head + 1, kMagic, 4) != 0) return false;
  std::vector<unsigned char> slots(static_cast<size_t>(DEFAULT_SLOTS) * DEFAULT_SLOT_SIZE);
  if (fread(slots.data(), 1, slots.size(), file) != slots.size()) return false;

  // All names and lengths are read and checked before any value is allocated. On false the table
  // may be partly filled, and the caller clears it.
  for (int i = 0; i < DEFAULT_SLOTS; i++) {
    const unsigned char *rec = &slots[static_cast<size_t>(i) * DEFAULT_SLOT_SIZE];
    DefaultSlot &s = g_table.Slots[i];
    size_t n = strnlen(reinterpret_cast<const char *>(rec), DEFAULT_NAME_MAX);
    memcpy(s.Name, rec, n);
    s.Name[n] = '\0';
    if (!s.Name[0]) continue;
    int32_t length = GetLe32(rec + DEFAULT_NAME_FIELD);
    if (length < 0 || length > DEFAULT_VALUE_MAX) return false;
    s.Length = length;
  }
  for (DefaultSlot &s : g_table.Slots) {
    if (!s.Name[0] || s.Length == 0) continue;
    s.Value = static_cast<unsigned char *>(DbgMalloc(static_cast<size_t>(s.Length), __FILE__, __LINE__));
    if (!s.Value) return false;
    /* A short read leaves the rest of the value zero. */
    size_t got = fread(s.Value, 1, static_cast<size_t>(s.Length), file);
    (void)got;
  }
  return true;
}

bool WriteTable(FILE *file) {
  // The zero fill ends each shorter name and leaves free slots with an empty name, which ReadTable
  // skips.
  std::vector<unsigned char> out(DEFAULT_FILE_HEAD + static_cast<size_t>(DEFAULT_SLOTS) * DEFAULT_SLOT_SIZE, 0);
  out[0] = kFormat;
  memcpy(&out[1], kMagic, 4);
  for (int i = 0; i < DEFAULT_SLOTS; i++) {
    const DefaultSlot &s = g_table.Slots[i];
    unsigned char *rec = &out[DEFAULT_FILE_HEAD + static_cast<size_t>(i) * DEFAULT_SLOT_SIZE];
    if (!s.Name[0]) continue;
    memcpy(rec, s.Name, strlen(s.Name));
    // A slot without a value gets length 0, so the reader expects no bytes for it.
    PutLe32(rec + DEFAULT_NAME_FIELD, s.Value ? s.Length : 0);
  }
  if (fwrite(out.data(), 1, out.size(), file) != out.size()) return false;
  for (const DefaultSlot &s : g_table.Slots) {
    if (!s.Name[0] || !s.Value || s.Length <= 0) continue;
    if (fwrite(s.Value, 1, static_cast<size_t>(s.Length), file) != static_cast<size_t>(s.Length))
      return false;
  }
  return true;
}

}  // namespace

void LoadDefaults(const char *fileName) {
  if (g_table.Loaded) return;
  ClearSlots();
  // Set before the file is opened, so a missing or damaged file counts as loaded, with an empty
  // table, and is not tried again until ForgetDefaults.
  g_table.Loaded = true;
  std::string path = DefaultsPath(fileName ? fileName : kFileName);
  FILE *file = FopenPlainFile(path.c_str());
  if (!file) {
    if (errno != ENOENT) {
      printf("error %d '%s'\n", errno, path.c_str());
      fflush(stdout);
    }
    return;
  }
  if (!ReadTable(file)) ClearSlots();
  fclose(file);
}

void StoreDefault(const char *name, int length, const void *data) {
  LoadDefaults(kFileName);
  if (!name || !*name) return;
  // A length of 1 means null-terminated text, measured here with its terminator: "abc" is stored
  // as 4 bytes. Text over the limit becomes -1 and is refused below.
  if (length == 1 && data) {
    size_t n = strlen(static_cast<const char *>(data)) + 1;
    length = n > DEFAULT_VALUE_MAX ? -1 : static_cast<int>(n);
  }
  // Null data empties the value but keeps the name in its slot.
  if (!data) length = 0;
  std::string key = CutName(name);
  if (length < 0 || length > DEFAULT_VALUE_MAX) {
    fprintf(stderr, "StoreDefault() : Error : Value of '%s' too long\n", key.c_str());
    return;
  }
  DefaultSlot *slot = FindSlot(key);
  if (!slot) {
    for (DefaultSlot &s : g_table.Slots) {
      if (!s.Name[0]) {
        slot = &s;
        break;
      }
    }
    if (!slot) {
      fprintf(stderr, "StoreDefault() : Error : To many defaults (>%d)\n", DEFAULT_SLOTS);
      return;
    }
    memcpy(slot->Name, key.c_str(), key.size() + 1);
  }
  // The copy is made before the old value is freed, so a failed allocation leaves the old value in
  // place.
  unsigned char *value = nullptr;
  if (length > 0) {
    value = static_cast<unsigned char *>(DbgMalloc(static_cast<size_t>(length), __FILE__, __LINE__));
    if (!value) return;
    memcpy(value, data, static_cast<size_t>(length));
  }
  DbgFree(slot->Value, __FILE__, __LINE__);
  slot->Value = value;
  slot->Length = value ? length : 0;
}

// The answer is a copy the caller must free, exactly as long as the stored value and with no
// terminator added.
char *GetDefault(const char *name) {
  LoadDefaults(kFileName);
  if (!name || !*name) return nullptr;
  DefaultSlot *slot = FindSlot(CutName(name));
  if (!slot || !slot->Value || slot->Length <= 0) return nullptr;
  char *copy = static_cast<char *>(DbgMalloc(static_cast<size_t>(slot->Length), __FILE__, __LINE__));
  if (copy) memcpy(copy, slot->Value, static_cast<size_t>(slot->Length));
  return copy;
}

char *GetDefaultText(const char *name) {
  LoadDefaults(kFileName);
  if (!name || !*name) return nullptr;
  DefaultSlot *slot = FindSlot(CutName(name));
  if (!slot || !slot->Value || slot->Length <= 0) return nullptr;
  size_t length = static_cast<size_t>(slot->Length);
  // One byte more than the value, so that bytes stored without a terminator still come back as a
  // string.
  char *text = static_cast<char *>(DbgMalloc(length + 1, __FILE__, __LINE__));
  if (!text) return nullptr;
  memcpy(text, slot->Value, length);
  text[length] = '\0';
  return text;
}

// Counts stored bytes, including the terminator of a value stored as text.
int GetDefaultLength(const char *name) {
  LoadDefaults(kFileName);
  if (!name || !*name) return 0;
  DefaultSlot *slot = FindSlot(CutName(name));
  if (!slot || !slot->Value || slot->Length <= 0) return 0;
  return slot->Length;
}

void WriteDefaults(void) {
  // Without a load there is nothing to save, and writing would replace the file with an empty
  // table.
  if (!g_table.Loaded) return;
  std::string path = DefaultsPath(kFileName);
  ReplacingFile file(path);
  /* A table that did not go out whole leaves the previous file. */
  bool ok = file.Stream() && WriteTable(file.Stream()) && file.Commit();
  if (!ok) fprintf(stderr, "Quon : Warning : Can't access '%s'\n", path.c_str());
}

// Drops changes not yet written; the next store or get reads the file again.
void ForgetDefaults(void) {
  ClearSlots();
  g_table.Loaded = false;
}
