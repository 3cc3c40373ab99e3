// Image records, the bucket tree and colour reduction.
#include <Xm/QImage.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// The pixel count must be a multiple of the width: the height is rounded down, while the loop
// writes every pixel given, so a remainder would run past the data. The caller owns the record
// returned.
ImageRec *RgbImage(const std::vector<Rgb> &pixels, int width) {
  int height = static_cast<int>(pixels.size()) / width;
  ImageRec *image = CreateRgbImage(width, height);
  for (size_t i = 0; i < pixels.size(); i++) {
    image->data[3 * i] = pixels[i].r;
    image->data[3 * i + 1] = pixels[i].g;
    image->data[3 * i + 2] = pixels[i].b;
  }
  return image;
}

std::vector<Rgb> Map(const ImageRec *image) {
  std::vector<Rgb> out;
  for (int i = 0; i < image->map_size; i++)
    out.push_back({image->map[3 * i], image->map[3 * i + 1], image->map[3 * i + 2]});
  return out;
}

// Maps of up to 256 entries use one byte per pixel, larger ones two bytes in the machine's own
// order. memcpy reads the pair without needing aligned data.
unsigned Index(const ImageRec *image, size_t i) {
  if (image->map_size <= 256) return image->data[i];
  uint16_t v;
  memcpy(&v, image->data + 2 * i, 2);
  return v;
}

// The counterpart of Index. The width of an index follows from map_size, so that must be final
// before pixels are stored; a value too large for the width is cut off.
void SetIndex(ImageRec *image, size_t i, unsigned v) {
  if (image->map_size <= 256) {
    image->data[i] = static_cast<unsigned char>(v);
  } else {
    uint16_t s = static_cast<uint16_t>(v);
    memcpy(image->data + 2 * i, &s, 2);
  }
}

// The colour each pixel shows.
std::vector<Rgb> Shown(const ImageRec *image) {
  std::vector<Rgb> out;
  size_t n = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  for (size_t i = 0; i < n; i++) {
    // Without a map the data holds the colours themselves, three bytes a pixel.
    if (image->map_size == 0) {
      out.push_back({image->data[3 * i], image->data[3 * i + 1], image->data[3 * i + 2]});
    } else {
      unsigned v = Index(image, i);
      out.push_back({image->map[3 * v], image->map[3 * v + 1], image->map[3 * v + 2]});
    }
  }
  return out;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST(ImageRecords, Constructors) {
  ImageRec *rgb = CreateRgbImage(4, 3);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->refcount, 1);
  EXPECT_EQ(rgb->map_size, 0);
  EXPECT_EQ(rgb->map, nullptr);
  EXPECT_NE(rgb->data, nullptr);
  EXPECT_EQ(rgb->mask, nullptr);
  AttachImageMask(rgb);
  EXPECT_NE(rgb->mask, nullptr);
  ReleaseImage(rgb);  // data and mask, no map (the sanitizer build checks)

  // No pixels is not a failure: the record exists, with null data, and must still be released.
  ImageRec *empty = CreateRgbImage(0, 5);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->data, nullptr);
  ReleaseImage(empty);

  ImageRec *bw = CreateBlackWhiteImage(3, 3);
  // The constructor fills in the two colours but leaves the black_white flag at 0; a caller
  // wanting it sets it, as ImagesThatStay does.
  EXPECT_EQ(bw->black_white, 0);
  EXPECT_EQ(Map(bw), (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}));
  ReleaseImage(bw);

  ImageRec *grey = CreateGreyImage(2, 2);
  EXPECT_EQ(grey->grey, 1);
  ASSERT_EQ(grey->map_size, 256);
  EXPECT_EQ(Map(grey)[77], (Rgb{77, 77, 77}));
  ReleaseImage(grey);

  // A negative size, unlike a zero one, gives no record at all.
  EXPECT_EQ(CreateMappedImage(-1, 2, 4), nullptr);
}

