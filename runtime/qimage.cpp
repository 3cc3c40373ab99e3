// Images in memory: image records, the bucket tree used for colour lookups,
// median-cut colour reduction and the removal of unused colours.
#include <Xm/QImage.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Bytes of pixel data for a map size, or 0 when the sizes overflow.
size_t DataSize(int width, int height, int map_size) {
  // Three bytes hold an RGB pixel when there is no map, one byte holds an index into up to 256
  // entries, and two bytes one into a larger map. Other functions derive the pixel width from
  // map_size in the same way, so data and map_size have to change together.
  size_t per_pixel = map_size == 0 ? 3 : map_size <= 256 ? 1 : 2;
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // Dividing avoids a product that could wrap. A zero width skips the division and yields 0 bytes,
  // so a caller that must tell an empty image from an overflow has to test the sizes first, as
  // NewImage does.
  if (w != 0 && h > SIZE_MAX / w / per_pixel) return 0;
  return w * h * per_pixel;
}

// Makes a record with one reference. The map starts zeroed, thus black, but the pixel data is left
// unset and the caller must fill it. An image with a zero side gets a null data pointer and still
// succeeds; negative sizes, an overflow or a failed allocation free what was made so far and give
// null.
ImageRec *NewImage(int width, int height, int map_size) {
  if (width < 0 || height < 0 || map_size < 0) return nullptr;
  auto *image = static_cast<ImageRec *>(calloc(1, sizeof(ImageRec)));
  if (!image) return nullptr;
  image->refcount = 1;
  image->width = width;
  image->height = height;
  image->map_size = map_size;
  if (map_size > 0) {
    image->map = static_cast<unsigned char *>(calloc(static_cast<size_t>(map_size), 3));
    if (!image->map) {
      free(image);
      return nullptr;
    }
  }
  if (width != 0 && height != 0) {
    size_t size = DataSize(width, height, map_size);
    image->data = size ? static_cast<unsigned char *>(malloc(size)) : nullptr;
    if (!image->data) {
      free(image->map);
      free(image);
      return nullptr;
    }
  }
  return image;
}

// The colour of pixel i: its RGB bytes or its map entry (black for an index
// past the map).
void PixelColor(const ImageRec *image, size_t i, unsigned char rgb[3]) {
  if (image->map_size == 0) {
    memcpy(rgb, image->data + 3 * i, 3);
    return;
  }
  unsigned index;
  if (image->map_size <= 256) {
    index = image->data[i];
  } else {
    // The index is copied in the machine's own byte order, matching how StoreIndex writes it.
    uint16_t v;
    memcpy(&v, image->data + 2 * i, 2);
    index = v;
  }
  if (index >= static_cast<unsigned>(image->map_size)) {
    rgb[0] = rgb[1] = rgb[2] = 0;
    return;
  }
  memcpy(rgb, image->map + 3 * index, 3);
}

// Packs the top five bits of each channel into 0..32767, red highest. For example (255, 128, 8)
// gives 31, 16 and 1, so 31744 + 512 + 1 = 32257. Colours that differ only in the low three bits
// of a channel fall together.
inline unsigned Color15(const unsigned char rgb[3]) {
  return (static_cast<unsigned>(rgb[0] >> 3) << 10) | (static_cast<unsigned>(rgb[1] >> 3) << 5) |
         static_cast<unsigned>(rgb[2] >> 3);
}
inline unsigned Red5(unsigned c) { return (c >> 10) & 31; }
inline unsigned Green5(unsigned c) { return (c >> 5) & 31; }
inline unsigned Blue5(unsigned c) { return c & 31; }

// Writes index v of pixel i into data of 1 or 2 bytes per pixel.
inline void StoreIndex(unsigned char *data, bool wide, size_t i, unsigned v) {
  if (wide) {
    uint16_t s = static_cast<uint16_t>(v);
    memcpy(data + 2 * i, &s, 2);
  } else {
    data[i] = static_cast<unsigned char>(v);
  }
}

// ---- Median cut -------------------------------------------------------------

typedef int (*OrderProc)(const void *, const void *);

