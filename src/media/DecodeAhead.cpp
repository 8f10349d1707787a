// SetupVideo knows every picture it is about to load; they are decoded side
// by side on worker threads while the main thread takes them in their order
// and prints their lines as if one had been loaded after the other. The
// intro's three pictures come first on the first set-up: its opening
// picture goes up at once, and the intro itself asks for them a little
// later, after the sounds (their log lines are printed then, as always).
#include "media/DecodeAhead.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "media/ImageDecoding.h"
#include "media/ResourcePack.h"
#include "media/Video.h"

namespace {

class CImageBatch {
public:
  virtual ~CImageBatch() { Finish(); }

  // Decodes the pictures of urgent first, then those of names.
  void Start(const std::vector<const char*>& names, const std::vector<const char*>& urgent)
  {
    Finish();
    jobs.clear();
    jobs.reserve(urgent.size() + names.size());
    for (const std::vector<const char*>* list : {&urgent, &names})
      for (const char* n : *list) {
        jobs.push_back(std::make_unique<Job>());
        jobs.back()->name = n;
      }
    // After the urgent ones the largest members first, so that the last job
    // to end is a short one.
    order.clear();
    for (size_t i = 0; i < jobs.size(); ++i) order.push_back(i);
    std::vector<uint32_t> sizes(jobs.size(), 0);
    for (size_t i = urgent.size(); i < jobs.size(); ++i)
      for (const PackEntry& e : ResourcePack.directory)
        if (std::strcmp(e.name, jobs[i]->name.c_str()) == 0) {
          sizes[i] = e.size;
          break;
        }
    std::stable_sort(order.begin() + static_cast<long>(urgent.size()), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    next = 0;
    // A few helpers beside the main thread: more only fight over the memory
    // the pictures are decoded into (measured: 4 threads finish first).
    unsigned cores = std::thread::hardware_concurrency();
    unsigned workers = std::min<unsigned>(cores > 1 ? cores - 1 : 0, 3);
    workers = std::min<unsigned>(workers, static_cast<unsigned>(jobs.size()));
    // SDL's own threads: the library keeps a little state per thread that
    // calls it (its error text), and frees it only for threads it started.
    for (unsigned i = 0; i < workers; ++i)
      if (SDL_Thread* t = SDL_CreateThread(RunWorker, this)) threads.push_back(t);
  }

  // The picture of that name, decoded (waiting for it, or decoding it here);
  // false when the batch does not hold it (any more).
  bool Take(const char* name, DecodedImage& out)
  {
    Job* job = Wait(name);
    if (!job) return false;
    job->taken = true;
    out = std::move(job->result);
    return true;
  }

  // A look at the picture of that name (decoded, or nullptr), which stays
  // in the batch for the one who takes it.
  SDL_Surface* Peek(const char* name)
  {
    Job* job = Wait(name);
    return job ? job->result.image.get() : nullptr;
  }

  // Waits for the workers and drops whatever was not taken.
  void Finish()
  {
    {
      std::lock_guard<std::mutex> lock(mutex);
      next = order.size();
    }
    for (SDL_Thread* t : threads) SDL_WaitThread(t, nullptr);
    threads.clear();
    jobs.clear();
    order.clear();
    next = 0;
  }

private:
  struct Job {
    std::string name;
    DecodedImage result;
    bool done = false;
    bool taken = false;
  };

  // The job of that name not yet taken, once it is done (helping with the
  // queue meanwhile); nullptr when the batch has none.
  Job* Wait(const char* name)
  {
    Job* job = nullptr;
    for (auto& j : jobs)
      if (!j->taken && j->name == name) {
        job = j.get();
        break;
      }
    if (!job) return nullptr;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (job->done) return job;
        if (next >= order.size()) {
          finished.wait(lock, [job] { return job->done; });
          return job;
        }
      }
      RunOne();
    }
  }

  bool RunOne()
  {
    Job* job = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (next >= order.size()) return false;
      job = jobs[order[next++]].get();
    }
    DecodedImage result;
    DecodeMember(job->name.c_str(), result);
    {
      std::lock_guard<std::mutex> lock(mutex);
      job->result = std::move(result);
      job->done = true;
    }
    finished.notify_all();
    return true;
  }

  static int RunWorker(void* batch)
  {
    while (static_cast<CImageBatch*>(batch)->RunOne()) {
    }
    return 0;
  }

  std::vector<std::unique_ptr<Job>> jobs;
  std::vector<size_t> order;
  size_t next = 0;
  std::vector<SDL_Thread*> threads;
  std::mutex mutex;
  std::condition_variable finished;
};

CImageBatch ImageBatch;

}  // namespace

void DecodeAhead(const std::vector<const char*>& names, const std::vector<const char*>& urgent)
{
  ImageBatch.Start(names, urgent);
}

SDL_Surface* PeekDecodedAhead(const char* name) { return ImageBatch.Peek(name); }

void StopDecodingAhead() { ImageBatch.Finish(); }

SurfacePtr LoadImage(const char* name)
{
  DecodedImage decoded;
  if (!ImageBatch.Take(name, decoded)) DecodeMember(name, decoded);
  return FinishImage(name, decoded);
}
