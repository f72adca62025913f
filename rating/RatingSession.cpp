#include "rating/RatingSession.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/CommonPass.h"
#include "core/HttpCapacityFactor.h"
#include "core/Settling.h"
#include "links/LinkedLoads.h"
#include "rating/RatingReport.h"
#include "settings/ReportSettings.h"
#include "settings/UnitParams.h"

namespace kolvane::rating {

RatingSession::RatingSession(const CalcEnv& env, const TFormParams& params)
    : env_(env), params_(params) {}

RatingSession::~RatingSession() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void RatingSession::OpenProfile(const std::string& file) {
  profile_ = std::make_shared<const links::TrayProfileCase>(links::ReadTrayProfile(file));
  profileFile_ = file;
}

const links::ProfileColumn* RatingSession::Column(int index) const {
  if (!profile_ || index < 0 || index >= static_cast<int>(profile_->columns.size())) return nullptr;
  return &profile_->columns[static_cast<size_t>(index)];
}

void RatingSession::Start(int columnIndex, const StageRange& range, int jobs, Events events) {
  if (Running()) return;
  const links::ProfileColumn* column = Column(columnIndex);
  if (!column) throw std::invalid_argument("请先选择塔板剖面文件和塔");
  // Read on this thread: the workers see a copy of the case and of the settings.
  DesignKey key = KeyOfDesign(env_.form, params_);
  RatingDesign made = DesignFromForm(env_.form, true);
  // The geometry is taken as the window shows it, also when it is marked out of date.
  if (env_.status.OutOfDate()) {
    made.notices.insert(made.notices.begin(), std::string(kResultsOutOfDate) + " (" +
                                                  env_.status.Why() +
                                                  "): 按窗口中现有的塔径和结构校核");
  }
  auto design = std::make_shared<const RatingDesign>(std::move(made));
  std::shared_ptr<const TFormParams> settings = params_.Snapshot();
  auto profile = profile_;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  runKey_ = std::move(key);
  if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::string file = profileFile_;
  worker_ = std::thread([this, design, settings, range, profile, column, cancel, jobs, file,
                         events = std::move(events)] {
    std::unique_ptr<ColumnRating> result;
    std::string error;
    try {
      RatingOptions options;
      options.jobs = jobs;
      options.cancel = cancel.get();
      const std::string url = settings->CapacityFactorURL();
      options.makeCapacityFactor = [url] { return MakeCapacityFactorSource(url); };
      options.progress = events.progress;
      result =
          std::make_unique<ColumnRating>(RateColumn(*design, *column, range, *settings, options));
      result->file = file;
    } catch (const std::exception& e) {
      error = e.what();
    }
    {
      std::lock_guard lock(endMutex_);
      ended_ = std::move(result);
      endError_ = std::move(error);
    }
    if (events.ended) events.ended();
  });
}

void RatingSession::Cancel() {
  if (cancel_) cancel_->store(true);
}

bool RatingSession::Finish(std::string& error) {
  if (worker_.joinable()) worker_.join();
  cancel_.reset();
  std::unique_ptr<ColumnRating> ended;
  {
    std::lock_guard lock(endMutex_);
    ended = std::move(ended_);
    error = std::move(endError_);
    endError_.clear();
  }
  if (!ended || ended->cancelled) return false;
  result_ = std::move(ended);
  ratedKey_ = std::move(runKey_);
  return true;
}

std::string RatingSession::DesignChange() const {
  if (!result_) return {};
  return rating::DesignChange(ratedKey_, KeyOfDesign(env_.form, params_), 0);
}

void RatingSession::AppendToReport(report::Report& report) const {
  if (!result_) return;
  const std::string change = DesignChange();
  if (change.empty())
    AppendRatingReport(*result_, SignificantFiguresSetting(params_), report);
  else
    AppendOutOfDateRating(*result_, change, SignificantFiguresSetting(params_), report);
}

void MakeStageMainCase(CalcEnv& env, const ColumnRating& rating, const StageResult& stage) {
  KolvaneForm& form = env.form;
  links::WriteStageLoads(form, stage.loads);
  // The stage as it was rated: a rating case at the design's diameter.
  TEditD& D0 = form.Field(Var::D0);
  if (std::isfinite(rating.design.diameter) &&
      !(D0.HoldsNumber() && D0.ValueSI() == rating.design.diameter)) {
    D0.SetValueSI(rating.design.diameter);
  }
  Settle(env, SettlingAfter(SettleAfter::Link));
}

}  // namespace kolvane::rating
