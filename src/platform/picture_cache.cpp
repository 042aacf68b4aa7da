#include "platform/picture_cache.h"

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace gfx {

namespace {

// Beyond the pictures the next rooms need.
constexpr size_t kDefaultCacheLimit = size_t(32) << 20;
// Enough to decode a room's pictures ahead of the next room change; more would take cores
// from the game's own thread and the sound.
constexpr unsigned kMaxWorkers = 3;

// Pictures come and go by the megabyte: give each its own mapping, returned to the system
// when freed, rather than letting them fragment the heap.
const bool kPicturesMapped = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();

uint64_t nextSourceId = 1;

enum class Form : uint8_t { Pixels, Mask, Shown };

// One decoded form of one picture under one alpha rule; a shown copy also by its size.
struct PictureKey {
  uint64_t source = 0;
  bool alpha = false;
  Form form = Form::Pixels;
  int w = 0, h = 0;  // Form::Shown only

  bool operator==(const PictureKey&) const = default;
  PictureKey MaskKey() const { return {source, alpha, Form::Mask, 0, 0}; }
  bool SamePicture(const PictureKey& o) const { return source == o.source && alpha == o.alpha; }
};

struct PictureKeyHash {
  size_t operator()(const PictureKey& k) const {
    const uint64_t head = (k.source << 3 | uint64_t(k.alpha) << 2 | uint64_t(k.form)) *
                          0x9E3779B97F4A7C15ull;
    return size_t(head ^ (uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h)));
  }
};

template <typename V>
using KeyMap = std::unordered_map<PictureKey, V, PictureKeyHash>;

PictureKey PixelsKey(const Source& src, bool alpha) { return {src.id, alpha, Form::Pixels, 0, 0}; }
PictureKey ShownKey(const Source& src, bool alpha, int w, int h) {
  return {src.id, alpha, Form::Shown, w, h};
}

// ---- the cache ------------------------------------------------------------------------

// What one key holds: by the key's form, one of the three.
struct Entry {
  const Source* src = nullptr;  // entries go with their source, so this never dangles
  std::shared_ptr<const Pixels> pixels;
  std::shared_ptr<const Mask> mask;
  std::shared_ptr<const Shown> shown;
  size_t bytes = 0;
  uint64_t lastUse = 0;
};

Entry Of(std::shared_ptr<const Pixels> p) {
  Entry e;
  e.bytes = p->Bytes();
  e.pixels = std::move(p);
  return e;
}
Entry Of(std::shared_ptr<const Mask> m) {
  Entry e;
  e.bytes = m->Bytes();
  e.mask = std::move(m);
  return e;
}
Entry Of(std::shared_ptr<const Shown> s) {
  Entry e;
  e.bytes = s->Bytes();
  e.shown = std::move(s);
  return e;
}

void HandOverFreed();

}  // namespace

// What the coming passes will draw: the sources of the last list asked for. Replace is the
// one way it changes; a source is in it while it carries the list's number.
class WantedList {
 public:
  bool Has(const Source& src) const { return src.wantedIn == list_; }
  void Replace(const std::vector<Want>& wants) {
    ++list_;
    for (const Want& w : wants) w.src->wantedIn = list_;
  }

 private:
  uint64_t list_ = 1;
};

namespace {

struct Cache {
  KeyMap<Entry> entries;
  size_t bytes = 0;
  size_t limit = kDefaultCacheLimit;
  uint64_t clock = 0;
  // Kept beyond the limit: the wanted pictures. What the cache holds of them is counted when
  // a trim first needs it after the list changed, then kept up as entries come and go.
  WantedList wanted;
  std::optional<size_t> wantedBytes;
  // Evicted pictures, freed by a worker: unmapping megabytes is slow for a pass to wait on.
  std::vector<std::shared_ptr<const void>> freed;

  bool Wants(const Source& src) const { return wanted.Has(src); }

  // The one way what is wanted changes.
  void Replace(const std::vector<Want>& wants) {
    wanted.Replace(wants);
    wantedBytes.reset();
  }

  Entry* Find(const PictureKey& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    it->second.lastUse = ++clock;
    return &it->second;
  }

  // The one way in: keeps what is already there.
  void Keep(const PictureKey& key, const Source& src, Entry e) {
    auto [it, fresh] = entries.try_emplace(key);
    it->second.lastUse = ++clock;
    if (!fresh) return;
    e.src = &src;
    e.lastUse = it->second.lastUse;
    bytes += e.bytes;
    if (wantedBytes && Wants(src)) *wantedBytes += e.bytes;
    it->second = std::move(e);
  }

