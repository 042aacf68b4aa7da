// Sprites: numbered pictures with a load mode, a display size and an angle, drawn by our own
// code into the back buffer, and the two collision tests.
//
// A load reads only the PNG header; pixels are decoded on the first draw or collision test,
// or ahead of it on worker threads for the sprites the game says it will draw soon, into a
// cache that keeps those and a bounded number of bytes besides. The title screen makes all
// its sprites at every entry, and decoding them all would cost seconds and most of a
// gigabyte. Every observable result (sizes, pixels, masks, collisions) is the same as if
// the picture were decoded at load.
#include <emmintrin.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/internal_gfx.h"
#include "platform/platform.h"

static_assert(std::endian::native == std::endian::little, "pixels are packed for little-endian");

extern "C" const uint8_t quorvel_pak_begin[];
extern "C" const uint8_t quorvel_pak_end[];

namespace {

// Beyond the pictures the next rooms need.
constexpr size_t kDefaultCacheLimit = size_t(32) << 20;
constexpr int kMaxPictureSide = 8192;
constexpr uint32_t kOpaque = 0xFF000000u;

// ---- picture sources ----------------------------------------------------------

// Final pixels of one picture under one alpha rule: r | g << 8 | b << 16 | a << 24.
struct Pixels {
  int w = 0, h = 0;
  bool opaque = false;  // every final alpha is 255
  std::vector<uint32_t> px;
};

// Collision mask: one bit per stored pixel, set where the final alpha is 255.
struct Mask {
  int w = 0, h = 0;
  size_t stride = 0;  // bytes a row
  std::vector<uint8_t> bits;
  bool Solid(const uint8_t* row, int x) const { return (row[x >> 3] >> (x & 7)) & 1; }
};

std::shared_ptr<Mask> BuildMask(const Pixels& pic) {
  auto mask = std::make_shared<Mask>();
  mask->w = pic.w;
  mask->h = pic.h;
  mask->stride = (size_t(pic.w) + 7) / 8;
  mask->bits.assign(mask->stride * size_t(pic.h), 0);
  for (int y = 0; y < pic.h; ++y) {
    const uint32_t* row = pic.px.data() + size_t(y) * size_t(pic.w);
    uint8_t* out = mask->bits.data() + size_t(y) * mask->stride;
    for (int x = 0; x < pic.w; ++x) {
      if ((row[x] >> 24) == 255) out[x >> 3] = uint8_t(out[x >> 3] | 1 << (x & 7));
    }
  }
  return mask;
}

// A picture as drawn unturned at one display size: the stored pixel each displayed pixel
// shows, kept only from the first to the last visible pixel of each row.
struct Shown {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // the rows' visible stretches, one after another
  struct Row {
    int first, end;  // displayed columns [first, end); empty when first == end
    size_t at;       // where in px the stretch starts
  };
  std::vector<Row> rows;
  size_t Bytes() const { return px.size() * 4 + rows.size() * sizeof(Row); }
};

// Displayed coordinate c of a size-d axis shows stored pixel floor(c * stored / d).
inline int StoredIndex(int64_t c, int stored, int displayed) {
  return int(c * stored / displayed);
}

std::shared_ptr<Shown> MakeShown(const Pixels& pic, int dw, int dh) {
  auto shown = std::make_shared<Shown>();
  shown->w = dw;
  shown->h = dh;
  shown->rows.resize(size_t(dh));
  std::vector<int> cols(static_cast<size_t>(dw));
  for (int c = 0; c < dw; ++c) cols[size_t(c)] = StoredIndex(c, pic.w, dw);
  std::vector<uint32_t> line(static_cast<size_t>(dw));
  for (int r = 0; r < dh; ++r) {
    const uint32_t* src = pic.px.data() + size_t(StoredIndex(r, pic.h, dh)) * size_t(pic.w);
    int first = dw, end = 0;
    for (int c = 0; c < dw; ++c) {
      line[size_t(c)] = src[cols[size_t(c)]];
      if ((line[size_t(c)] >> 24) != 0) {
        first = std::min(first, c);
        end = c + 1;
      }
    }
    if (first >= end) first = end = 0;
    shown->rows[size_t(r)] = {first, end, shown->px.size()};
    shown->px.insert(shown->px.end(), line.begin() + first, line.begin() + end);
  }
  shown->px.shrink_to_fit();
  return shown;
}

uint64_t nextSourceId = 1;
void ForgetSource(uint64_t id);

// Where a sprite's picture comes from: PNG bytes (kept by pointer when they outlive the
// sprite, else copied) or a painted picture held here.
struct Source {
  uint64_t id = nextSourceId++;
  const uint8_t* png = nullptr;
  size_t pngSize = 0;
  std::vector<uint8_t> ownedPng;
  bool painted = false;
  std::vector<uint32_t> paint;  // painted pictures, before the mode rule
  int w = 0, h = 0;
  bool hasAlpha = false;
  bool failed = false;  // the picture data turned out to be damaged
  bool lasting = false;  // the PNG bytes outlive every sprite: workers may read them
  ~Source() { ForgetSource(id); }
};

// ---- PNG -------------------------------------------------------------------

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Size and alpha from the header chunks alone. The picture has an alpha channel when its
// colour type carries alpha or a tRNS chunk turns into alpha when decoded.
bool ReadPngHeader(const uint8_t* p, size_t n, int* w, int* h, bool* alpha) {
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (p == nullptr || n < 33 || std::memcmp(p, kSignature, 8) != 0) return false;
  if (Be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  const uint32_t width = Be32(p + 16), height = Be32(p + 20);
  const int depth = p[24], type = p[25];
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return false;
  }
  bool depthOk = false;
  switch (type) {
    case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthOk = depth == 8 || depth == 16; break;
    default: break;
  }
  if (!depthOk) return false;
  bool hasAlpha = (type & 4) != 0;
  size_t pos = 33;
  while (pos + 8 <= n) {
    const uint32_t len = Be32(p + pos);
    const uint8_t* kind = p + pos + 4;
    if (std::memcmp(kind, "IDAT", 4) == 0 || std::memcmp(kind, "IEND", 4) == 0) break;
    if (std::memcmp(kind, "tRNS", 4) == 0) hasAlpha = true;
    if (len > n - pos - 8) break;
    pos += size_t(len) + 12;
  }
  *w = int(width);
  *h = int(height);
  *alpha = hasAlpha;
  return true;
}

struct PngReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t len) {
  auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (len > r->size - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->data + r->pos, len);
  r->pos += len;
}

void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarn(png_structp, png_const_charp) {}

// Decodes to 8-bit RGBA: palette and grey expanded, tRNS to alpha, 16-bit reduced, no gamma.
bool DecodePng(const uint8_t* data, size_t size, int w, int h, std::vector<uint32_t>* out) {
  PngReader reader{data, size, 0};
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, PngRead);
  // Our pictures are part of the program: skip the checksums, which cost a tenth of the
  // decode. Damaged data still fails safely inside zlib and libpng.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  if (int(png_get_image_width(png, info)) != w || int(png_get_image_height(png, info)) != h) {
    png_error(png, "size");
  }
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "layout");
  out->resize(size_t(w) * size_t(h));
  rows.resize(size_t(h));
  for (int y = 0; y < h; ++y) {
    rows[size_t(y)] = reinterpret_cast<png_bytep>(out->data() + size_t(y) * size_t(w));
  }
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The load-mode rule: with the picture's alpha in use it blends; otherwise exact black is
// transparent and every other pixel fully opaque, whatever its stored alpha.
void ApplyAlphaRule(Pixels* pic, bool useAlpha) {
  uint32_t all = kOpaque;
  if (useAlpha) {
    for (uint32_t p : pic->px) all &= p;
  } else {
    for (uint32_t& p : pic->px) {
      const uint32_t rgb = p & 0xFFFFFFu;
      p = rgb == 0 ? 0u : rgb | kOpaque;
      all &= p;
    }
  }
  pic->opaque = all == kOpaque;
}

