/*
 * Holds two tables of rows in process-wide state, fills them from two text files, lets an editor
 * change them and writes both back. Loading reads a whole file into memory and parses it through a
 * cursor; a damaged file leaves no partial table, and a built-in one takes its place. Deleting
 * clears a row but keeps its slot, so slot indexes stay valid until a save sorts the entries. Row
 * pointers handed out point into the tables and end when a table grows or is released. Adding,
 * replacing and deleting work only after editing mode is switched on.
 */
#include "model/rescatalog.h"

#include "foundation/dbg.h"
#include "foundation/replacefile.h"
#include "foundation/texthelp.h"
#include "model/project.h"

#include <Xm/Text.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Rows reserved up front. The parsers reserve at least this many in editing mode, so rows can be
// added for a while without the table moving in memory.
constexpr int kTypeRoom = 100;
constexpr int kEntryRoom = 2000;
// Saving with a null directory uses this constant, whereas loading asks GetInstallDir().
constexpr const char *kSaveDefaultDir = QUON_DEFAULT_INSTALL_DIR;

// Slots counts the rows ever filled, live those still in use: after three additions and one
// deletion slots is 3 and live is 2. Loops run to slots and skip rows whose Used is 0.
template <class Row>
struct Table {
  // True for an empty table as well; LoadResourceCatalogue goes by this flag, not by the row
  // count.
  bool present = false;
  std::vector<Row> rows; /* the room; rows [0, slots) have been filled */
  int slots = 0;
  int live = 0;
};

Table<ResTypeEntry> g_types;
Table<ResCatEntry> g_entries;
bool g_editing = false;
Widget g_typeProgress = nullptr;
Widget g_entryProgress = nullptr;
std::string g_conflict;
bool g_hasConflict = false;

char **DupValues(char *const *values, int count) {
  if (!values || count <= 0) return nullptr;
  char **out = static_cast<char **>(DbgMalloc(sizeof(char *) * count, __FILE__, __LINE__));
  for (int i = 0; i < count; i++) out[i] = DBG_STRDUP(values[i]);
  return out;
}

// A null array with a count above 0 is accepted: a parser can give up after it has read the count
// and before it has allocated the array.
void FreeValues(char **values, int count) {
  if (!values) return;
  for (int i = 0; i < count; i++) DBG_FREE(values[i]);
  DBG_FREE(values);
}

// Resetting the whole row sets Used to 0 and the pointers to null, so the row holds nothing to
// free twice. Release also runs this over rows that were never filled.
void ClearRow(ResTypeEntry &r) {
  DBG_FREE(r.Name);
  FreeValues(r.Values, r.ValueCount);
  r = ResTypeEntry{};
}

void ClearRow(ResCatEntry &r) {
  DBG_FREE(r.Name);
  DBG_FREE(r.Class);
  DBG_FREE(r.Prefix);
  DBG_FREE(r.Extra);
  FreeValues(r.Values, r.ValueCount);
  r = ResCatEntry{};
}

// Overwrites the pointers in dst without freeing them, so dst must be a cleared row. The texts are
// duplicated and the caller keeps its own; Used becomes 1 whatever src says.
void CopyInto(ResTypeEntry &dst, const ResTypeEntry &src) {
  dst.Used = 1;
  dst.Id = src.Id;
  dst.Name = DBG_STRDUP(src.Name);
  // Count and array are kept in step: a source with a count of 5 but a null array is stored with
  // count 0 and no array.
  dst.ValueCount = src.Values && src.ValueCount > 0 ? src.ValueCount : 0;
  dst.Values = DupValues(src.Values, dst.ValueCount);
  dst.Extra1 = src.Extra1;
  dst.Extra2 = src.Extra2;
}

void CopyInto(ResCatEntry &dst, const ResCatEntry &src) {
  dst.Used = 1;
  dst.Name = DBG_STRDUP(src.Name);
  dst.Class = DBG_STRDUP(src.Class);
  dst.Prefix = DBG_STRDUP(src.Prefix);
  dst.Type = src.Type;
  dst.ValueCount = src.Values && src.ValueCount > 0 ? src.ValueCount : 0;
  dst.Values = DupValues(src.Values, dst.ValueCount);
  dst.Extra = DBG_STRDUP(src.Extra);
  dst.EditorKind = src.EditorKind;
  dst.EditAdvice = src.EditAdvice;
}

