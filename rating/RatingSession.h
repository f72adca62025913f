#pragma once
// A column rating as the window keeps it: the tray profile, the run under way on a thread of its
// own, the last rating that ran to its end and what the design was when it started. The page
// 全塔校核 shows a session and forwards the user's commands to it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/Calculation.h"
#include "rating/ColumnRating.h"
#include "rating/DesignKey.h"
#include "report/Report.h"

namespace kolvane {
class TFormParams;
}

namespace kolvane::rating {

class RatingSession {
 public:
  // `env` is the window's case: read when a run starts and when the rating is compared with it.
  RatingSession(const CalcEnv& env, const TFormParams& params);
  // Cancels a run and waits for its workers.
  ~RatingSession();
  RatingSession(const RatingSession&) = delete;
  RatingSession& operator=(const RatingSession&) = delete;

  // Reads the profile (links::ProfileError or EFileError when it cannot be used); the last
  // rating stays.
  void OpenProfile(const std::string& file);
  const links::TrayProfileCase* Profile() const { return profile_.get(); }
  const std::string& ProfileFile() const { return profileFile_; }
  // The profile's column by its index, or nullptr.
  const links::ProfileColumn* Column(int index) const;

  struct Events {
    // From a worker thread: stages finished so far, of how many.
    std::function<void(int finished, int total)> progress;
    // From the run's thread once it has ended; the owner then calls Finish on its own thread.
    std::function<void()> ended;
  };
  // Starts rating the window's case as it stands now over `range` of `column` (an index into
  // the profile's columns) on `jobs` workers (0: one per core). The case, its settings and its
  // key are copied here; the workers see only the copies. Raises std::invalid_argument when the
  // case has no diameter to rate at, or no profile or column is chosen.
  void Start(int column, const StageRange& range, int jobs, Events events);
  bool Running() const { return worker_.joinable(); }
  // Asks the run to stop; it ends with its rating cancelled.
  void Cancel();
  // On the owner's thread after `ended`: joins the run; true when it completed, and the rating
  // is then the session's. A cancelled or failed run leaves the last rating as it was; `error`
  // says why a run failed.
  bool Finish(std::string& error);

  // The last rating that ran to its end, or nullptr.
  const ColumnRating* Result() const { return result_.get(); }
  // What changed in the window's case since the last rating ran, in the user's words; empty
  // while the rating is the rating of the case (or none ran).
  std::string DesignChange() const;
  // The report's section: the rating, or, when the case has changed since, why it holds no
  // numbers. Nothing before a rating ran.
  void AppendToReport(report::Report& report) const;

 private:
  const CalcEnv& env_;
  const TFormParams& params_;
  std::shared_ptr<const links::TrayProfileCase> profile_;
  std::string profileFile_;
  std::unique_ptr<ColumnRating> result_;
  // What the case was when the run of `result_` started, and when the running one started.
  DesignKey ratedKey_;
  DesignKey runKey_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::thread worker_;
  // What the run's thread hands over to Finish.
  std::mutex endMutex_;
  std::unique_ptr<ColumnRating> ended_;
  std::string endError_;
};

// Makes a rated stage the main case: its five values written as the links' OK writes them, the
// main case made a rating case at the design's diameter (its 指定塔径 D0D), and three passes,
// as after the links' dialog: the load performance diagram shows the tray that was rated, and
// the percent of flood is the stage's result, not a typed one.
void MakeStageMainCase(CalcEnv& env, const ColumnRating& rating, const StageResult& stage);

}  // namespace kolvane::rating