// ---- decode cache -------------------------------------------------------------
//
// Held by the game thread alone. Pictures that the coming passes may draw (the last
// PrepareSprites) are never evicted; the rest go least recently used first.

struct CacheEntry {
  std::shared_ptr<const Pixels> pixels;
  std::shared_ptr<const Mask> mask;
  std::shared_ptr<const Shown> shown;
  size_t bytes = 0;
  uint64_t lastUse = 0;
};

struct Cache {
  std::unordered_map<uint64_t, CacheEntry> entries;
  size_t bytes = 0;
  size_t limit = kDefaultCacheLimit;
  uint64_t clock = 0;
  std::unordered_set<uint64_t> wanted;  // source ids
  uint64_t wantedVersion = 0;           // changes with `wanted`
  // The last trim's bound, good while the wanted set stays and nothing is forgotten.
  size_t trimmedTo = 0;
  uint64_t trimmedVersion = UINT64_MAX;
  // Evicted pictures, freed by a worker: unmapping megabytes is slow for a pass to wait on.
  std::vector<std::shared_ptr<const void>> freed;
};

Cache cache;
bool eagerDecode = false;

// Pictures come and go by the megabyte: give each its own mapping, returned to the system
// when freed, rather than letting them fragment the heap.
const bool kPicturesMapped = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
bool decodeAhead = true;

// Key: source, alpha rule, pixels or mask.
uint64_t CacheKey(uint64_t id, bool useAlpha, bool mask) {
  return id << 2 | uint64_t(useAlpha) << 1 | uint64_t(mask);
}

// Shown copies live beside, under the same source id: (id, alpha rule, display size).
struct ShownKey {
  uint64_t key;  // CacheKey(id, alpha, false)
  int w, h;
  bool operator==(const ShownKey&) const = default;
};
struct ShownKeyHash {
  size_t operator()(const ShownKey& k) const {
    return std::hash<uint64_t>()(k.key * 0x9E3779B97F4A7C15ull ^ uint64_t(k.w) << 32 ^ uint64_t(k.h));
  }
};
std::unordered_map<ShownKey, CacheEntry, ShownKeyHash> shownCache;

void FreeLater(CacheEntry& e) {
  if (e.pixels) cache.freed.push_back(std::move(e.pixels));
  if (e.mask) cache.freed.push_back(std::move(e.mask));
  if (e.shown) cache.freed.push_back(std::move(e.shown));
}

void Evict(uint64_t key) {
  auto it = cache.entries.find(key);
  if (it == cache.entries.end()) return;
  cache.bytes -= it->second.bytes;
  FreeLater(it->second);
  cache.entries.erase(it);
}

void ForgetSource(uint64_t id) {
  ++cache.wantedVersion;
  for (int k = 0; k < 4; ++k) Evict(id << 2 | uint64_t(k));
  for (auto it = shownCache.begin(); it != shownCache.end();) {
    if ((it->first.key >> 2) == id) {
      cache.bytes -= it->second.bytes;
      FreeLater(it->second);
      it = shownCache.erase(it);
    } else {
      ++it;
    }
  }
}

void HandOverFreed();

// Evicts least recently used entries, never a wanted one or the one just made (`keep`,
// in either map), until the cache is within its limit.
void Trim(uint64_t keep) {
  if (cache.bytes <= cache.limit) return;
  if (cache.trimmedVersion == cache.wantedVersion && cache.bytes <= cache.trimmedTo) return;
  size_t wantedBytes = 0;
  struct Victim {
    uint64_t lastUse;
    bool shown;
    ShownKey key;
  };
  std::vector<Victim> victims;
  for (const auto& [key, e] : cache.entries) {
    if (cache.wanted.count(key >> 2) != 0) {
      wantedBytes += e.bytes;
    } else if (key != keep) {
      victims.push_back({e.lastUse, false, {key, 0, 0}});
    }
  }
  for (const auto& [key, e] : shownCache) {
    if (cache.wanted.count(key.key >> 2) != 0) {
      wantedBytes += e.bytes;
    } else if (key.key != keep) {
      victims.push_back({e.lastUse, true, key});
    }
  }
  // The limit bounds what is kept beyond the wanted pictures.
  const size_t limit = cache.limit + wantedBytes;
  cache.trimmedTo = limit;
  cache.trimmedVersion = cache.wantedVersion;
  if (cache.bytes <= limit) return;
  std::sort(victims.begin(), victims.end(),
            [](const Victim& a, const Victim& b) { return a.lastUse < b.lastUse; });
  for (const Victim& v : victims) {
    if (cache.bytes <= limit) break;
    if (!v.shown) {
      Evict(v.key.key);
    } else if (auto it = shownCache.find(v.key); it != shownCache.end()) {
      cache.bytes -= it->second.bytes;
      FreeLater(it->second);
      shownCache.erase(it);
    }
  }
  HandOverFreed();
}

CacheEntry* Lookup(uint64_t key) {
  auto it = cache.entries.find(key);
  if (it == cache.entries.end()) return nullptr;
  it->second.lastUse = ++cache.clock;
  return &it->second;
}

CacheEntry& Insert(uint64_t key, size_t bytes) {
  CacheEntry& e = cache.entries[key];
  cache.bytes -= e.bytes;
  e.lastUse = ++cache.clock;
  e.bytes = bytes;
  cache.bytes += bytes;
  return e;
}