// A qsort comparison of 15-bit colours, with A as the most significant channel and C as the least.
template <unsigned (*A)(unsigned), unsigned (*B)(unsigned), unsigned (*C)(unsigned)>
int Order(const void *pa, const void *pb) {
  unsigned a = *static_cast<const uint16_t *>(pa), b = *static_cast<const uint16_t *>(pb);
  if (A(a) != A(b)) return A(a) < A(b) ? -1 : 1;
  if (B(a) != B(b)) return B(a) < B(b) ? -1 : 1;
  // Equal colours do not answer 0 here; the lists sorted in this file hold each 15-bit colour
  // once.
  return C(a) < C(b) ? -1 : 1;
}

int OrderRGB(const void *a, const void *b) { return Order<Red5, Green5, Blue5>(a, b); }
int OrderRBG(const void *a, const void *b) { return Order<Red5, Blue5, Green5>(a, b); }
int OrderGRB(const void *a, const void *b) { return Order<Green5, Red5, Blue5>(a, b); }
int OrderGBR(const void *a, const void *b) { return Order<Green5, Blue5, Red5>(a, b); }
int OrderBGR(const void *a, const void *b) { return Order<Blue5, Green5, Red5>(a, b); }
int OrderBRG(const void *a, const void *b) { return Order<Blue5, Red5, Green5>(a, b); }

// A box is a slice of one shared colour array, which it does not own, and also a member of a
// doubly linked list. The total counts the pixels of its colours, not the colours, and order is
// the sort to use when the box is cut.
struct CutBox {
  uint16_t *colors;
  uint16_t count;
  OrderProc order;
  uint32_t total;
  CutBox *prev;
  CutBox *next;
};

// Measures a box, picks the sort for its next cut and links it into the list. Boxes with at least
// two colours stand first, by falling total, and single-colour boxes stand at the tail. The head
// is therefore the next box to cut, and a head with one colour means that nothing can be cut any
// more.
void SettleCutBox(const uint32_t *histogram, CutBox **head, CutBox **tail, CutBox *box) {
  unsigned rmin = 31, rmax = 0, gmin = 31, gmax = 0, bmin = 31, bmax = 0;
  uint32_t total = 0;
  for (unsigned i = 0; i < box->count; i++) {
    unsigned c = box->colors[i];
    unsigned r = Red5(c), g = Green5(c), b = Blue5(c);
    if (r < rmin) rmin = r;
    if (r > rmax) rmax = r;
    if (g < gmin) gmin = g;
    if (g > gmax) gmax = g;
    if (b < bmin) bmin = b;
    if (b > bmax) bmax = b;
    total += histogram[c];
  }
  box->total = total;
  // In an empty box the minima stay above the maxima, and the unsigned difference would wrap, so
  // its ranges are set to 0.
  int rr = box->count ? static_cast<int>(rmax - rmin) : 0;
  int gr = box->count ? static_cast<int>(gmax - gmin) : 0;
  int br = box->count ? static_cast<int>(bmax - bmin) : 0;
  // The channel with the widest range becomes the main sort key and the next widest the second.
  // Ranges of 10, 20 and 5 for red, green and blue choose OrderGRB. On ties blue goes before green
  // and green before red.
  if (rr > gr && rr > br)
    box->order = gr > br ? OrderRGB : OrderRBG;
  else if (gr >= rr && gr > br)
    box->order = rr > br ? OrderGRB : OrderGBR;
  else if (br >= gr && gr >= rr)
    box->order = OrderBGR;
  else
    box->order = OrderBRG;

  box->prev = box->next = nullptr;
  if (!*head) {
    *head = *tail = box;
    return;
  }
  CutBox *at = nullptr;  // insert in front of this box; none: at the tail
  if (box->count >= 2) {
    for (CutBox *b = *head; b; b = b->next) {
      // Stopping at a single-colour box keeps those behind the ones that can be cut, whatever
      // their totals. With totals 50 and 30 followed by a single colour of 90, a new box of 40
      // goes in front of the 30.
      if (b->total < box->total || b->count == 1) {
        at = b;
        break;
      }
    }
  }
  if (!at) {
    box->prev = *tail;
    (*tail)->next = box;
    *tail = box;
    return;
  }
  box->next = at;
  box->prev = at->prev;
  if (at->prev)
    at->prev->next = box;
  else
    *head = box;
  at->prev = box;
}

}  // namespace

