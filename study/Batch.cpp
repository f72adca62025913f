#include "study/Batch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cli/CaseRun.h"
#include "cli/ConsoleHost.h"
#include "core/TrayTypePass.h"
#include "diagrams/LoadDiagramLines.h"
#include "project/ProjectCommands.h"
#include "settings/UnitParams.h"
#include "study/BatchInput.h"

namespace kolvane::study {

namespace {

constexpr int kMaxSettlingPasses = 10;

enum class Tally { Done, Unfinished, Error };

// One worker's case: a form, host and environment of its own, built from the base as
// `kolvane-cli calc` builds it, so that no case sees another's state.
class CaseWorker {
 public:
  CaseWorker(const TFormParams& params, const BatchOptions& options)
      : params_(params), options_(options), cfactor_(options.makeCapacityFactor()) {}

  Tally Run(const BatchCase& c, std::string& out) {
    if (!c.error.empty()) {
      AppendErrorRecord(options_.format, c.id, c.line, c.error, out);
      return Tally::Error;
    }
    try {
      return RunCase(c, out);
    } catch (const std::exception& e) {
      AppendErrorRecord(options_.format, c.id, c.line,
                        "line " + std::to_string(c.line) + ": " + e.what(), out);
      return Tally::Error;
    }
  }

 private:
  Tally RunCase(const BatchCase& c, std::string& out) {
    const BatchBase& base = options_.base;
    KolvaneForm form;
    cli::ConsoleHost host(quiet_);
    CalcEnv env(form, params_, host, *cfactor_);
    LoadDiagramLines lines(env);
    env.loadDiagramPaint = [&lines] { lines.LoadDiagramPaint(); };
    if (base.project.empty() || !base.templateFile.empty()) {
      if (!cli::StartFreshCase(env, params_, base.templateFile)) {
        throw std::invalid_argument("'" + base.templateFile + "' is no project file");
      }
    } else {
      UpdateTrayControls(env);
    }
    if (!base.project.empty() && !ReadProjectFile(env, base.project)) {
      throw std::invalid_argument("'" + base.project + "' is no project file");
    }
    cli::ApplyLayers(form, {&c.input});
    cli::CaseRun run(env, host, quiet_);
    // As calc settles: a new case until nothing changes, an opened project the two passes Open
    // gives it.
    run.Settle(base.project.empty() ? kMaxSettlingPasses : 2, base.project.empty());
    AppendRecord(options_.format, c.id, c.line, form, host.Boxes(), run.Status(), out);
    switch (run.Status().outcome) {
      case PassOutcome::Succeeded:
        return Tally::Done;
      case PassOutcome::Failed:
        return Tally::Error;
      case PassOutcome::Stopped:
      case PassOutcome::Incomplete:
      case PassOutcome::NotRun:
        return Tally::Unfinished;
    }
    return Tally::Error;
  }

  const TFormParams& params_;
  const BatchOptions& options_;
  std::unique_ptr<CapacityFactorSource> cfactor_;
  std::ostream quiet_{nullptr};  // the records keep what a case says
};

struct Slot {
  BatchCase input;
  std::string record;
  Tally tally = Tally::Error;
  bool ready = false;
};

// The window of cases between the reader and the writer, shared under one lock. Slots live in
// a deque: a worker's slot stays put while others are added at the back or taken off the front.
class Window {
 public:
  std::mutex mutex;
  std::condition_variable work;      // a slot to take, or the end
  std::condition_variable finished;  // a record is ready
  std::deque<Slot> slots;
  long long first = 0;  // the index of slots.front()
  long long taken = 0;  // slots before this index have a worker
  bool inputEnded = false;
  bool stop = false;
};

void WorkerLoop(Window& w, CaseWorker& worker) {
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.work.wait(lock, [&w] {
      return w.stop || w.taken < w.first + static_cast<long long>(w.slots.size()) || w.inputEnded;
    });
    if (w.stop) return;
    if (w.taken == w.first + static_cast<long long>(w.slots.size())) return;  // input ended
    Slot& slot = w.slots[static_cast<size_t>(w.taken - w.first)];
    ++w.taken;
    lock.unlock();
    std::string record;
    Tally tally = worker.Run(slot.input, record);
    lock.lock();
    slot.record = std::move(record);
    slot.tally = tally;
    slot.ready = true;
    w.finished.notify_one();
  }
}

// A base that cannot be opened would fail every case: it stops the batch before it starts.
void CheckBase(const TFormParams& params, const BatchOptions& options) {
  const BatchBase& base = options.base;
  KolvaneForm form;
  std::ostream quiet(nullptr);
  cli::ConsoleHost host(quiet);
  auto cfactor = options.makeCapacityFactor();
  CalcEnv env(form, params, host, *cfactor);
  if (!cli::StartFreshCase(env, params, base.templateFile)) {
    throw std::invalid_argument("'" + base.templateFile + "' is no project file");
  }
  if (!base.project.empty() && !ReadProjectFile(env, base.project)) {
    throw std::invalid_argument("'" + base.project + "' is no project file");
  }
}

}  // namespace

BatchSummary RunBatch(std::istream& in, const std::function<void(std::string_view)>& write,
                      const TFormParams& params, const BatchOptions& options) {
  CheckBase(params, options);
  BatchReader reader(in);
  if (options.format == RecordFormat::Csv) write(CsvHeader());

  const int jobs = std::max(1, options.jobs);
  const size_t capacity = static_cast<size_t>(jobs) * kWindowPerJob;
  Window w;
  std::vector<std::unique_ptr<CaseWorker>> workers;
  for (int i = 0; i < jobs; ++i)
    workers.push_back(std::make_unique<CaseWorker>(params, options));
  BatchSummary summary;
  {
    std::vector<std::jthread> threads;
    // Declared after the threads, so it runs first on every way out: the workers stop before
    // they are joined, also when writing a record throws.
    struct StopWorkers {
      Window& w;
      ~StopWorkers() {
        {
          std::lock_guard lock(w.mutex);
          w.stop = true;
        }
        w.work.notify_all();
      }
    } stopWorkers{w};
    for (auto& worker : workers)
      threads.emplace_back([&w, &worker] { WorkerLoop(w, *worker); });

    std::unique_lock lock(w.mutex);
    for (;;) {
      bool wrote = false;
      while (!w.slots.empty() && w.slots.front().ready) {
        Slot slot = std::move(w.slots.front());
        w.slots.pop_front();
        ++w.first;
        lock.unlock();
        write(slot.record);
        ++summary.cases;
        switch (slot.tally) {
          case Tally::Done:
            ++summary.done;
            break;
          case Tally::Unfinished:
            ++summary.unfinished;
            break;
          case Tally::Error:
            ++summary.errors;
            break;
        }
        wrote = true;
        lock.lock();
      }
      if (wrote && options.progress) {
        lock.unlock();
        options.progress(summary.cases, reader.BytesRead());
        lock.lock();
      }
      if (w.inputEnded && w.slots.empty()) break;
      if (!w.inputEnded && w.slots.size() < capacity) {
        lock.unlock();
        BatchCase c;
        const bool read = reader.Next(c);
        lock.lock();
        if (read) {
          w.slots.push_back(Slot{std::move(c), {}, Tally::Error, false});
          w.work.notify_one();
        } else {
          w.inputEnded = true;
          w.work.notify_all();
        }
        continue;
      }
      // A record that became ready while the lock was let go above has already notified.
      w.finished.wait(lock, [&w] { return !w.slots.empty() && w.slots.front().ready; });
    }
  }
  return summary;
}

}  // namespace kolvane::study