  // The one way out.
  KeyMap<Entry>::iterator Drop(KeyMap<Entry>::iterator it) {
    Entry& e = it->second;
    bytes -= e.bytes;
    if (wantedBytes && Wants(*e.src)) *wantedBytes -= e.bytes;
    if (e.pixels) freed.push_back(std::move(e.pixels));
    if (e.mask) freed.push_back(std::move(e.mask));
    if (e.shown) freed.push_back(std::move(e.shown));
    return entries.erase(it);
  }

  // Evicts least recently used entries, never a wanted one or the picture just used, until
  // the cache is within its limit beyond the wanted pictures.
  void Trim(const PictureKey* keep) {
    if (bytes <= limit) return;
    if (!wantedBytes) {
      wantedBytes = 0;
      for (const auto& [key, e] : entries) {
        if (Wants(*e.src)) *wantedBytes += e.bytes;
      }
    }
    const size_t bound = limit + *wantedBytes;
    if (bytes <= bound) return;
    std::vector<std::pair<uint64_t, PictureKey>> victims;
    for (const auto& [key, e] : entries) {
      if (!Wants(*e.src) && (keep == nullptr || !key.SamePicture(*keep))) {
        victims.push_back({e.lastUse, key});
      }
    }
    // Oldest first, taken one by one: most trims evict only a few.
    const auto newer = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::make_heap(victims.begin(), victims.end(), newer);
    while (bytes > bound && !victims.empty()) {
      std::pop_heap(victims.begin(), victims.end(), newer);
      Drop(entries.find(victims.back().second));
      victims.pop_back();
    }
    HandOverFreed();
  }
};

// Never destroyed: sprites may let go of their sources during the program's exit.
Cache& cache = *new Cache;

// ---- decoding ahead ---------------------------------------------------------------------
//
// A draw never waits for more than its own picture: a job not yet started is taken back and
// done by the game thread itself, a started one is waited for.

struct Job {
  // Dropped: taken back before it started; no worker will run it.
  enum class State { Queued, Running, Done, Dropped };
  PictureKey key;  // Pixels: the picture itself; Shown: the shown copy (and mask) alone
  const Source* src = nullptr;  // null once the source is gone; the game thread's alone
  const uint8_t* png = nullptr;
  size_t size = 0;
  int w = 0, h = 0;
  bool wantMask = false;
  State state = State::Queued;
  // Written by the worker while Running, read once Done.
  std::shared_ptr<Pixels> pixels;  // null when the picture did not decode
  std::shared_ptr<Shown> shown;
  std::shared_ptr<Mask> mask;

  void Run() {
    pixels = DecodePicture(png, size, w, h, key.alpha);
    if (!pixels || key.form != Form::Shown) return;
    shown = MakeShown(*pixels, key.w, key.h);
    if (wantMask) mask = BuildMask(*pixels);
    pixels.reset();
  }
};

struct Workers {
  std::mutex lock;
  std::condition_variable work;      // a job queued, something to free, or stop
  std::condition_variable finished;  // a job done
  // Every job not yet taken. Its state alone says where it stands.
  KeyMap<std::shared_ptr<Job>> jobs;
  // The order of need for queued jobs; a worker passes over any no longer queued.
  std::deque<std::shared_ptr<Job>> order;
  std::vector<std::shared_ptr<const void>> toFree;
  std::vector<std::thread> threads;
  size_t done = 0;  // jobs in the table that are done, so a pass with none looks no further
  bool stop = false;
  bool started = false;  // Start was tried since the last Stop: a refusal is not asked again