// Clears every row of the room, not just those below slots, because a row owns its texts and the
// vector would not free them.
template <class Row>
void Release(Table<Row> &t) {
  for (Row &r : t.rows) ClearRow(r);
  t.rows.clear();
  t.rows.shrink_to_fit();
  t.slots = 0;
  t.live = 0;
  t.present = false;
}

// Leaves slots and live at 0, so the new rows stay invisible to searches until the caller raises
// both.
template <class Row>
void Allocate(Table<Row> &t, int rows) {
  Release(t);
  t.rows.assign(static_cast<size_t>(rows), Row{});
  t.present = true;
}

/* The next free slot, growing the room when it is full. */
template <class Row>
int TakeSlot(Table<Row> &t) {
  // Growing may move all rows, which ends every row pointer taken before. Cleared rows are not
  // reused, as slots only rises here.
  if (t.slots >= static_cast<int>(t.rows.size())) t.rows.push_back(Row{});
  return t.slots++;
}

// The fallback when the type file is missing or damaged: one type with id 1, and the full room
// even outside editing mode.
void InstallDefaultTypes() {
  Allocate(g_types, kTypeRoom);
  ResTypeEntry &r = g_types.rows[0];
  r.Used = 1;
  r.Id = 1;
  r.Name = DBG_STRDUP("XmString");
  g_types.slots = 1;
  g_types.live = 1;
}

void InstallEmptyEntries() { Allocate(g_entries, kEntryRoom); }

// The format must take exactly one int. Outside editing mode, or without a field, nothing is
// shown.
void ShowProgress(Widget field, const char *format, int number) {
  if (!g_editing || !field) return;
  char text[64];
  snprintf(text, sizeof text, format, number);
  XmTextSetString(field, text);
}

/* The least number of bytes a row takes in the type file (two integer
   lines and the quoted name) and in the resource file (three quoted
   texts). */
constexpr size_t kTypeRowBytes = 5;
// Both sizes are lower bounds, since the remaining lines of a row are left out. A count that
// passes may still prove too high while the rows are read.
constexpr size_t kEntryRowBytes = 9;

/* Cursor over a whole file read into memory. */
struct Cursor {
  // Both point into the caller's buffer, which must outlive the cursor.
  const char *p;
  const char *end;
  bool Ended() const { return p >= end; }
  size_t Left() const { return p < end ? static_cast<size_t>(end - p) : 0; }
  /* A row count that the rest of the file cannot hold marks a damaged
     file: it is refused before anything is allocated for it. */
  bool Holds(int count, size_t rowBytes) const {
    // Dividing avoids the overflow a product could have: with 20 bytes left and 9 per row, 2 rows
    // pass and 3 are refused.
    return static_cast<size_t>(count) <= Left() / rowBytes;
  }