// The embedded pack is mapped from the executable file: the pages a picture was decoded
// from can be dropped and are read again from the file should they be needed once more.
void LetGoOfPackPages(const uint8_t* p, size_t n) {
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const auto packBegin = reinterpret_cast<uintptr_t>(quorvel_pak_begin);
  const auto packEnd = reinterpret_cast<uintptr_t>(quorvel_pak_end);
  const auto begin = reinterpret_cast<uintptr_t>(p);
  if (page == 0 || begin < packBegin || begin + n > packEnd) return;
  // Only pages wholly inside the picture: its neighbours may be in use.
  const uintptr_t first = (begin + page - 1) / page * page, last = (begin + n) / page * page;
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// Decoded picture data under one alpha rule, the same wherever it is made.
std::shared_ptr<Pixels> DecodePicture(const uint8_t* png, size_t size, int w, int h,
                                      bool useAlpha) {
  auto pixels = std::make_shared<Pixels>();
  pixels->w = w;
  pixels->h = h;
  if (!DecodePng(png, size, w, h, &pixels->px)) return nullptr;
  ApplyAlphaRule(pixels.get(), useAlpha);
  LetGoOfPackPages(png, size);
  return pixels;
}

// ---- decoding ahead ---------------------------------------------------------------
//
// Worker threads decode pictures the game expects to draw soon. They see only the
// picture bytes (which outlive every job) and their own job; the game thread takes the
// results into the cache, at the next clear or when it needs one of them. A draw never
// waits for more than its own picture: a job not yet started is done by the game thread
// itself, a started one is waited for.

struct Job {
  enum class State { Queued, Running, Done };
  ShownKey key{0, 0, 0};  // display size 0 x 0: the picture itself, else a shown copy
  const uint8_t* png = nullptr;
  size_t size = 0;
  int w = 0, h = 0;
  bool useAlpha = false;
  bool wantMask = false;
  bool ordered = false;  // placed in the queue being rebuilt
  State state = State::Queued;
  std::shared_ptr<Pixels> pixels;  // null when the picture did not decode
  std::shared_ptr<Shown> shown;
  std::shared_ptr<Mask> mask;
};

// The picture itself, or its shown copy and mask (then the picture is not kept).
void RunJob(Job* job) {
  job->pixels = DecodePicture(job->png, job->size, job->w, job->h, job->useAlpha);
  if (!job->pixels || job->key.w == 0) return;
  job->shown = MakeShown(*job->pixels, job->key.w, job->key.h);
  if (job->wantMask) job->mask = BuildMask(*job->pixels);
  job->pixels.reset();
}

struct Ahead {
  std::mutex lock;
  std::condition_variable work;      // a job queued, or stop
  std::condition_variable finished;  // a job done
  std::deque<std::shared_ptr<Job>> queue;
  std::unordered_map<ShownKey, std::shared_ptr<Job>, ShownKeyHash> jobs;  // until taken
  std::vector<std::shared_ptr<Job>> done;
  std::vector<std::shared_ptr<const void>> toFree;
  std::vector<std::thread> workers;
  bool stop = false;

  ~Ahead() { Stop(); }

  void Run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      work.wait(hold, [&] { return stop || !queue.empty() || !toFree.empty(); });
      if (stop) return;
      if (!toFree.empty()) {
        std::vector<std::shared_ptr<const void>> gone;
        gone.swap(toFree);
        hold.unlock();
        gone.clear();
        hold.lock();
        continue;
      }
      std::shared_ptr<Job> job = std::move(queue.front());
      queue.pop_front();
      job->state = Job::State::Running;
      hold.unlock();
      RunJob(job.get());
      hold.lock();
      job->state = Job::State::Done;
      done.push_back(job);
      finished.notify_all();
    }
  }

  void Start() {
    if (!workers.empty()) return;
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
    for (unsigned i = 0; i < n; ++i) workers.emplace_back([this] { Run(); });
  }

  // Waits for the jobs under way and forgets every other.
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(lock);
      stop = true;
      queue.clear();
    }
    work.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
    std::lock_guard<std::mutex> hold(lock);
    jobs.clear();
    done.clear();
    toFree.clear();
    stop = false;
  }
};

Ahead ahead;

void HandOverFreed() {
  if (cache.freed.empty()) return;
  {
    std::lock_guard<std::mutex> hold(ahead.lock);
    if (!ahead.workers.empty()) {
      for (auto& p : cache.freed) ahead.toFree.push_back(std::move(p));
    }
  }
  cache.freed.clear();  // no workers: freed here
  ahead.work.notify_one();
}

// A finished job's picture, or shown copy and mask, into the cache, where not there yet.
void KeepJobResults(Job& job) {
  if (job.pixels && cache.entries.count(job.key.key) == 0) {
    CacheEntry& e = Insert(job.key.key, job.pixels->px.size() * 4);
    e.pixels = std::move(job.pixels);
  }
  if (job.shown && shownCache.count(job.key) == 0) {
    CacheEntry& e = shownCache[job.key];
    e.lastUse = ++cache.clock;
    e.bytes = job.shown->Bytes();
    cache.bytes += e.bytes;
    e.shown = std::move(job.shown);
  }
  const uint64_t maskKey = job.key.key | 1;
  if (job.mask && cache.entries.count(maskKey) == 0) {
    CacheEntry& e = Insert(maskKey, job.mask->bits.size());
    e.mask = std::move(job.mask);
  }
}

// Moves finished jobs into the cache, those still wanted; called by the game thread.
void TakeFinishedJobs() {
  std::vector<std::shared_ptr<Job>> finished;
  {
    std::lock_guard<std::mutex> hold(ahead.lock);
    if (ahead.done.empty()) return;
    finished.swap(ahead.done);
    for (const std::shared_ptr<Job>& job : finished) ahead.jobs.erase(job->key);
  }
  for (const std::shared_ptr<Job>& job : finished) {
    if (cache.wanted.count(job->key.key >> 2) == 0) continue;
    KeepJobResults(*job);
  }
  Trim(0);
}

// The finished job for key, waiting if a worker is on it. Null: no job, or a job taken
// back before it started: the caller does the work itself.
std::shared_ptr<Job> TakeJob(const ShownKey& key) {
  if (cache.wanted.count(key.key >> 2) == 0) return nullptr;  // jobs are for wanted ones only
  std::unique_lock<std::mutex> hold(ahead.lock);
  auto it = ahead.jobs.find(key);
  if (it == ahead.jobs.end()) return nullptr;
  std::shared_ptr<Job> job = it->second;
  ahead.jobs.erase(it);
  if (job->state == Job::State::Queued) {
    ahead.queue.erase(std::find(ahead.queue.begin(), ahead.queue.end(), job));
    return nullptr;
  }
  ahead.finished.wait(hold, [&] { return job->state == Job::State::Done; });
  ahead.done.erase(std::find(ahead.done.begin(), ahead.done.end(), job));
  return job;
}

std::shared_ptr<const Pixels> GetPixels(Source& src, bool useAlpha) {
  if (src.failed) return nullptr;
  const uint64_t key = CacheKey(src.id, useAlpha, false);
  if (CacheEntry* e = Lookup(key)) return e->pixels;
  std::shared_ptr<const Pixels> pixels;
  if (src.painted) {
    auto painted = std::make_shared<Pixels>();
    painted->w = src.w;
    painted->h = src.h;
    painted->px = src.paint;
    ApplyAlphaRule(painted.get(), useAlpha);
    pixels = std::move(painted);
  } else {
    std::shared_ptr<Job> job = TakeJob({key, 0, 0});
    if (job && job->pixels) {
      pixels = std::move(job->pixels);
    } else {
      pixels = DecodePicture(src.png, src.pngSize, src.w, src.h, useAlpha);
      if (!pixels) {
        src.failed = true;
        return nullptr;
      }
    }
  }
  CacheEntry& e = Insert(key, pixels->px.size() * 4);
  e.pixels = pixels;
  Trim(key);
  return pixels;
}

std::shared_ptr<const Mask> GetMask(Source& src, bool useAlpha) {
  if (src.failed) return nullptr;
  const uint64_t key = CacheKey(src.id, useAlpha, true);
  if (CacheEntry* e = Lookup(key)) return e->mask;
  TakeFinishedJobs();  // a shown copy's job may have brought the mask
  if (CacheEntry* e = Lookup(key)) return e->mask;
  std::shared_ptr<const Pixels> pixels = GetPixels(src, useAlpha);
  if (!pixels) return nullptr;
  std::shared_ptr<const Mask> mask = BuildMask(*pixels);
  CacheEntry& e = Insert(key, mask->bits.size());
  e.mask = mask;
  Trim(key);
  return mask;
}