TEST(MedianCut, FewColoursTakeTheExactPathInFirstMetOrder) {
  ImageRec *image = RgbImage({kBlue, kRed, kBlue, kGreen, kRed, kGreen}, 3);
  AttachImageMask(image);
  // Kept to show that the result carries the very same mask buffer, not a copy. The image variable
  // is overwritten by the reduction, so only the result is used and released from there on.
  unsigned char *mask = image->mask;
  image = ReduceColorsMedianCut(image, 256);
  EXPECT_EQ(image->map_size, 3);
  EXPECT_EQ(Map(image), (std::vector<Rgb>{kBlue, kRed, kGreen}));
  EXPECT_EQ(image->compacted, 1);
  std::vector<unsigned> idx;
  for (size_t i = 0; i < 6; i++) idx.push_back(Index(image, i));
  EXPECT_EQ(idx, (std::vector<unsigned>{0, 1, 0, 2, 1, 2}));
  EXPECT_EQ(image->mask, mask);  // moved along
  ReleaseImage(image);
}

// Colours are cut at 5 bits a channel, so 255 becomes 31 * 8 = 248. Red gets one box; blue and
// green share the other, whose colour is the middle of its range, (0 + 248) / 2 = 124 in green and
// in blue. Pixel counts do not weigh in: ten blues against one green would otherwise pull it
// towards blue.
TEST(MedianCut, TheCutExamples) {
  std::vector<Rgb> pixels(10, kRed);
  pixels.insert(pixels.end(), 10, kBlue);
  pixels.push_back(kGreen);
  ImageRec *image = ReduceColorsMedianCut(RgbImage(pixels, 21), 2);
  EXPECT_EQ(Map(image), (std::vector<Rgb>{{248, 0, 0}, {0, 124, 124}}));
  EXPECT_EQ(Index(image, 0), 0u);
  EXPECT_EQ(Index(image, 10), 1u);
  EXPECT_EQ(Index(image, 20), 1u);
  EXPECT_EQ(image->compacted, 1);
  ReleaseImage(image);

  image = ReduceColorsMedianCut(RgbImage({kRed, kBlue, kRed, kBlue}, 4), 1);
  EXPECT_EQ(Map(image), (std::vector<Rgb>{{124, 0, 124}}));
  ReleaseImage(image);

  // A box of the 15-bit colours with red 1 and 2: (8 + 16) / 2.
  image = ReduceColorsMedianCut(RgbImage({{8, 0, 0}, {16, 0, 0}}, 2), 1);
  EXPECT_EQ(Map(image), (std::vector<Rgb>{{12, 0, 0}}));
  ReleaseImage(image);
}

TEST(MedianCut, ExactlyMaxColoursIsExactAndOneMoreIsCut) {
  // Colours a cut would change (low bits set), 4 of them.
  std::vector<Rgb> four{{9, 9, 9}, {41, 9, 9}, {9, 41, 9}, {9, 9, 41}};
  ImageRec *image = ReduceColorsMedianCut(RgbImage(four, 4), 4);
  EXPECT_EQ(Map(image), four);
  ReleaseImage(image);

  // The fifth colour exceeds the limit of 4, so the exact map is no longer possible.
  std::vector<Rgb> five = four;
  five.push_back({41, 41, 41});
  image = ReduceColorsMedianCut(RgbImage(five, 5), 4);
  EXPECT_EQ(image->map_size, 4);
  // This holds for the values chosen: reds 9 and 41 drop to 8 and 40, whose middle is 24. Reds of
  // 8 and 16 would give 12, which is no multiple of 8.
  for (const Rgb &c : Map(image)) EXPECT_EQ(c.r % 8, 0) << "a cut colour is a multiple of 8";
  ReleaseImage(image);
}

TEST(MedianCut, ManyColoursGiveSixteenBitIndexes) {
  // 40 x 40 pixels of 1600 distinct colours, reduced to 1000 by the cut.
  std::vector<Rgb> pixels;
  // Red follows the column and green the row, so each pair occurs once and all 1600 colours
  // differ, whatever blue repeats.
  for (int i = 0; i < 1600; i++)
    pixels.push_back({static_cast<unsigned char>((i % 40) * 6), static_cast<unsigned char>((i / 40) * 6),
                      static_cast<unsigned char>(i % 7 * 30)});
  ImageRec *image = ReduceColorsMedianCut(RgbImage(pixels, 40), 1000);
  // Beyond 256 entries Index reads two bytes a pixel, which is the case wanted here.
  ASSERT_GT(image->map_size, 256);
  EXPECT_LE(image->map_size, 1000);
  // Checked before Shown, which uses each index to read the map without a bounds check.
  for (size_t i = 0; i < pixels.size(); i++) ASSERT_LT(Index(image, i), unsigned(image->map_size));
  // Every cut colour is near the pixel it stands for.
  std::vector<Rgb> shown = Shown(image);
  for (size_t i = 0; i < pixels.size(); i++) {
    EXPECT_LE(std::abs(shown[i].r - pixels[i].r), 40);
    EXPECT_LE(std::abs(shown[i].g - pixels[i].g), 40);
  }
  ReleaseImage(image);
}