  /* An integer line: atoi's reading, then the rest of the line. */
  int Int() {
    std::string digits;
    // The scan does not cross a newline, so a blank line reads as 0 and "12abc" as 12.
    const char *q = p;
    while (q < end && (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\f' || *q == '\v')) q++;
    if (q < end && (*q == '-' || *q == '+')) digits += *q++;
    while (q < end && *q >= '0' && *q <= '9' && digits.size() < 12) digits += *q++;
    // The search starts at p, not at q, so whatever follows the number on its line is skipped.
    // Without a newline the cursor moves to the end.
    const char *nl = static_cast<const char *>(memchr(p, '\n', end - p));
    p = nl ? nl + 1 : end;
    return atoi(digits.c_str());
  }

  /* A text line (a quoted literal); null, cursor unchanged, when the
     literal is not well formed. */
  char *Text(bool *ok) {
    char *text = ReadCString(&p, end, __FILE__, __LINE__);
    // Only ever set to false, so one flag can cover several reads in a row.
    if (!text) *ok = false;
    return text;
  }
};

// Takes the fields in the order in which SaveResourceCatalogues writes them; change both together.
// A refusal before Allocate leaves the table untouched, a later one leaves it released.
bool ParseTypes(const char *data, size_t size) {
  static const char kHead[] = "RESOURCETYPE\n";
  // The newline belongs to the 13 bytes, so a carriage return before it fails the match.
  if (size < 13 || memcmp(data, kHead, 13) != 0) return false;
  Cursor c{data + 13, data + size};
  int count = c.Int();
  if (count < 0) return false;
  if (!c.Holds(count, kTypeRowBytes)) {
    // Names the first row that cannot fit: 52 bytes left at 5 per row hold 10 rows, so element 11
    // is reported.
    ShowProgress(g_typeProgress, "Fail on Element %d",
                 static_cast<int>(c.Left() / kTypeRowBytes) + 1);
    return false;
  }
  // With 30 rows in the file the room is 100 in editing mode and 30 otherwise.
  Allocate(g_types, g_editing ? std::max(count, kTypeRoom) : count);
  for (int i = 0; i < count; i++) {
    ShowProgress(g_typeProgress, "%d", i + 1);
    ResTypeEntry &r = g_types.rows[i];
    g_types.slots = i + 1;
    r.Used = 1;
    bool ok = true;
    // Int() gives 0 at the end of the data and cannot report it, so the end is tested between
    // fields.
    if (c.Ended()) goto fail;
    r.Id = c.Int();
    if (c.Ended()) goto fail;
    r.ValueCount = c.Int();
    if (r.ValueCount < 0) r.ValueCount = 0;
    if (c.Ended()) goto fail;
    r.Name = c.Text(&ok);
    if (!ok || c.Ended()) goto fail;
    if (r.ValueCount > 0) {
      // Each text takes at least one byte, so a count above the file size is refused before memory
      // is requested for it.
      if (static_cast<size_t>(r.ValueCount) > size) goto fail;
      r.Values = static_cast<char **>(DbgMalloc(sizeof(char *) * r.ValueCount, __FILE__, __LINE__));
      for (int v = 0; v < r.ValueCount; v++) {
        r.Values[v] = c.Text(&ok);
        if (!ok) goto fail;
      }
    }
    r.Extra1 = c.Int();
    if (c.Ended()) goto fail;
    // No end test follows: the last field may finish the data, and the closing END line is not
    // checked.
    r.Extra2 = c.Int();
    g_types.live = i + 1;
    continue;
  fail:
    ShowProgress(g_typeProgress, "Fail on Element %d", i + 1);
    // Drops the rows read so far too, so the caller never sees half a table.
    Release(g_types);
    return false;
  }
  // A count of 0 also succeeds and gives an empty table, not the built-in one.
  return true;
}

// Works like ParseTypes with other fields: a failure midway releases all rows, and the caller
// installs an empty table.
bool ParseEntries(const char *data, size_t size) {
  static const char kHead[] = "RESOURCE_V2\n";
  if (size < 12) {
    if (g_editing) InstallEmptyEntries();
    return false;
  }
  if (memcmp(data, kHead, 12) != 0) return false;
  Cursor c{data + 12, data + size};
  int count = c.Int();
  if (count < 0) return false;
  if (!c.Holds(count, kEntryRowBytes)) {
    ShowProgress(g_entryProgress, "Fail on Element %d",
                 static_cast<int>(c.Left() / kEntryRowBytes) + 1);
    return false;
  }
  Allocate(g_entries, g_editing ? std::max(count, kEntryRoom) : count);
  for (int i = 0; i < count; i++) {
    ShowProgress(g_entryProgress, "%d", i + 1);
    ResCatEntry &r = g_entries.rows[i];
    g_entries.slots = i + 1;
    r.Used = 1;
    bool ok = true;
    if (c.Ended()) goto fail;
    r.Name = c.Text(&ok);
    // Text() reports its own failure, so no end test is needed between these three; after the
    // first bad literal the others are not read.
    if (ok) r.Class = c.Text(&ok);
    if (ok) r.Prefix = c.Text(&ok);
    if (!ok) goto fail;
    r.Type = c.Int();
    if (c.Ended()) goto fail;
    // Extra comes right after Type in the file, unlike in the struct; the order has to match the
    // writer.
    r.Extra = c.Text(&ok);
    if (!ok) goto fail;
    r.EditorKind = c.Int();
    if (c.Ended()) goto fail;
    r.EditAdvice = c.Int();
    if (c.Ended()) goto fail;
    r.ValueCount = c.Int();
    if (r.ValueCount < 0) r.ValueCount = 0;
    // Data must follow the value count even when it is 0. For the last row the closing END lines
    // provide it.
    if (c.Ended()) goto fail;
    if (r.ValueCount > 0) {
      if (static_cast<size_t>(r.ValueCount) > size) goto fail;
      r.Values = static_cast<char **>(DbgMalloc(sizeof(char *) * r.ValueCount, __FILE__, __LINE__));
      for (int v = 0; v < r.ValueCount; v++) {
        r.Values[v] = c.Text(&ok);
        if (!ok) goto fail;
      }
    }
    g_entries.live = i + 1;
    continue;
  fail:
    ShowProgress(g_entryProgress, "Fail on Element %d", i + 1);
    Release(g_entries);
    return false;
  }
  return true;
}

/* 0 read, 1 does not exist, 2 cannot be opened or read. */
int ReadFile(const std::string &path, std::string *out) {
  struct stat st;
  // Any failure of stat counts as a missing file, also a directory that cannot be searched.
  if (stat(path.c_str(), &st) != 0) return 1;
  size_t length = 0;
  OwnedText data(ReadWholeFile(path.c_str(), &length));
  if (!data) return 2;
  out->assign(data.get(), length);
  return 0;
}

/* Order of the written catalogue: by class name, then resource name. */
bool EntryBefore(const ResCatEntry &a, const ResCatEntry &b) {
  int c = strcmp(a.Class ? a.Class : "", b.Class ? b.Class : "");
  if (c != 0) return c < 0;
  return strcmp(a.Name ? a.Name : "", b.Name ? b.Name : "") < 0;
}

}  // namespace

int LoadResourceCatalogue(const char *dir) {
  // One present table is enough to skip loading. To try again after an answer of 2, call
  // FreeResourceCatalogues first, since the type table is present by then.
  if (g_types.present || g_entries.present) return 0;
  std::string base = std::string(dir ? dir : GetInstallDir()) + "/data/";
  std::string data;
  switch (ReadFile(base + "RESOURCETYPE.DAT", &data)) {
    case 1:
      InstallDefaultTypes();
      break;
    case 2:
      return 1;
    default:
      // A damaged file is handled like a missing one and does not show in the return value.
      if (!ParseTypes(data.data(), data.size())) InstallDefaultTypes();
  }
  switch (ReadFile(base + "RESOURCE.DAT", &data)) {
    case 1:
      InstallEmptyEntries();
      return 0;
    case 2:
      return 2;
    default:
      if (!ParseEntries(data.data(), data.size())) InstallEmptyEntries();
  }
  return 0;
}

// Linear search in slot order. Without a class, the row found can change after a save, which sorts
// the rows.
ResCatEntry *FindResourceEntry(const char *name, const char *cls) {
  if (!name) return nullptr;
  bool anyClass = !cls || !*cls;
  for (int i = 0; i < g_entries.slots; i++) {
    ResCatEntry &r = g_entries.rows[i];
    if (!r.Used || !r.Name || strcmp(r.Name, name) != 0) continue;
    if (anyClass || (r.Class && strcmp(r.Class, cls) == 0)) return &r;
  }
  return nullptr;
}

// The Used test matters for id 0, which cleared rows carry.
ResTypeEntry *FindResourceType(int id) {
  for (int i = 0; i < g_types.slots; i++)
    if (g_types.rows[i].Used && g_types.rows[i].Id == id) return &g_types.rows[i];
  return nullptr;
}

// Cleared rows are returned as well, so the caller must check Used.
ResCatEntry *ResourceEntryAt(int index) {
  return index >= 0 && index < g_entries.slots ? &g_entries.rows[index] : nullptr;
}

ResTypeEntry *ResourceTypeAt(int index) {
  return index >= 0 && index < g_types.slots ? &g_types.rows[index] : nullptr;
}

int ResourceEntrySlots(void) { return g_entries.slots; }
int ResourceTypeSlots(void) { return g_types.slots; }

void EnableResourceEditing(void) { g_editing = true; }
void SetTypeProgressField(Widget field) { KeepWidget(&g_typeProgress, field); }
void SetEntryProgressField(Widget field) { KeepWidget(&g_entryProgress, field); }

namespace {

/* Stores the row in place of `same` (a row with the same key) or in a free
   slot; answers its index. */
template <class Row>
int StoreRow(Table<Row> &t, Row *same, const Row &row) {
  int index;
  if (same) {
    // The slot is the distance from the first row, so `same` must point into this table. The row
    // was already counted, so live stays.
    index = static_cast<int>(same - t.rows.data());
    ClearRow(*same);
  } else {
    // This may move the table, so `row` must not refer to one of its rows.
    index = TakeSlot(t);
    t.live++;
  }
  CopyInto(t.rows[index], row);
  return index;
}

/* Replaces the row at the index. The live count is what the saved file
   announces: a cleared row that is filled again counts once more, or its
   last row would be lost. */
template <class Row>
int ReplaceRow(Table<Row> &t, int index, const Row *row) {
  if (!g_editing || !row || index < 0 || index >= t.slots) return 0;
  if (!t.rows[index].Used) t.live++;
  // The old row is freed before the new one is copied, so `row` must not be the stored row or
  // share its texts.
  ClearRow(t.rows[index]);
  CopyInto(t.rows[index], *row);
  return 1;
}

}  // namespace

// Replaces the row that FindResourceEntry gives for this name and class, otherwise appends; a row
// without a name matches nothing and is appended.
int AddResourceEntry(const ResCatEntry *row) {
  if (!g_editing || !row) return -1;
  if (!g_entries.present) InstallEmptyEntries();
  return StoreRow(g_entries, FindResourceEntry(row->Name, row->Class), *row);
}

// Does not look for another row with the same name and class, unlike AddResourceEntry.
int ReplaceResourceEntry(int index, const ResCatEntry *row) {
  return ReplaceRow(g_entries, index, row);
}

int DeleteResourceEntry(int index) {
  if (!g_editing || index < 0 || index >= g_entries.slots) return 0;
  ResCatEntry &r = g_entries.rows[index];
  // Deleting a cleared row again still answers 1 but must not lower the count twice.
  if (r.Used) g_entries.live--;
  ClearRow(r);
  return 1;
}

int AddResourceType(const ResTypeEntry *row) {
  if (!g_editing) return -1;
  if (!row) return 0;
  // Starts with no rows at all, not with the built-in type.
  if (!g_types.present) Allocate(g_types, kTypeRoom);
  return StoreRow(g_types, FindResourceType(row->Id), *row);
}

int ReplaceResourceType(int index, const ResTypeEntry *row) {
  return ReplaceRow(g_types, index, row);
}

// Refuses while a used resource row refers to the type's id, since that row would then name a type
// that is gone.
int DeleteResourceType(int index) {
  if (!g_editing || index < 0 || index >= g_types.slots) return 0;
  ResTypeEntry &t = g_types.rows[index];
  if (t.Used) {
    for (int i = 0; i < g_entries.slots; i++) {
      const ResCatEntry &r = g_entries.rows[i];
      if (r.Used && r.Type == t.Id) {
        g_conflict = std::string(r.Class ? r.Class : "") + "." + (r.Name ? r.Name : "");
        g_hasConflict = true;
        return 0;
      }
    }
    g_types.live--;
  }
  ClearRow(t);
  return 1;
}

// The pointer holds until the next refusal rewrites the text.
const char *GetTypeConflictText(void) { return g_hasConflict ? g_conflict.c_str() : nullptr; }

// Gaps are not filled: ids 1, 4 and 7 give 8. An empty table gives 1.
int NextResourceTypeId(void) {
  int top = 0;
  for (int i = 0; i < g_types.slots; i++)
    if (g_types.rows[i].Used) top = std::max(top, g_types.rows[i].Id);
  return top + 1;
}

// With ids 1, 4 and 7, asking from 4 gives 7; asking from 7, or from 0 or less, gives the largest,
// 7. An empty table gives 0.
int NextHigherTypeId(int id) {
  bool any = false, above = false;
  int largest = 0, next = 0;
  for (int i = 0; i < g_types.slots; i++) {
    const ResTypeEntry &t = g_types.rows[i];
    if (!t.Used) continue;
    largest = any ? std::max(largest, t.Id) : t.Id;
    any = true;
    if (id > 0 && t.Id > id && (!above || t.Id < next)) next = t.Id, above = true;
  }
  if (!any) return 0;
  return above ? next : largest;
}

// With ids 1, 4 and 7, asking from 4 gives 1; asking from 1, or from 0 or less, gives the
// smallest, 1.
int NextLowerTypeId(int id) {
  bool any = false, below = false;
  int smallest = 0, next = 0;
  for (int i = 0; i < g_types.slots; i++) {
    const ResTypeEntry &t = g_types.rows[i];
    if (!t.Used) continue;
    smallest = any ? std::min(smallest, t.Id) : t.Id;
    any = true;
    if (id > 0 && t.Id < id && t.Id > 0 && (!below || t.Id > next)) next = t.Id, below = true;
  }
  if (!any) return 999999;
  return below ? next : smallest;
}

// Pass -1 to start at the first row. The slot count as answer means that no used row follows.
int NextUsedEntryIndex(int index) {
  for (int i = std::max(index + 1, 0); i < g_entries.slots; i++)
    if (g_entries.rows[i].Used) return i;
  return g_entries.slots;
}

// The answer 0 also stands for none found, so row 0 may be a cleared one.
int PrevUsedEntryIndex(int index) {
  for (int i = std::min(index, g_entries.slots) - 1; i >= 0; i--)
    if (g_entries.rows[i].Used) return i;
  return 0;
}

ResCatEntry *NearestResourceEntry(int *position) {
  if (!position) return nullptr;
  int pos = std::clamp(*position, 0, g_entries.slots);
  *position = pos;
  // Looks downwards first, starting at the position itself, and upwards only if that finds
  // nothing. With used rows 2 and 6, position 5 gives 2 although 6 is closer.
  for (int i = std::min(pos, g_entries.slots - 1); i >= 0; i--)
    if (g_entries.rows[i].Used) return *position = i, &g_entries.rows[i];
  for (int i = pos + 1; i < g_entries.slots; i++)
    if (g_entries.rows[i].Used) return *position = i, &g_entries.rows[i];
  return nullptr;
}

int CountResourceEntries(void) { return g_entries.live; }
int CountResourceTypes(void) { return g_types.live; }

int FreeResourceCatalogues(void) {
  Release(g_types);
  Release(g_entries);
  return 1;
}

int SaveResourceCatalogues(const char *dir) {
  std::string base = std::string(dir ? dir : kSaveDefaultDir) + "/data/";

  /* The catalogues are replaced whole or not at all, and together: one cut
     short would stop the next start of the builder, and a type table that
     does not match the resource rows would lose resources or name types
     that are gone. */
  ReplacingFile types(base + "RESOURCETYPE.DAT");
  FILE *f = types.Stream();
  if (!f) return 1;
  // The parser reads exactly this many rows, so live must equal the number of used rows written
  // below.
  fprintf(f, "RESOURCETYPE\n%d\n", g_types.live);
  for (int i = 0; i < g_types.slots; i++) {
    const ResTypeEntry &t = g_types.rows[i];
    if (!t.Used) continue;
    int count = t.Values ? std::max(t.ValueCount, 0) : 0;
    fprintf(f, "%d\n%d\n", t.Id, count);
    WriteCString(f, t.Name);
    for (int v = 0; v < count; v++) WriteCString(f, t.Values[v]);
    fprintf(f, "%d\n%d\n", t.Extra1, t.Extra2);
  }
  fputs("\nEND\n", f);

  /* Sort the used rows by class and name; cleared rows keep their slots. */
  std::vector<int> used;
  // These are shallow copies that share their texts with the table. Each goes back into exactly
  // one slot, so every text keeps a single owner.
  std::vector<ResCatEntry> sorted;
  for (int i = 0; i < g_entries.slots; i++)
    if (g_entries.rows[i].Used) used.push_back(i), sorted.push_back(g_entries.rows[i]);
  std::stable_sort(sorted.begin(), sorted.end(), EntryBefore);
  // With slots 0 and 2 used and 1 cleared, the smaller row goes to 0 and the larger to 2. The
  // order in memory changes even if a later step fails, so indexes and row pointers held by
  // callers may now mean other rows.
  for (size_t k = 0; k < used.size(); k++) g_entries.rows[used[k]] = sorted[k];

  ReplacingFile entries(base + "RESOURCE.DAT");
  f = entries.Stream();
  if (!f) return 2;
  fprintf(f, "RESOURCE_V2\n%d\n", g_entries.live);
  for (int i = 0; i < g_entries.slots; i++) {
    const ResCatEntry &r = g_entries.rows[i];
    if (!r.Used) continue;
    WriteCString(f, r.Name);
    WriteCString(f, r.Class);
    WriteCString(f, r.Prefix);
    fprintf(f, "%d\n", r.Type);
    WriteCString(f, r.Extra);
    int count = r.Values ? std::max(r.ValueCount, 0) : 0;
    fprintf(f, "%d\n%d\n%d\n", r.EditorKind, r.EditAdvice, count);
    for (int v = 0; v < count; v++) WriteCString(f, r.Values[v]);
  }
  // Loading needs this trailer: without it a last row that has no values would fail the end test
  // after its count.
  fputs("\nEND\n", f);
  if (!CommitTogether({&types, &entries})) return types.Error() ? 3 : 4;
  return 0;
}