// Bytes that live as long as the program (the embedded pack) or that a test declared so.
struct StaticRange {
  const uint8_t* begin;
  size_t size;
};
std::vector<StaticRange> declaredStatic;
std::unordered_map<const uint8_t*, std::shared_ptr<Source>> staticSources;

bool IsStatic(const uint8_t* p, size_t n) {
  const auto inside = [&](const uint8_t* b, size_t size) {
    const auto pb = reinterpret_cast<uintptr_t>(b), pp = reinterpret_cast<uintptr_t>(p);
    return pp >= pb && pp - pb <= size && n <= size - (pp - pb);
  };
  if (inside(quorvel_pak_begin, size_t(quorvel_pak_end - quorvel_pak_begin))) return true;
  for (const StaticRange& r : declaredStatic) {
    if (inside(r.begin, r.size)) return true;
  }
  return false;
}

// ---- sprite table -----------------------------------------------------------------

struct Sprite {
  bool used = false;
  std::shared_ptr<Source> src;
  int mode = 0;
  int dispW = 0, dispH = 0;
  double angle = 0.0;
  // Eager decoding keeps the picture decoded for the sprite's life.
  std::shared_ptr<const Pixels> pinned;
  std::shared_ptr<const Mask> pinnedMask;

  bool UseAlpha() const { return (mode & SPRITE_ALPHA) != 0 && src->hasAlpha; }
  bool HasMask() const { return (mode & SPRITE_PIXEL_MASK) != 0; }
};

std::vector<Sprite> sprites(size_t(MAX_SPRITE) + 1);
int paintTarget = 0;
std::shared_ptr<Source> paintSource;

Sprite* Used(int n) {
  if (n < 1 || n > MAX_SPRITE) return nullptr;
  Sprite& s = sprites[size_t(n)];
  if (!s.used || s.src->failed) return nullptr;
  return &s;
}

void Free(int n) {
  if (n < 1 || n > MAX_SPRITE) return;
  sprites[size_t(n)] = Sprite{};
  if (n == paintTarget) {
    paintTarget = 0;
    paintSource.reset();
  }
}

std::shared_ptr<const Pixels> PixelsOf(Sprite& s) {
  if (s.pinned) return s.pinned;
  return GetPixels(*s.src, s.UseAlpha());
}

// Drawn unturned at a smaller display size, a sprite is drawn from a copy at that size.
bool DrawsShown(const Sprite& s) {
  return s.angle == 0.0 && s.dispW <= s.src->w && s.dispH <= s.src->h &&
         (s.dispW != s.src->w || s.dispH != s.src->h) && s.dispW > 0 && s.dispH > 0;
}

std::shared_ptr<const Shown> ShownOf(Sprite& s) {
  if (s.src->failed) return nullptr;
  const ShownKey key{CacheKey(s.src->id, s.UseAlpha(), false), s.dispW, s.dispH};
  const auto look = [&]() -> std::shared_ptr<const Shown> {
    auto it = shownCache.find(key);
    if (it == shownCache.end()) return nullptr;
    it->second.lastUse = ++cache.clock;
    return it->second.shown;
  };
  if (std::shared_ptr<const Shown> found = look()) return found;
  if (std::shared_ptr<Job> job = TakeJob(key); job && job->shown) {
    KeepJobResults(*job);
    Trim(key.key);
    return look();
  }
  std::shared_ptr<const Pixels> pic = PixelsOf(s);
  if (!pic) return nullptr;
  std::shared_ptr<const Shown> shown = MakeShown(*pic, s.dispW, s.dispH);
  CacheEntry& e = shownCache[key];
  e.lastUse = ++cache.clock;
  e.bytes = shown->Bytes();
  cache.bytes += e.bytes;
  e.shown = shown;
  // The mask now, while the picture is at hand; then the picture itself can go first.
  if (s.HasMask() && !s.pinnedMask) GetMask(*s.src, s.UseAlpha());
  Trim(key.key);
  return shown;
}

std::shared_ptr<const Mask> MaskOf(Sprite& s) {
  if (!s.HasMask()) return nullptr;
  if (s.pinnedMask) return s.pinnedMask;
  return GetMask(*s.src, s.UseAlpha());
}

// Makes sprite n from a source. Eager decoding decodes now, and a damaged picture leaves
// the number empty, as a decode at load would.
void Create(int n, std::shared_ptr<Source> src, int mode) {
  Free(n);
  Sprite& s = sprites[size_t(n)];
  s.used = true;
  s.src = std::move(src);
  s.mode = mode;
  s.dispW = s.src->w;
  s.dispH = s.src->h;
  if (eagerDecode) {
    s.pinned = GetPixels(*s.src, s.UseAlpha());
    if (s.HasMask()) s.pinnedMask = GetMask(*s.src, s.UseAlpha());
    if (!s.pinned) Free(n);
  }
}

// ---- drawing ------------------------------------------------------------------------

enum class Op { Copy, Blend, Tint };

inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }  // round(x / 255)

inline uint32_t BlendPixel(uint32_t src, uint32_t dst, uint32_t a) {
  const uint32_t na = 255 - a;
  const uint32_t r = Div255((src & 255) * a + (dst & 255) * na);
  const uint32_t g = Div255(((src >> 8) & 255) * a + ((dst >> 8) & 255) * na);
  const uint32_t b = Div255(((src >> 16) & 255) * a + ((dst >> 16) & 255) * na);
  return r | g << 8 | b << 16;
}

struct DrawParams {
  Op op;
  uint32_t tint;       // Tint: the colour every pixel takes
  uint32_t intensity;  // 0..255: scales the picture's alpha
};

// Effective alpha of a pixel: its alpha times intensity / 255, rounded.
inline uint32_t EffectiveAlpha(const DrawParams& p, uint32_t s) {
  return Div255((s >> 24) * p.intensity);
}

// Alpha 0 leaves the pixel as it was and alpha 255 replaces it, as BlendPixel would.
inline void PutPixel(const DrawParams& p, uint32_t s, uint32_t* d) {
  if (p.op == Op::Copy) {
    *d = s & 0xFFFFFFu;
    return;
  }
  if ((s >> 24) == 0) return;
  const uint32_t a = EffectiveAlpha(p, s);
  if (a == 0) return;
  const uint32_t colour = p.op == Op::Tint ? p.tint : s;
  *d = a == 255 ? colour & 0xFFFFFFu : BlendPixel(colour, *d, a);
}

// x / 255 rounded, on eight 16-bit lanes (x <= 65025).
inline __m128i Div255x8(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Two pixels widened to 16-bit lanes: the same arithmetic as BlendPixel, bit for bit.
inline __m128i Blend2(__m128i s16, __m128i d16, __m128i alpha16, __m128i intensity) {
  const __m128i a = Div255x8(_mm_mullo_epi16(alpha16, intensity));
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)));
}

// Each pixel's alpha copied to its four 16-bit lanes.
inline __m128i SpreadAlpha(__m128i s16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
}