TEST(MedianCut, ImagesThatStay) {
  // Ten map entries are already within the limit of 256, so the same record comes back.
  ImageRec *mapped = CreateMappedImage(2, 2, 10);
  memset(mapped->data, 0, 4);
  EXPECT_EQ(ReduceColorsMedianCut(mapped, 256), mapped);
  ReleaseImage(mapped);

  ImageRec *bw = CreateBlackWhiteImage(300, 300);
  // With the flag set the image stays as it is, even though its two colours exceed the limit of 1.
  bw->black_white = 1;
  for (int i = 0; i < 90000; i++) bw->data[i] = static_cast<unsigned char>(i & 1);
  EXPECT_EQ(ReduceColorsMedianCut(bw, 1), bw);
  ReleaseImage(bw);
}

TEST(MedianCut, LargeMapWithFewUsedEntriesTakesTheExactPath) {
  ImageRec *image = CreateMappedImage(20, 1, 300);
  for (int i = 0; i < 300; i++) {
    image->map[3 * i] = static_cast<unsigned char>(i);
    image->map[3 * i + 1] = static_cast<unsigned char>(i / 2);
    image->map[3 * i + 2] = 7;
  }
  // Uses entries 280, 270 and so on down to 90: 20 of the 300. Red wraps at 256, but green, half
  // the index, keeps the used colours distinct, so 20 entries must remain.
  for (int i = 0; i < 20; i++) SetIndex(image, static_cast<size_t>(i), static_cast<unsigned>(280 - i * 10));
  std::vector<Rgb> before = Shown(image);
  image = ReduceColorsMedianCut(image, 256);
  EXPECT_EQ(image->map_size, 20);
  EXPECT_EQ(Shown(image), before);
  ReleaseImage(image);
}

TEST(DropUnusedColors, ShrinksSixteenBitIndexesToBytes) {
  ImageRec *image = CreateMappedImage(20, 20, 300);
  // Set by hand so that the check below can see the flag being cleared.
  image->grey = 1;
  for (int i = 0; i < 300; i++) {
    image->map[3 * i] = static_cast<unsigned char>(i);
    image->map[3 * i + 1] = static_cast<unsigned char>(i >> 8);
    image->map[3 * i + 2] = 1;
  }
  // The pixels use entries 100 to 299 only. Dropping the rest moves each down by 100: the first
  // pixel goes from 100 to 0 and the last from 299 to 199. With 200 entries left, one byte per
  // index is enough.
  for (int i = 0; i < 400; i++) SetIndex(image, static_cast<size_t>(i), static_cast<unsigned>(100 + i % 200));
  std::vector<Rgb> before = Shown(image);
  EXPECT_EQ(DropUnusedColors(image), image);
  EXPECT_EQ(image->map_size, 200);
  EXPECT_EQ(image->compacted, 1);
  EXPECT_EQ(image->grey, 0);
  EXPECT_EQ(image->data[0], 0);  // one byte per pixel now
  EXPECT_EQ(image->data[399], 199);
  EXPECT_EQ(Shown(image), before);
  ReleaseImage(image);
}