  void Run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      work.wait(hold, [&] { return stop || !order.empty() || !toFree.empty(); });
      if (stop) return;
      if (!toFree.empty()) {
        std::vector<std::shared_ptr<const void>> gone;
        gone.swap(toFree);
        hold.unlock();
        gone.clear();
        hold.lock();
        continue;
      }
      std::shared_ptr<Job> job = std::move(order.front());
      order.pop_front();
      if (job->state != Job::State::Queued) continue;
      job->state = Job::State::Running;
      hold.unlock();
      job->Run();
      hold.lock();
      job->state = Job::State::Done;
      ++done;
      finished.notify_all();
    }
  }

  // Mend: as many workers as the machine gives, maybe none (a process limit, no memory),
  // rather than ending the game: then nothing is decoded ahead and every draw decodes its
  // own picture.
  void Start() {
    if (started) return;
    started = true;
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
    threads.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
      try {
        threads.emplace_back([this] { Run(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  // Game thread only, as Start and Stop.
  bool Any() const { return !threads.empty(); }

  // With the lock held: a queued job taken back, from the table and (by its state) the order.
  KeyMap<std::shared_ptr<Job>>::iterator DropQueued(KeyMap<std::shared_ptr<Job>>::iterator it) {
    it->second->state = Job::State::Dropped;
    return jobs.erase(it);
  }

  // Lets the jobs under way finish and forgets every other.
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(lock);
      stop = true;
    }
    work.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
    started = false;
    std::lock_guard<std::mutex> hold(lock);
    jobs.clear();
    order.clear();
    done = 0;
    toFree.clear();
    stop = false;
  }
};

// Never destroyed, as the cache; stopped by ReleasePictures before the program ends.
Workers& workers = *new Workers;

void HandOverFreed() {
  if (cache.freed.empty()) return;
  {
    std::lock_guard<std::mutex> hold(workers.lock);
    if (workers.Any()) {
      for (auto& p : cache.freed) workers.toFree.push_back(std::move(p));
    }
  }
  cache.freed.clear();  // no workers: freed here
  workers.work.notify_one();
}

// A finished job's results into the cache, where not there yet.
void KeepResults(Job& job) {
  if (job.src == nullptr) return;
  const Source& src = *job.src;
  if (job.pixels) cache.Keep(job.key, src, Of(std::shared_ptr<const Pixels>(job.pixels)));
  if (job.shown) cache.Keep(job.key, src, Of(std::shared_ptr<const Shown>(job.shown)));
  if (job.mask) cache.Keep(job.key.MaskKey(), src, Of(std::shared_ptr<const Mask>(job.mask)));
}

// The finished job for key, waiting while a worker is on it. Null: no job, or one not yet
// started, which is taken back: the caller does the work itself.
std::shared_ptr<Job> TakeJob(const PictureKey& key) {
  std::unique_lock<std::mutex> hold(workers.lock);
  auto it = workers.jobs.find(key);
  if (it == workers.jobs.end()) return nullptr;
  std::shared_ptr<Job> job = it->second;
  if (job->state == Job::State::Queued) {
    workers.DropQueued(it);
    return nullptr;
  }
  workers.finished.wait(hold, [&] { return job->state == Job::State::Done; });
  workers.jobs.erase(key);
  --workers.done;
  return job;
}

// What the coming passes will draw is at hand.
bool Ready(const PictureKey& key, bool withMask) {
  if (cache.Find(key) == nullptr) return false;
  return !withMask || cache.Find(key.MaskKey()) != nullptr;
}

void ForgetSource(uint64_t id) {
  for (auto it = cache.entries.begin(); it != cache.entries.end();) {
    it = it->first.source == id ? cache.Drop(it) : std::next(it);
  }
  {
    std::lock_guard<std::mutex> hold(workers.lock);
    for (auto it = workers.jobs.begin(); it != workers.jobs.end();) {
      if (it->first.source != id) {
        ++it;
        continue;
      }
      it->second->src = nullptr;  // what is under way is thrown away when done
      it = it->second->state == Job::State::Queued ? workers.DropQueued(it) : std::next(it);
    }
  }
  HandOverFreed();
}

}  // namespace

Source::Source() : id(nextSourceId++) {}
Source::~Source() { ForgetSource(id); }

void ForgetDecoded(const Source& src) { ForgetSource(src.id); }

std::shared_ptr<const Pixels> GetPixels(Source& src, bool useAlpha) {
  if (src.failed) return nullptr;
  const PictureKey key = PixelsKey(src, useAlpha);
  if (Entry* e = cache.Find(key)) return e->pixels;
  std::shared_ptr<const Pixels> pixels;
  if (src.painted) {
    auto painted = std::make_shared<Pixels>();
    painted->w = src.w;
    painted->h = src.h;
    painted->px = src.paint;
    ApplyAlphaRule(painted.get(), useAlpha);
    pixels = std::move(painted);
  } else if (std::shared_ptr<Job> job = TakeJob(key); job && job->pixels) {
    pixels = std::move(job->pixels);
  } else {
    pixels = DecodePicture(src.png, src.pngSize, src.w, src.h, useAlpha);
    if (!pixels) {
      src.failed = true;
      return nullptr;
    }
  }
  cache.Keep(key, src, Of(pixels));
  cache.Trim(&key);
  return pixels;
}

std::shared_ptr<const Mask> GetMask(Source& src, bool useAlpha) {
  if (src.failed) return nullptr;
  const PictureKey key = PixelsKey(src, useAlpha).MaskKey();
  if (Entry* e = cache.Find(key)) return e->mask;
  TakeFinishedPictures();  // a shown copy's job may have brought the mask
  if (Entry* e = cache.Find(key)) return e->mask;
  std::shared_ptr<const Pixels> pixels = GetPixels(src, useAlpha);
  if (!pixels) return nullptr;
  std::shared_ptr<const Mask> mask = BuildMask(*pixels);
  cache.Keep(key, src, Of(mask));
  cache.Trim(&key);
  return mask;
}

std::shared_ptr<const Shown> GetShown(Source& src, bool useAlpha, int dw, int dh,
                                      const std::shared_ptr<const Pixels>& pixels, bool withMask) {
  if (src.failed) return nullptr;
  const PictureKey key = ShownKey(src, useAlpha, dw, dh);
  if (Entry* e = cache.Find(key)) return e->shown;
  if (std::shared_ptr<Job> job = TakeJob(key); job && job->shown) {
    std::shared_ptr<const Shown> shown = job->shown;
    KeepResults(*job);
    cache.Trim(&key);
    return shown;
  }
  std::shared_ptr<const Pixels> pic = pixels ? pixels : GetPixels(src, useAlpha);
  if (!pic) return nullptr;
  std::shared_ptr<const Shown> shown = MakeShown(*pic, dw, dh);
  cache.Keep(key, src, Of(shown));
  // The mask now, while the picture is at hand; then the picture itself can go first.
  if (withMask) GetMask(src, useAlpha);
  cache.Trim(&key);
  return shown;
}

void DecodeAhead(const std::vector<Want>& wants) {
  const auto lasting = [](const Want& w) { return w.src->lasting; };
  if (!std::all_of(wants.begin(), wants.end(), lasting)) {
    std::vector<Want> kept;
    std::copy_if(wants.begin(), wants.end(), std::back_inserter(kept), lasting);
    DecodeAhead(kept);
    return;
  }
  TakeFinishedPictures();
  cache.Replace(wants);
  // What is not at hand yet, in the order asked; the cache is the game thread's own.
  struct Work {
    PictureKey key;
    const Want* want;
  };
  std::vector<Work> missing;
  for (const Want& w : wants) {
    const PictureKey key = w.shownW == 0 ? PixelsKey(*w.src, w.useAlpha)
                                         : ShownKey(*w.src, w.useAlpha, w.shownW, w.shownH);
    if (!Ready(key, w.mask)) missing.push_back({key, &w});
  }
  // A job is queued only for a worker that runs: none would leave it to the draws.
  if (!missing.empty()) workers.Start();
  if (!workers.Any()) missing.clear();
  bool queued = false;
  {
    std::lock_guard<std::mutex> hold(workers.lock);
    // Work not started is taken back unless the list asks for it again.
    for (auto& [key, job] : workers.jobs) {
      if (job->state == Job::State::Queued) job->state = Job::State::Dropped;
    }
    std::deque<std::shared_ptr<Job>> order;
    for (const Work& m : missing) {
      auto [it, fresh] = workers.jobs.try_emplace(m.key);
      std::shared_ptr<Job>& job = it->second;
      if (fresh) {
        const Source& src = *m.want->src;
        job = std::make_shared<Job>();
        job->key = m.key;
        job->src = m.want->src;
        job->png = src.png;
        job->size = src.pngSize;
        job->w = src.w;
        job->h = src.h;
        job->wantMask = m.want->mask;
        job->state = Job::State::Dropped;
        queued = true;
      }
      if (job->state == Job::State::Dropped) {  // once, however often the list names it
        job->state = Job::State::Queued;
        order.push_back(job);
      }
    }
    // What the list no longer asks for is never started; what is under way finishes.
    for (auto it = workers.jobs.begin(); it != workers.jobs.end();) {
      it = it->second->state == Job::State::Dropped ? workers.jobs.erase(it) : std::next(it);
    }
    workers.order.swap(order);
  }
  if (queued) workers.work.notify_all();
  cache.Trim(nullptr);
}

void TakeFinishedPictures() {
  std::vector<std::shared_ptr<Job>> finished;
  {
    std::lock_guard<std::mutex> hold(workers.lock);
    if (workers.done == 0) return;
    workers.done = 0;
    for (auto it = workers.jobs.begin(); it != workers.jobs.end();) {
      if (it->second->state == Job::State::Done) {
        finished.push_back(std::move(it->second));
        it = workers.jobs.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const std::shared_ptr<Job>& job : finished) {
    if (job->src != nullptr && cache.Wants(*job->src)) KeepResults(*job);
  }
  cache.Trim(nullptr);
}

void ReleasePictures() {
  workers.Stop();
  for (auto it = cache.entries.begin(); it != cache.entries.end();) it = cache.Drop(it);
  cache.freed.clear();
  cache.Replace({});
}

void SetCacheLimit(size_t bytes) {
  cache.limit = bytes == 0 ? kDefaultCacheLimit : bytes;
  cache.Trim(nullptr);
}

size_t CacheBytes() { return cache.bytes; }

}  // namespace gfx