void DrawSpan(const DrawParams& p, const uint32_t* src, int count, uint32_t* dst) {
  const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  if (p.op == Op::Copy) {
    for (; i + 4 <= count; i += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(v, rgbMask));
    }
    for (; i < count; ++i) PutPixel(p, src[i], dst + i);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i intensity = _mm_set1_epi16(int16_t(p.intensity));
  const __m128i tint = _mm_set1_epi32(int(p.tint));
  const bool full = p.intensity == 255;
  // Four pixels at a time; each pixel's result depends on that pixel alone.
  const auto four = [&](const uint32_t* from, uint32_t* to) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    // Wholly transparent: nothing to do. Wholly opaque at full intensity: a plain copy.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    const __m128i colour = p.op == Op::Tint ? tint : s;
    if (full && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_and_si128(colour, rgbMask));
      return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i cLo = _mm_unpacklo_epi8(colour, zero), cHi = _mm_unpackhi_epi8(colour, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = Blend2(cLo, dLo, SpreadAlpha(sLo), intensity);
    const __m128i hi = Blend2(cHi, dHi, SpreadAlpha(sHi), intensity);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_and_si128(_mm_packus_epi16(lo, hi), rgbMask));
  };
  for (; i + 4 <= count; i += 4) four(src + i, dst + i);
  if (i < count) {
    // The last one to three pixels, padded with transparent ones that change nothing.
    const int n = count - i;
    uint32_t s4[4] = {0, 0, 0, 0}, d4[4] = {0, 0, 0, 0};
    std::memcpy(s4, src + i, size_t(n) * 4);
    std::memcpy(d4, dst + i, size_t(n) * 4);
    four(s4, d4);
    std::memcpy(dst + i, d4, size_t(n) * 4);
  }
}

void DrawUnrotated(const DrawParams& p, const Pixels& pic, int x, int y, int dw, int dh,
                   uint32_t* bb) {
  const int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + dw, SCREEN_WIDTH));
  const int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + dh, SCREEN_HEIGHT));
  if (x0 >= x1 || y0 >= y1) return;
  const int count = x1 - x0;
  const bool sameWidth = dw == pic.w;
  static std::vector<int> cols;
  static std::vector<uint32_t> gathered;
  if (!sameWidth) {
    cols.resize(size_t(count));
    gathered.resize(size_t(count));
    for (int i = 0; i < count; ++i) cols[size_t(i)] = StoredIndex(int64_t(x0 + i) - x, pic.w, dw);
  }
  int lastRow = -1;
  for (int yy = y0; yy < y1; ++yy) {
    const int sy = StoredIndex(int64_t(yy) - y, pic.h, dh);
    const uint32_t* srcRow = pic.px.data() + size_t(sy) * size_t(pic.w);
    uint32_t* dst = bb + size_t(yy) * SCREEN_WIDTH + size_t(x0);
    if (sameWidth) {
      DrawSpan(p, srcRow + (x0 - x), count, dst);
    } else {
      // Scaled: pick the row's stored pixels first (once per stored row), then one span.
      if (sy != lastRow) {
        for (int i = 0; i < count; ++i) gathered[size_t(i)] = srcRow[cols[size_t(i)]];
        lastRow = sy;
      }
      DrawSpan(p, gathered.data(), count, dst);
    }
  }
}

// Turned draw: every screen pixel whose centre, turned back about the rectangle's centre,
// falls inside the displayed rectangle shows the nearest stored pixel. Fixed point with 16
// fractional bits, so every machine gives the same picture.
void DrawRotated(const DrawParams& p, const Pixels& pic, int x, int y, int dw, int dh,
                 double angle, uint32_t* bb) {
  int64_t c, s;
  if (angle == 90.0 || angle == -270.0) {
    c = 0, s = 65536;
  } else if (angle == 180.0 || angle == -180.0) {
    c = -65536, s = 0;
  } else if (angle == 270.0 || angle == -90.0) {
    c = 0, s = -65536;
  } else {
    const double rad = angle * (3.14159265358979323846 / 180.0);
    c = std::llround(std::cos(rad) * 65536.0);
    s = std::llround(std::sin(rad) * 65536.0);
  }
  // Doubled centre keeps half pixels integral.
  const int64_t cx2 = 2 * int64_t(x) + dw, cy2 = 2 * int64_t(y) + dh;
  const double hw = (std::fabs(double(dw) * double(c)) + std::fabs(double(dh) * double(s))) /
                    (2.0 * 65536.0);
  const double hh = (std::fabs(double(dw) * double(s)) + std::fabs(double(dh) * double(c))) /
                    (2.0 * 65536.0);
  const double cx = double(cx2) / 2.0, cy = double(cy2) / 2.0;
  const int64_t bx0 = std::max<int64_t>(0, int64_t(std::floor(cx - hw)) - 1);
  const int64_t bx1 = std::min<int64_t>(SCREEN_WIDTH, int64_t(std::ceil(cx + hw)) + 1);
  const int64_t by0 = std::max<int64_t>(0, int64_t(std::floor(cy - hh)) - 1);
  const int64_t by1 = std::min<int64_t>(SCREEN_HEIGHT, int64_t(std::ceil(cy + hh)) + 1);
  if (bx0 >= bx1 || by0 >= by1) return;
  const int64_t limX = int64_t(dw) << 17, limY = int64_t(dh) << 17;
  // Stored column and row of every displayed one, so the loop below divides nothing
  // (sizes past any screen's reach keep dividing).
  const bool tables = dw <= 16384 && dh <= 16384;
  static std::vector<int> colOf, rowOf;
  if (tables) {
    colOf.resize(size_t(dw));
    rowOf.resize(size_t(dh));
    for (int i = 0; i < dw; ++i) colOf[size_t(i)] = StoredIndex(i, pic.w, dw);
    for (int i = 0; i < dh; ++i) rowOf[size_t(i)] = StoredIndex(i, pic.h, dh) * pic.w;
  }
  const uint32_t* px = pic.px.data();
  for (int64_t py = by0; py < by1; ++py) {
    const int64_t ex = 2 * bx0 + 1 - cx2, ey = 2 * py + 1 - cy2;
    // Local coordinates times 2^17, measured from the rectangle's top-left corner.
    int64_t lx = ex * c + ey * s + (int64_t(dw) << 16);
    int64_t ly = -ex * s + ey * c + (int64_t(dh) << 16);
    uint32_t* dst = bb + size_t(py) * SCREEN_WIDTH;
    for (int64_t column = bx0; column < bx1; ++column, lx += 2 * c, ly -= 2 * s) {
      if (lx < 0 || ly < 0 || lx >= limX || ly >= limY) continue;
      const size_t row = tables ? size_t(rowOf[size_t(ly >> 17)])
                                : size_t(StoredIndex(ly >> 17, pic.h, dh)) * size_t(pic.w);
      const size_t col = tables ? size_t(colOf[size_t(lx >> 17)])
                                : size_t(StoredIndex(lx >> 17, pic.w, dw));
      PutPixel(p, px[row + col], dst + column);
    }
  }
}

// ---- the clear and the pictures laid over it ------------------------------------------
//
// A pass clears the back buffer and then draws its room's full-width opaque pictures over
// it. Those are kept back and made in one sweep when the pass next touches the buffer: the
// same arithmetic pixel for pixel, without reading back what the clear wrote.

constexpr int kMaxLayers = 3;

struct Layer {
  std::shared_ptr<const Pixels> pic;
  uint32_t alpha;  // every pixel's effective alpha; 255 copies
};

struct PendingScreen {
  bool clear = false;  // the buffer is to be `colour`, then the layers
  uint32_t colour = 0;
  int rows = 0;
  int count = 0;
  std::array<Layer, kMaxLayers> layers;
};

PendingScreen pending;