extern "C" {

// ---- Image records ----------------------------------------------------------

ImageRec *CreateRgbImage(int width, int height) { return NewImage(width, height, 0); }

ImageRec *CreateMappedImage(int width, int height, int map_size) {
  return NewImage(width, height, map_size);
}

// Entry 0 is black and entry 1 is white.
ImageRec *CreateBlackWhiteImage(int width, int height) {
  ImageRec *image = NewImage(width, height, 2);
  if (!image) return nullptr;
  memset(image->map, 0, 3);
  memset(image->map + 3, 255, 3);
  return image;
}

ImageRec *CreateGreyImage(int width, int height) {
  ImageRec *image = NewImage(width, height, 256);
  if (!image) return nullptr;
  // Entry i is the grey (i, i, i), so a pixel's index is also its brightness. DropUnusedColors
  // clears the grey flag because renumbering ends this.
  for (int i = 0; i < 256; i++) memset(image->map + 3 * i, i, 3);
  image->grey = 1;
  return image;
}

// Replaces any earlier mask with a new one of a byte per pixel, whose contents are unset until the
// caller fills them. The mask stays null when the image has no pixels or memory runs out.
void AttachImageMask(ImageRec *image) {
  if (!image) return;
  free(image->mask);
  image->mask = nullptr;
  size_t size = DataSize(image->width, image->height, 1);
  if (size) image->mask = static_cast<unsigned char *>(malloc(size));
}

void ReleaseImage(ImageRec *image) {
  if (!image) return;
  // Only the last reference frees the record, together with its map, data and mask.
  if (--image->refcount > 0) return;
  if (image->map_size > 0) free(image->map);
  free(image->data);
  free(image->mask);
  free(image);
}

// ---- Bucket tree ------------------------------------------------------------

void KeepElement(void *) {}

// Orders by red, then green, then blue, and ignores the index, so a key with any index finds its
// colour. The sign describes the element relative to the key, as the tree walks expect.
int CompareEntryColor(void *element, void *key) {
  auto *a = static_cast<ColorEntry *>(element);
  auto *b = static_cast<ColorEntry *>(key);
  if (a->red != b->red) return a->red < b->red ? -1 : 1;
  if (a->green != b->green) return a->green < b->green ? -1 : 1;
  if (a->blue != b->blue) return a->blue < b->blue ? -1 : 1;
  return 0;
}

// Each bucket is the root of its own tree, empty at first. Elements are kept as pointers, and a
// null destroy procedure means that they are released with free().
BucketTree CreateBucketTree(BucketCompareProc compare, BucketDestroyProc destroy,
                            int bucket_count) {
  if (bucket_count < 1) return nullptr;
  auto *tree = static_cast<BucketTree>(calloc(1, sizeof(BucketTreeRec)));
  if (!tree) return nullptr;
  tree->buckets = static_cast<BucketNode **>(calloc(static_cast<size_t>(bucket_count),
                                                    sizeof(BucketNode *)));
  if (!tree->buckets) {
    free(tree);
    return nullptr;
  }
  tree->compare = compare;
  tree->destroy = destroy;
  tree->bucket_count = bucket_count;
  return tree;
}

static bool ValidBucket(BucketTree tree, int bucket) {
  return tree && bucket >= 0 && bucket < tree->bucket_count;
}

void *FindInBucketTree(BucketTree tree, int bucket, void *key) {
  if (!ValidBucket(tree, bucket)) return nullptr;
  BucketNode *node = tree->buckets[bucket];
  while (node) {
    int c = tree->compare(node->element, key);
    if (c == 0) return node->element;
    // A negative result says the node's element comes before the key, so the search goes on among
    // the greater ones. Insertion has to branch the same way.
    node = c < 0 ? node->greater : node->less;
  }
  return nullptr;
}

// Answers 0 on success and 1 for a bad bucket or lack of memory. The walk holds the address of the
// link rather than the node, so a root and a child are attached alike, and back remembers that
// address for removal.
int InsertInBucketTree(BucketTree tree, int bucket, void *element) {
  if (!ValidBucket(tree, bucket)) return 1;
  auto *fresh = static_cast<BucketNode *>(calloc(1, sizeof(BucketNode)));
  if (!fresh) return 1;
  fresh->element = element;
  BucketNode **link = &tree->buckets[bucket];
  while (*link) {
    BucketNode *node = *link;
    int c = tree->compare(node->element, element);
    if (c == 0) {
      // An equal element joins the chain right behind the tree node, which keeps its place and its
      // subtrees. The former second member must have its back pointer moved to the new node's
      // link.
      fresh->equal = node->equal;
      if (fresh->equal) fresh->equal->back = &fresh->equal;
      node->equal = fresh;
      fresh->back = &node->equal;
      return 0;
    }
    link = c < 0 ? &node->greater : &node->less;
  }
  *link = fresh;
  fresh->back = link;
  return 0;
}

// Searches by pointer identity through the subtrees and chains, since comparison cannot tell equal
// elements apart. It may visit the whole bucket.
BucketNode *FindTreeNode(BucketNode *node, void *element) {
  if (!node) return nullptr;
  if (node->element == element) return node;
  if (BucketNode *n = FindTreeNode(node->greater, element)) return n;
  if (BucketNode *n = FindTreeNode(node->less, element)) return n;
  return FindTreeNode(node->equal, element);
}

// Unlinks and frees the node but leaves the element to the caller. It answers 1 after a removal
// and 0 when the bucket is invalid or the element is not in it; a null tree or element also
// answers 1.
int RemoveFromBucketTree(BucketTree tree, int bucket, void *element) {
  if (!element || !tree) return 1;
  if (!ValidBucket(tree, bucket)) return 0;
  BucketNode *node = FindTreeNode(tree->buckets[bucket], element);
  if (!node) return 0;
  BucketNode **back = node->back;
  if (BucketNode *succ = node->equal) {
    // The next chain member takes over the node's place and both subtrees, whose back pointers
    // must then point into the new owner.
    succ->greater = node->greater;
    succ->less = node->less;
    if (succ->greater) succ->greater->back = &succ->greater;
    if (succ->less) succ->less->back = &succ->less;
    *back = succ;
    succ->back = back;
  } else if (BucketNode *greater = node->greater) {
    *back = greater;
    greater->back = back;
    if (BucketNode *less = node->less) {
      // The greater subtree moves up, and the lesser one is hung from its lowest free place. All
      // its elements compare below those of the greater subtree, so the walk keeps to the less
      // links and the order holds.
      BucketNode **link = back;
      while (*link) {
        int c = tree->compare((*link)->element, less->element);
        link = c < 0 ? &(*link)->greater : &(*link)->less;
      }
      *link = less;
      less->back = link;
    }
  } else {
    *back = node->less;
    if (node->less) node->less->back = back;
  }
  free(node);
  return 1;
}

static void DestroyNodes(BucketTree tree, BucketNode *node) {
  while (node) {
    DestroyNodes(tree, node->greater);
    DestroyNodes(tree, node->less);
    // The chain link is read before the node is freed.
    BucketNode *chain = node->equal;
    // Elements that were not allocated one by one need a destroy procedure that leaves them alone,
    // such as KeepElement for the entries of ReduceColorsMedianCut.
    if (tree->destroy)
      tree->destroy(node->element);
    else
      free(node->element);
    free(node);
    node = chain;  // chain members have no subtrees of their own
  }
}

void DestroyBucketTree(BucketTree tree) {
  if (!tree) return;
  for (int i = 0; i < tree->bucket_count; i++) DestroyNodes(tree, tree->buckets[i]);
  free(tree->buckets);
  free(tree);
}

// ---- Colour reduction -------------------------------------------------------

ImageRec *ReduceColorsMedianCut(ImageRec *image, int max_colors) {
  // The caller goes on with the returned pointer: either the same image, when nothing is to be
  // done or memory for a step is missing, or a new mapped image, in which case one reference to
  // the old one has been released.
  if (!image) return nullptr;
  // The upper limit is the number of different 15-bit colours.
  int max = max_colors > 32768 ? 32768 : max_colors < 1 ? 1 : max_colors;
  if (image->black_white) return image;
  if (image->map_size != 0 && image->map_size < max) return image;
  if (!image->data) return image;

  size_t pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  std::vector<uint32_t> histogram(32768, 0);
  // One entry more than allowed is enough to learn that the exact colours do not fit. The vector
  // must not grow later, because the tree points into it.
  std::vector<ColorEntry> entries(static_cast<size_t>(max) + 1);
  BucketTree tree = CreateBucketTree(CompareEntryColor, KeepElement, 256);
  if (!tree) return image;
  int n = 0;
  unsigned char rgb[3];
  for (size_t i = 0; i < pixels; i++) {
    PixelColor(image, i, rgb);
    // Once max + 1 colours are known the lookup stops, while the histogram goes on counting every
    // pixel for the median cut.
    if (n <= max) {
      ColorEntry key{0, rgb[0], rgb[1], rgb[2]};
      if (!FindInBucketTree(tree, rgb[0], &key)) {
        ColorEntry &e = entries[static_cast<size_t>(n)];
        e = key;
        e.index = static_cast<unsigned short>(n);
        if (InsertInBucketTree(tree, rgb[0], &e) != 0) {
          DestroyBucketTree(tree);
          return image;
        }
        n++;
      }
    }
    histogram[Color15(rgb)]++;
  }

  // Few enough colours: the result keeps them exactly, numbered in the order in which they first
  // appear.
  if (n <= max) {
    ImageRec *result = CreateMappedImage(image->width, image->height, n);
    if (!result) {
      DestroyBucketTree(tree);
      return image;
    }
    for (int k = 0; k < n; k++) {
      result->map[3 * k] = entries[static_cast<size_t>(k)].red;
      result->map[3 * k + 1] = entries[static_cast<size_t>(k)].green;
      result->map[3 * k + 2] = entries[static_cast<size_t>(k)].blue;
    }
    bool wide = n > 256;
    for (size_t i = 0; i < pixels; i++) {
      PixelColor(image, i, rgb);
      ColorEntry key{0, rgb[0], rgb[1], rgb[2]};
      auto *e = static_cast<ColorEntry *>(FindInBucketTree(tree, rgb[0], &key));
      StoreIndex(result->data, wide, i, e ? e->index : 0);
    }
    result->compacted = 1;
    // The mask changes owner. Clearing the old pointer keeps ReleaseImage from freeing it.
    result->mask = image->mask;
    image->mask = nullptr;
    DestroyBucketTree(tree);
    ReleaseImage(image);
    return result;
  }
  DestroyBucketTree(tree);

  // This can be shorter than the limit even though the exact colours exceeded it: (0, 0, 0), (1,
  // 1, 1) and (2, 2, 2) are three colours but one 15-bit value.
  std::vector<uint16_t> present;
  present.reserve(32768);
  for (unsigned c = 0; c < 32768; c++)
    if (histogram[c]) present.push_back(static_cast<uint16_t>(c));
  // Sized once for all cuts, since the list links are pointers into this vector.
  std::vector<CutBox> boxes(static_cast<size_t>(max));
  CutBox *head = nullptr, *tail = nullptr;
  boxes[0].colors = present.data();
  boxes[0].count = static_cast<uint16_t>(present.size());
  SettleCutBox(histogram.data(), &head, &tail, &boxes[0]);
  int j = 1;
  while (j < max && head->count >= 2) {
    CutBox *box = head;
    qsort(box->colors, box->count, sizeof(uint16_t), box->order);
    // The cut falls where half of the box's pixels are reached. Sorted counts of 5, 1, 1, 3 give
    // half = 5, so k = 1 and the first colour stands alone.
    uint32_t half = box->total >> 1, sum = 0;
    unsigned k = 0;
    while (sum < half && k < box->count) sum += histogram[box->colors[k++]];
    // Both parts must keep a colour. Counts of 1, 1, 10 give half = 6, which is reached only at k
    // = 3, so k steps back to 2.
    if (k == box->count) k = box->count - 1u;
    if (k == 0) k = 1;
    CutBox *cut = &boxes[static_cast<size_t>(j)];
    cut->colors = box->colors + k;
    cut->count = static_cast<uint16_t>(box->count - k);
    box->count = static_cast<uint16_t>(k);
    // The cut box leaves the list first, since its total and ranges have changed and SettleCutBox
    // overwrites its links; then both parts are placed anew.
    head = box->next;
    if (head)
      head->prev = nullptr;
    else
      tail = nullptr;
    SettleCutBox(histogram.data(), &head, &tail, cut);
    SettleCutBox(histogram.data(), &head, &tail, box);
    j++;
  }

  ImageRec *result = CreateMappedImage(image->width, image->height, j);
  if (!result) return image;
  for (int b = 0; b < j; b++) {
    const CutBox &box = boxes[static_cast<size_t>(b)];
    // The entry is the plain mean of the box's 15-bit colours, not weighted by pixels. Red values
    // 31 and 10 give (248 + 80) / 2 = 164.
    unsigned long r = 0, g = 0, bl = 0;
    for (unsigned k = 0; k < box.count; k++) {
      unsigned c = box.colors[k];
      r += Red5(c) * 8;
      g += Green5(c) * 8;
      bl += Blue5(c) * 8;
      // From here the histogram slot holds the colour's box number instead of its count. Each
      // present colour lies in exactly one box, so the pixel loop below finds its map index
      // directly.
      histogram[c] = static_cast<uint32_t>(b);
    }
    unsigned count = box.count ? box.count : 1;
    result->map[3 * b] = static_cast<unsigned char>(r / count);
    result->map[3 * b + 1] = static_cast<unsigned char>(g / count);
    result->map[3 * b + 2] = static_cast<unsigned char>(bl / count);
  }
  bool wide = j > 256;
  for (size_t i = 0; i < pixels; i++) {
    PixelColor(image, i, rgb);
    StoreIndex(result->data, wide, i, histogram[Color15(rgb)]);
  }
  result->compacted = 1;
  result->mask = image->mask;
  image->mask = nullptr;
  ReleaseImage(image);
  return result;
}

// Works in place and returns the same pointer on every path. RGB images, maps of one or two
// entries and images already compacted are left as they are.
ImageRec *DropUnusedColors(ImageRec *image) {
  if (!image || image->map_size < 3 || image->compacted) return image;
  size_t size = static_cast<size_t>(image->map_size);
  size_t pixels = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  if (!image->data) pixels = 0;
  bool wide_before = size > 256;
  auto index_of = [&](size_t i) -> size_t {
    if (!wide_before) return image->data[i];
    uint16_t v;
    memcpy(&v, image->data + 2 * i, 2);
    return v;
  };

  std::vector<bool> used(size, false);
  size_t seen = 0;
  // Stops early once every map entry has been seen.
  for (size_t i = 0; i < pixels && seen < size; i++) {
    size_t v = index_of(i);
    if (v < size && !used[v]) {
      used[v] = true;
      seen++;
    }
  }
  if (seen == size) {
    image->compacted = 1;
    return image;
  }
  if (seen == 0) return image;  // no pixels: nothing tells which entries matter

  std::vector<unsigned> renumber(size, 0);
  auto *map = static_cast<unsigned char *>(malloc(seen ? seen * 3 : 1));
  if (!map) return image;
  size_t next = 0;
  // Used entries keep their relative order: with five entries of which 1 and 4 are used, 1 becomes
  // 0 and 4 becomes 1.
  for (size_t v = 0; v < size; v++) {
    if (!used[v]) continue;
    memcpy(map + 3 * next, image->map + 3 * v, 3);
    renumber[v] = static_cast<unsigned>(next++);
  }
  bool wide_after = seen > 256;
  // A map that shrinks to 256 entries or fewer implies one byte per pixel, so the two-byte indices
  // need a new buffer. If that allocation fails, the image has not been touched yet.
  if (wide_before && !wide_after) {
    auto *data = static_cast<unsigned char *>(malloc(pixels ? pixels : 1));
    if (!data) {
      free(map);
      return image;
    }
    for (size_t i = 0; i < pixels; i++) {
      size_t v = index_of(i);
      data[i] = static_cast<unsigned char>(v < size ? renumber[v] : 0);
    }
    free(image->data);
    image->data = data;
  } else {
    // The pixel width is unchanged here, so each index can be overwritten where it stands.
    for (size_t i = 0; i < pixels; i++) {
      size_t v = index_of(i);
      StoreIndex(image->data, wide_before, i, v < size ? renumber[v] : 0);
    }
  }
  free(image->map);
  image->map = map;
  image->map_size = static_cast<int>(seen);
  image->compacted = 1;
  image->grey = 0;
  return image;
}

}  // extern "C"