TEST(DropUnusedColors, ByteIndexesAndImagesLeftAlone) {
  ImageRec *image = CreateMappedImage(3, 1, 8);
  for (int i = 0; i < 8; i++) memset(image->map + 3 * i, i * 10, 3);
  image->data[0] = 7;
  image->data[1] = 2;
  image->data[2] = 7;
  DropUnusedColors(image);
  // Kept entries stay in map order, not in the order the pixels meet them: entry 2 becomes 0 and
  // entry 7 becomes 1, though 7 comes first. The exact path of the median cut orders by first
  // meeting instead.
  EXPECT_EQ(Map(image), (std::vector<Rgb>{{20, 20, 20}, {70, 70, 70}}));
  EXPECT_EQ(image->data[0], 1);
  EXPECT_EQ(image->data[1], 0);
  ReleaseImage(image);

  // A two-colour map is left alone although only one entry is used, and it is not marked
  // compacted.
  ImageRec *two = CreateBlackWhiteImage(2, 1);
  two->data[0] = two->data[1] = 0;
  DropUnusedColors(two);
  EXPECT_EQ(two->map_size, 2);
  EXPECT_EQ(two->compacted, 0);
  ReleaseImage(two);

  // Nothing can be dropped here, yet the image is still marked compacted.
  ImageRec *full = CreateMappedImage(3, 1, 3);
  for (int i = 0; i < 3; i++) full->data[i] = static_cast<unsigned char>(i);
  DropUnusedColors(full);
  EXPECT_EQ(full->map_size, 3);
  EXPECT_EQ(full->compacted, 1);
  ReleaseImage(full);
}

// Only key takes part in the comparison; id merely tells equal items apart.
struct Item {
  int key;
  int id;
};
// Comparing instead of subtracting keeps the sign right for keys far apart, where a difference
// could overflow.
int CompareItem(void *element, void *key) {
  int a = static_cast<Item *>(element)->key, b = static_cast<Item *>(key)->key;
  return a < b ? -1 : a > b ? 1 : 0;
}

TEST(BucketTree, EqualElementsChainAndTheNewestTakesTheRemovedPlace) {
  // The items live on the stack, so the tree must not free them; KeepElement is given in place of
  // the default release.
  BucketTree tree = CreateBucketTree(CompareItem, KeepElement, 4);
  Item a{5, 1}, b{5, 2}, c{5, 3}, key{5, 0};
  for (Item *it : {&a, &b, &c}) EXPECT_EQ(InsertInBucketTree(tree, 2, it), 0);
  EXPECT_EQ(FindInBucketTree(tree, 2, &key), &a);
  EXPECT_EQ(FindInBucketTree(tree, 1, &key), nullptr);
  EXPECT_EQ(RemoveFromBucketTree(tree, 2, &a), 1);
  // With a gone, c is found rather than b, as the newest of the equal items takes over.
  EXPECT_EQ(FindInBucketTree(tree, 2, &key), &c);
  // Item b sits in bucket 2, so looking in bucket 1 removes nothing and gives 0. A null element or
  // tree gives 1, the same as a removal, so 1 alone does not prove that something was removed.
  EXPECT_EQ(RemoveFromBucketTree(tree, 1, &b), 0);
  EXPECT_EQ(RemoveFromBucketTree(tree, 2, nullptr), 1);
  EXPECT_EQ(RemoveFromBucketTree(nullptr, 2, &b), 1);
  EXPECT_EQ(InsertInBucketTree(nullptr, 0, &a), 1);
  EXPECT_EQ(FindInBucketTree(nullptr, 0, &key), nullptr);
  DestroyBucketTree(tree);
}

TEST(BucketTree, RemovalKeepsEveryOtherElementFindable) {
  // Elements owned by the table (freed with free at the end).
  const int keys[] = {50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 75, 85};
  // Each key is the victim once, in a fresh tree. Inserted in this order into a plain binary tree,
  // the keys cover a leaf such as 20, a node with one child (60), nodes with two, and the root 50.
  for (int victim : keys) {
    BucketTree tree = CreateBucketTree(CompareItem, nullptr, 1);
    std::vector<Item *> items;
    for (int k : keys) {
      auto *it = static_cast<Item *>(malloc(sizeof(Item)));
      *it = {k, k};
      items.push_back(it);
      ASSERT_EQ(InsertInBucketTree(tree, 0, it), 0);
    }
    Item *gone = nullptr;
    for (Item *it : items)
      if (it->key == victim) gone = it;
    // Removal goes by the element's own pointer, hence the search for it in items first.
    ASSERT_EQ(RemoveFromBucketTree(tree, 0, gone), 1);
    for (int k : keys) {
      Item key{k, 0};
      void *found = FindInBucketTree(tree, 0, &key);
      if (k == victim)
        EXPECT_EQ(found, nullptr);
      else
        EXPECT_NE(found, nullptr) << "lost " << k << " after removing " << victim;
    }
    // A removed element belongs to the caller again, while destroying the tree frees only those
    // still in it.
    free(gone);
    DestroyBucketTree(tree);
  }
}

}  // namespace