// When a pass lays the same pictures as the pass before, only what was drawn over them
// since needs making again: the made pictures are kept, and the drawn-over stretch of
// every row noted.
struct Backdrop {
  bool valid = false;  // `px` holds the sweep of these layers, and the buffer holds it too
                       // wherever no row's noted stretch says otherwise
  uint32_t colour = 0;
  int rows = 0, count = -1;
  std::array<Layer, kMaxLayers> layers;
  std::vector<uint32_t> px;
  std::array<int, SCREEN_HEIGHT> dirtyFrom{}, dirtyTo{};  // per row: [from, to) drawn over
};

Backdrop backdrop;

void ForgetBackdrop() {
  backdrop.valid = false;
  backdrop.count = -1;  // matches no pass
  for (Layer& l : backdrop.layers) l.pic.reset();
  backdrop.px.clear();
  backdrop.px.shrink_to_fit();
}

bool SameLayers() {
  if (backdrop.colour != pending.colour || backdrop.count != pending.count) return false;
  if (pending.count > 0 && backdrop.rows != pending.rows) return false;
  for (int k = 0; k < pending.count; ++k) {
    const Layer &a = backdrop.layers[size_t(k)], &b = pending.layers[size_t(k)];
    if (a.pic != b.pic || a.alpha != b.alpha) return false;
  }
  return true;
}

// A draw is about to change rows [y0, y1), columns [x0, x1) (already within the screen).
void NoteDrawnOver(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (!backdrop.valid) return;
  x0 = std::max<int64_t>(x0, 0), x1 = std::min<int64_t>(x1, SCREEN_WIDTH);
  y0 = std::max<int64_t>(y0, 0), y1 = std::min<int64_t>(y1, SCREEN_HEIGHT);
  for (int64_t y = y0; y < y1; ++y) {
    int& from = backdrop.dirtyFrom[size_t(y)];
    int& to = backdrop.dirtyTo[size_t(y)];
    if (from >= to) {
      from = int(x0), to = int(x1);
    } else {
      from = std::min(from, int(x0)), to = std::max(to, int(x1));
    }
  }
}

void DropPendingScreen() {
  for (Layer& l : pending.layers) l.pic.reset();
  pending.clear = false;
  pending.count = 0;
}

// Each layer blends as BlendPixel does: channel = round((s a + v (255 - a)) / 255).
void SweepLayers(uint32_t* bb) {
  const int rows = pending.count > 0 ? pending.rows : 0;
  const size_t covered = size_t(rows) * SCREEN_WIDTH;
  if (rows > 0) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(pending.colour)), zero);
    __m128i a[kMaxLayers], na[kMaxLayers];
    const uint32_t* src[kMaxLayers];
    const int n = pending.count;
    for (int k = 0; k < n; ++k) {
      a[k] = _mm_set1_epi16(int16_t(pending.layers[size_t(k)].alpha));
      na[k] = _mm_set1_epi16(int16_t(255 - pending.layers[size_t(k)].alpha));
      src[k] = pending.layers[size_t(k)].pic->px.data();
    }
    for (size_t i = 0; i < covered; i += 4) {
      __m128i lo = colour, hi = colour;
      for (int k = 0; k < n; ++k) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src[k] + i));
        const __m128i sLo = _mm_unpacklo_epi8(sv, zero), sHi = _mm_unpackhi_epi8(sv, zero);
        lo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(sLo, a[k]), _mm_mullo_epi16(lo, na[k])));
        hi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(sHi, a[k]), _mm_mullo_epi16(hi, na[k])));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(bb + i),
                       _mm_and_si128(_mm_packus_epi16(lo, hi), rgbMask));
    }
  }
  std::fill(bb + covered, bb + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, pending.colour);
}

// A draw that can wait for the sweep: a picture as wide as the screen at its stored size,
// unturned, at the top-left corner, every pixel opaque, over the clear or earlier layers of
// the same height.
bool LayLater(const Sprite& s, const Pixels& pic, int x, int y, Op op) {
  if (!pending.clear || pending.count >= kMaxLayers || op == Op::Tint) return false;
  if (x != 0 || y != 0 || s.angle != 0.0 || !pic.opaque) return false;
  if (pic.w != SCREEN_WIDTH || s.dispW != pic.w || s.dispH != pic.h) return false;
  return pic.h <= SCREEN_HEIGHT && (pending.count == 0 || pic.h == pending.rows);
}

// Only each row's visible pixels: the rest would leave the buffer as it is.
void DrawShown(const DrawParams& p, const Shown& sh, int x, int y, uint32_t* bb) {
  const int64_t x0 = std::max(x, 0), x1 = std::min<int64_t>(int64_t(x) + sh.w, SCREEN_WIDTH);
  const int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + sh.h, SCREEN_HEIGHT));
  for (int yy = y0; yy < y1; ++yy) {
    const Shown::Row& row = sh.rows[size_t(yy - y)];
    const int64_t a = std::max<int64_t>(x0, int64_t(x) + row.first);
    const int64_t b = std::min<int64_t>(x1, int64_t(x) + row.end);
    if (a >= b) continue;
    DrawSpan(p, sh.px.data() + row.at + size_t(a - x - row.first), int(b - a),
             bb + size_t(yy) * SCREEN_WIDTH + size_t(a));
  }
}

void Draw(int n, int x, int y, int intensity, int32_t rgb, Op op) {
  Sprite* s = Used(n);
  if (gfx::BackBufferAsIs() == nullptr || s == nullptr) return;
  const int dw = s->dispW, dh = s->dispH;
  if (dw <= 0 || dh <= 0) return;
  // A draw whose unrotated rectangle misses the screen does nothing, even when turned.
  if (x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT || int64_t(x) + dw <= 0 || int64_t(y) + dh <= 0) {
    return;
  }
  intensity = std::clamp(intensity, 0, 255);
  if (op != Op::Copy && intensity == 0) return;
  if (gfx::SkipPixels()) return;
  DrawParams p;
  p.op = op;
  p.tint = uint32_t(rgb) & 0xFFFFFFu;
  p.intensity = uint32_t(intensity);
  if (op != Op::Copy && DrawsShown(*s)) {
    std::shared_ptr<const Shown> shown = ShownOf(*s);
    if (shown) {
      uint32_t* bb = gfx::BackBuffer();
      NoteDrawnOver(x, y, int64_t(x) + dw, int64_t(y) + dh);
      DrawShown(p, *shown, x, y, bb);
    }
    return;
  }
  std::shared_ptr<const Pixels> pic = PixelsOf(*s);
  if (!pic) return;
  if (LayLater(*s, *pic, x, y, op)) {
    // Opaque pixels: the effective alpha is the intensity itself.
    Layer& l = pending.layers[size_t(pending.count++)];
    l.alpha = op == Op::Copy ? 255u : uint32_t(intensity);
    l.pic = std::move(pic);
    pending.rows = dh;
    return;
  }
  uint32_t* bb = gfx::BackBuffer();
  if (s->angle == 0.0) {
    NoteDrawnOver(x, y, int64_t(x) + dw, int64_t(y) + dh);
    DrawUnrotated(p, *pic, x, y, dw, dh, bb);
  } else {
    // Turned, the picture stays within the circle round its rectangle.
    const int64_t reach = (int64_t(dw) + dh) / 2 + 2;
    const int64_t cx = int64_t(x) + dw / 2, cy = int64_t(y) + dh / 2;
    NoteDrawnOver(cx - reach, cy - reach, cx + reach, cy + reach);
    DrawRotated(p, *pic, x, y, dw, dh, s->angle, bb);
  }
}

}  // namespace

