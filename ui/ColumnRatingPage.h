#pragma once
// The page 全塔校核: the case in the window rated at every stage of a column of a tray profile,
// on worker threads while the window stays responsive. A table a row per stage (failing cells
// and governing stages marked, sortable), the chart of percent of flood and downcomer flooding
// against stage, export of both, and a double-click that makes a stage the main case.
#include <QImage>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "chart/xygraph.h"
#include "core/Calculation.h"
#include "core/Host.h"
#include "core/KolvaneForm.h"
#include "links/TrayProfile.h"
#include "rating/ColumnRating.h"
#include "rating/RatingSession.h"
#include "report/PrintedReport.h"
#include "report/Report.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kolvane {
class TFormParams;
}
namespace kolvane::links {
struct SimulatorLinks;
}

namespace kolvane::ui {

// Cell colours: a value beyond its design limit, and the governing stage of a limit.
inline const QColor kFailingCell(255, 199, 206);
inline const QColor kGoverningCell(255, 235, 156);

class ColumnRatingPage : public QWidget {
  Q_OBJECT
 public:
  ColumnRatingPage(const CalcEnv& env, const TFormParams& params, links::SimulatorLinks& links,
                   Host& host, QWidget* parent = nullptr);
  // Cancels a run and waits for its workers.
  ~ColumnRatingPage() override;

  // A stage made the main case; the window writes its loads and runs the passes.
  std::function<void(const rating::ColumnRating&, const rating::StageResult&)> makeMainCase;
  // Prints the chart on the window's printer, as the load performance diagram prints.
  std::function<void(chart::XyGraph& graph)> printChart;
  // Where the file dialogs start, as the window's other dialogs do.
  std::function<std::filesystem::path()> dialogFolder;

  // Reads the profile and offers its columns; the host shows why a file cannot be used.
  void OpenProfile(const std::string& file);
  void ChooseProfile();
  void UseLinkedProfile();
  // Starts a rating of the case as the form holds it now.
  void Run();
  void Cancel();
  bool Running() const { return session_.Running(); }
  void ExportCsv();
  void SaveChart();
  void PrintChart();
  // The last rating that ran to its end, or nullptr.
  const rating::ColumnRating* Result() const { return session_.Result(); }
  // The report's section of the last rating; nothing before one ran. A rating of a design the
  // window no longer holds gives no numbers, only the heading and why.
  void AppendToReport(report::Report& report) const;
  // The rating's pages of the printed report, when a rating ran: the same rule.
  void AppendToPrintedReport(std::vector<report::PrintedSection>& sections) const;
  // What changed in the window's case since the last rating ran, in the user's words; empty
  // while the rating is the rating of the case (or none ran).
  std::string DesignChange() const;
  // Marks the table and chart out of date, or not, as the case now stands.
  void CheckDesign();

  void SetJobs(int jobs) { jobs_ = jobs; }
  QTableWidget* Table() const { return table_; }
  QLabel* ChartView() const { return chart_; }
  // The chart as drawn, at its own size; null before a rating ran.
  QImage ChartImage() const;
  QLabel* Summary() const { return summary_; }
  // Shown while the last rating is no longer the rating of the window's case.
  QLabel* OutOfDateBanner() const { return outOfDate_; }
  QProgressBar* Progress() const { return progress_; }
  QComboBox* Columns() const { return columns_; }
  QSpinBox* FirstStage() const { return first_; }
  QSpinBox* LastStage() const { return last_; }
  QPushButton* RunButton() const { return run_; }
  QPushButton* CancelButton() const { return cancel_; }

 signals:
  // A run ended: with a new table, or cancelled or failed with the old one kept.
  void finished(bool completed);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string DialogFolder() const;
  // False, after saying why, when the last rating is out of date or none ran.
  bool CurrentResult() const;
  void ColumnChosen();
  // The run's end, on this thread.
  void Finished();
  void ShowResult();
  void FillTable();
  void DrawChart();
  void StageDoubleClicked(int row);
  void SetRunning(bool running);

  const CalcEnv& env_;
  links::SimulatorLinks& links_;
  Host& host_;
  int jobs_ = 0;  // 0: one per core
  rating::RatingSession session_;
  chart::XyGraph graph_;
  std::unique_ptr<chart::ChartSurface> surface_;

  QLineEdit* file_ = nullptr;
  QComboBox* columns_ = nullptr;
  QSpinBox* first_ = nullptr;
  QSpinBox* last_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* chart_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* outOfDate_ = nullptr;
};

}  // namespace kolvane::ui