// ---- internal hooks ---------------------------------------------------------------------

namespace gfx {

void ClearLater(uint32_t colour) {
  TakeFinishedJobs();
  DropPendingScreen();
  pending.clear = true;
  pending.colour = colour;
}

void SettleBackBuffer() {
  if (!pending.clear) return;
  uint32_t* bb = BackBufferAsIs();
  if (bb == nullptr) {
    DropPendingScreen();
    return;
  }
  const bool same = SameLayers();
  if (same && backdrop.valid) {
    // Put back only what was drawn over.
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      int& from = backdrop.dirtyFrom[size_t(y)];
      int& to = backdrop.dirtyTo[size_t(y)];
      if (from < to) {
        const size_t at = size_t(y) * SCREEN_WIDTH + size_t(from);
        std::memcpy(bb + at, backdrop.px.data() + at, size_t(to - from) * 4);
      }
      from = to = 0;
    }
  } else {
    SweepLayers(bb);
    // Kept from the second pass with the same layers on: a fade changes them every pass.
    if (same) {
      backdrop.px.assign(bb, bb + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
      backdrop.dirtyFrom.fill(0);
      backdrop.dirtyTo.fill(0);
      backdrop.valid = true;
    } else {
      backdrop.colour = pending.colour;
      backdrop.rows = pending.rows;
      backdrop.count = pending.count;
      for (int k = 0; k < kMaxLayers; ++k) backdrop.layers[size_t(k)] = pending.layers[size_t(k)];
      backdrop.valid = false;
    }
  }
  DropPendingScreen();
}

void FreeAllSprites() {
  DropPendingScreen();
  ForgetBackdrop();
  for (int n = 1; n <= MAX_SPRITE; ++n) {
    if (sprites[size_t(n)].used) sprites[size_t(n)] = Sprite{};
  }
  paintTarget = 0;
  paintSource.reset();
}

void ReleaseSprites() {
  ahead.Stop();
  FreeAllSprites();
  staticSources.clear();
  cache.entries.clear();
  shownCache.clear();
  cache.wanted.clear();
  cache.freed.clear();
  cache.bytes = 0;
  ++cache.wantedVersion;
}

void ResetSpriteSettings() {
  ReleaseSprites();
  cache.limit = kDefaultCacheLimit;
  eagerDecode = false;
  decodeAhead = true;
  declaredStatic.clear();
}

}  // namespace gfx

// ---- the operations ---------------------------------------------------------------

int LoadSpriteFromMemory(int sprite, const uint8_t* png, size_t size, int mode) {
  if (sprite < 1 || sprite > MAX_SPRITE) return 0;
  Free(sprite);
  int w = 0, h = 0;
  bool alpha = false;
  if (!ReadPngHeader(png, size, &w, &h, &alpha)) return 0;
  std::shared_ptr<Source> src;
  if (IsStatic(png, size)) {
    // The same bytes always make the same source, so decoded pictures outlive the
    // screen re-open at every title entry.
    std::shared_ptr<Source>& known = staticSources[png];
    if (!known || known->pngSize != size) {
      known = std::make_shared<Source>();
      known->png = png;
      known->pngSize = size;
      known->lasting = true;
    }
    src = known;
  } else {
    src = std::make_shared<Source>();
    src->ownedPng.assign(png, png + size);
    src->png = src->ownedPng.data();
    src->pngSize = size;
  }
  src->w = w;
  src->h = h;
  src->hasAlpha = alpha;
  Create(sprite, std::move(src), mode);
  return Used(sprite) != nullptr ? 1 : 0;
}

void CloneSprite(int source, int target, int mode) {
  if (target < 1 || target > MAX_SPRITE) return;
  Sprite* s = Used(source);
  if (s == nullptr) {
    Free(target);
    return;
  }
  std::shared_ptr<Source> src = s->src;
  Create(target, std::move(src), mode);
}

void CloneSprite(int source, int target) {
  Sprite* s = Used(source);
  CloneSprite(source, target, s != nullptr ? s->mode : 0);
}

void CreateBlankSprite(int sprite, int width, int height) {
  if (sprite < 1 || sprite > MAX_SPRITE) return;
  Free(sprite);
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return;
  auto src = std::make_shared<Source>();
  src->painted = true;
  src->w = width;
  src->h = height;
  src->paint.assign(size_t(width) * size_t(height), kOpaque);  // black: transparent
  Create(sprite, std::move(src), 0);
}

void BeginSpritePainting(int sprite) {
  EndSpritePainting();
  Sprite* s = Used(sprite);
  if (s == nullptr || !s->src->painted) return;
  // Paint into a fresh source, so copies made earlier keep the picture they were made from.
  auto fresh = std::make_shared<Source>();
  fresh->painted = true;
  fresh->w = s->src->w;
  fresh->h = s->src->h;
  fresh->paint = s->src->paint;
  s->src = fresh;
  s->pinned.reset();
  s->pinnedMask.reset();
  paintTarget = sprite;
  paintSource = fresh;
}

void PaintPixel(int x, int y) {
  if (paintTarget == 0 || !paintSource) return;
  Source& src = *paintSource;
  if (x < 0 || y < 0 || x >= src.w || y >= src.h) return;
  src.paint[size_t(y) * size_t(src.w) + size_t(x)] = 0xFFFFFFFFu;
}

void EndSpritePainting() {
  if (paintTarget == 0) return;
  const int n = paintTarget;
  ForgetSource(paintSource->id);  // anything decoded while painting is stale
  paintTarget = 0;
  paintSource.reset();
  Sprite* s = Used(n);
  if (s != nullptr && eagerDecode) {
    s->pinned = GetPixels(*s->src, s->UseAlpha());
    if (s->HasMask()) s->pinnedMask = GetMask(*s->src, s->UseAlpha());
  }
}

void BlitSprite(int sprite, int x, int y) { Draw(sprite, x, y, 255, 0, Op::Copy); }

void BlitSpriteAlpha(int sprite, int x, int y, int intensity) {
  Draw(sprite, x, y, intensity, 0, Op::Blend);
}

void BlitSpriteTinted(int sprite, int x, int y, int intensity, int32_t rgb) {
  Draw(sprite, x, y, intensity, rgb, Op::Tint);
}

void ScaleSprite(int sprite, int width, int height) {
  Sprite* s = Used(sprite);
  if (s == nullptr) return;
  s->dispW = width;
  s->dispH = height;
}

void SetSpriteAngle(int sprite, double degrees, int mode) {
  Sprite* s = Used(sprite);
  if (s == nullptr) return;
  double a = mode == ANGLE_SET ? degrees : s->angle + degrees;
  // Some angles grow for as long as the game runs; reduce so precision is never lost.
  a = std::fmod(a, 360.0);
  if (!std::isfinite(a)) a = 0.0;
  if (a < 0.0) a += 360.0;
  if (a >= 360.0) a = 0.0;
  s->angle = a;
}

void PrepareSprites(const int* list, int count) {
  if (eagerDecode || !decodeAhead) return;
  TakeFinishedJobs();
  struct Want {
    ShownKey key;
    const Source* src;
    bool useAlpha;
    bool mask;
  };
  std::vector<Want> wants;
  std::unordered_set<uint64_t> wanted;
  for (int i = 0; list != nullptr && i < count; ++i) {
    Sprite* s = Used(list[i]);
    if (s == nullptr || s->pinned || !s->src->lasting) continue;
    wanted.insert(s->src->id);
    // Sprites drawn smaller than stored are made ready as drawn, with their masks.
    const bool shown = DrawsShown(*s);
    wants.push_back({{CacheKey(s->src->id, s->UseAlpha(), false), shown ? s->dispW : 0,
                      shown ? s->dispH : 0},
                     s->src.get(), s->UseAlpha(), shown && s->HasMask()});
  }
  cache.wanted.swap(wanted);
  ++cache.wantedVersion;
  bool queued = false;
  {
    std::lock_guard<std::mutex> hold(ahead.lock);
    // Jobs for pictures no longer wanted are dropped before they start.
    for (auto it = ahead.queue.begin(); it != ahead.queue.end();) {
      if (cache.wanted.count((*it)->key.key >> 2) == 0) {
        ahead.jobs.erase((*it)->key);
        it = ahead.queue.erase(it);
      } else {
        ++it;
      }
    }
    // The queue follows the order asked for, which is the order of need.
    std::deque<std::shared_ptr<Job>> order;
    for (const Want& w : wants) {
      if (w.key.w == 0 ? Lookup(w.key.key) != nullptr
                       : shownCache.count(w.key) != 0 &&
                             (!w.mask || cache.entries.count(w.key.key | 1) != 0)) {
        continue;
      }
      if (auto it = ahead.jobs.find(w.key); it != ahead.jobs.end()) {
        if (it->second->state == Job::State::Queued && !it->second->ordered) {
          it->second->ordered = true;
          order.push_back(it->second);
        }
        continue;
      }
      auto job = std::make_shared<Job>();
      job->key = w.key;
      job->png = w.src->png;
      job->size = w.src->pngSize;
      job->w = w.src->w;
      job->h = w.src->h;
      job->useAlpha = w.useAlpha;
      job->wantMask = w.mask;
      job->ordered = true;
      ahead.jobs[w.key] = job;
      order.push_back(std::move(job));
      queued = true;
    }
    for (std::shared_ptr<Job>& job : order) job->ordered = false;
    ahead.queue.swap(order);
  }
  if (queued) {
    ahead.Start();
    ahead.work.notify_all();
  }
  Trim(0);
}

int MeasureSpriteWidth(int sprite) {
  Sprite* s = Used(sprite);
  return s != nullptr ? s->dispW : 0;
}

namespace {

struct IndexRun {
  int a, b;  // stored indices in the two sprites
};

// First displayed coordinate, relative to the sprite, that shows stored index i + 1.
int64_t NextStep(int64_t i, int stored, int displayed) {
  return ((i + 1) * displayed + stored - 1) / stored;
}

// The runs of screen coordinates [from, to) over which both stored indices stay the same.
std::vector<IndexRun> IndexRuns(int64_t from, int64_t to, int64_t originA, int storedA,
                                int displayedA, int64_t originB, int storedB, int displayedB) {
  std::vector<IndexRun> runs;
  int64_t c = from;
  while (c < to) {
    const int64_t ia = (c - originA) * storedA / displayedA;
    const int64_t ib = (c - originB) * storedB / displayedB;
    runs.push_back({int(ia), int(ib)});
    const int64_t nextA = originA + NextStep(ia, storedA, displayedA);
    const int64_t nextB = originB + NextStep(ib, storedB, displayedB);
    c = std::min(nextA, nextB);
  }
  return runs;
}

}  // namespace

int SpritesOverlap(int a, int xa, int ya, int b, int xb, int yb) {
  Sprite* sa = Used(a);
  Sprite* sb = Used(b);
  if (sa == nullptr || sb == nullptr) return 0;
  // Literal strict inequalities: a zero-size box strictly inside the other still counts.
  return int64_t(xb) < int64_t(xa) + sa->dispW && int64_t(xa) < int64_t(xb) + sb->dispW &&
         int64_t(ya) < int64_t(yb) + sb->dispH && int64_t(yb) < int64_t(ya) + sa->dispH;
}

int SpritesTouchPixels(int a, int xa, int ya, int b, int xb, int yb) {
  Sprite* sa = Used(a);
  Sprite* sb = Used(b);
  if (sa == nullptr || sb == nullptr || !sa->HasMask() || !sb->HasMask()) return 0;
  const int64_t left = std::max<int64_t>(xa, xb);
  const int64_t right = std::min<int64_t>(int64_t(xa) + sa->dispW, int64_t(xb) + sb->dispW);
  const int64_t top = std::max<int64_t>(ya, yb);
  const int64_t bottom = std::min<int64_t>(int64_t(ya) + sa->dispH, int64_t(yb) + sb->dispH);
  if (left >= right || top >= bottom) return 0;
  std::shared_ptr<const Mask> ma = MaskOf(*sa);
  std::shared_ptr<const Mask> mb = MaskOf(*sb);
  if (!ma || !mb) return 0;
  // Along each axis the pair of stored indices changes only where one of them steps, so
  // testing one screen line per run of equal pairs gives the same answer, and the work is
  // bounded by the stored sizes however large the displayed ones.
  const std::vector<IndexRun> cols =
      IndexRuns(left, right, xa, ma->w, sa->dispW, xb, mb->w, sb->dispW);
  const std::vector<IndexRun> rows =
      IndexRuns(top, bottom, ya, ma->h, sa->dispH, yb, mb->h, sb->dispH);
  for (const IndexRun& r : rows) {
    const uint8_t* rowA = ma->bits.data() + size_t(r.a) * ma->stride;
    const uint8_t* rowB = mb->bits.data() + size_t(r.b) * mb->stride;
    for (const IndexRun& c : cols) {
      if (ma->Solid(rowA, c.a) && mb->Solid(rowB, c.b)) return 1;
    }
  }
  return 0;
}

// ---- harness views -------------------------------------------------------------------

namespace harness {

std::vector<SpriteInfo> SpritesInUse() {
  std::vector<SpriteInfo> out;
  for (int n = 1; n <= MAX_SPRITE; ++n) {
    const Sprite* s = Used(n);
    if (s == nullptr) continue;
    out.push_back({n, s->src->w, s->src->h, s->dispW, s->dispH, s->mode, s->src->hasAlpha,
                   s->angle});
  }
  return out;
}

bool SpritePixels(int sprite, int* width, int* height, std::vector<uint32_t>* pixels) {
  Sprite* s = Used(sprite);
  if (s == nullptr) return false;
  std::shared_ptr<const Pixels> pic = PixelsOf(*s);
  if (!pic) return false;
  if (width != nullptr) *width = pic->w;
  if (height != nullptr) *height = pic->h;
  if (pixels != nullptr) *pixels = pic->px;
  return true;
}

void SetDecodeCacheLimit(size_t bytes) {
  cache.limit = bytes == 0 ? kDefaultCacheLimit : bytes;
  ++cache.wantedVersion;
  Trim(0);
}

size_t DecodeCacheBytes() { return cache.bytes; }

void SetEagerDecode(bool eager) { eagerDecode = eager; }

void SetDecodeAhead(bool on) { decodeAhead = on; }

void DeclareStaticPictures(const uint8_t* begin, size_t size) {
  if (begin != nullptr && size > 0) declaredStatic.push_back({begin, size});
}

}  // namespace harness
