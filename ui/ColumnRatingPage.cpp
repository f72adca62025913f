#include "ui/ColumnRatingPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "chart/CanvasBitmap.h"
#include "core/CommonPass.h"
#include "core/DiameterTools.h"
#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/HttpCapacityFactor.h"
#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "links/LinkedLoads.h"
#include "links/SimulatorLinks.h"
#include "rating/RatingChart.h"
#include "rating/RatingOutput.h"
#include "rating/RatingPrintout.h"
#include "rating/RatingReport.h"
#include "settings/ReportSettings.h"
#include "settings/UnitParams.h"

namespace kolvane::ui {

namespace {

using rating::ColumnRating;
using rating::Quantity;
using rating::StageResult;

QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Sorted by the number it holds; a cell without one sorts first.
class NumberItem : public QTableWidgetItem {
 public:
  NumberItem(const QString& text, double value) : QTableWidgetItem(text) {
    setData(Qt::UserRole, std::isnan(value) ? -std::numeric_limits<double>::infinity() : value);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

// The chart drawn at the room it has, so its text keeps its size; faded while out of date.
class ChartLabel : public QLabel {
 public:
  // Below this the chart's labels no longer read.
  static constexpr QSize kReadable{360, 360};

  void SetDrawing(std::function<QImage(QSize)> draw) {
    draw_ = std::move(draw);
    Redraw();
  }
  void SetOutOfDate(bool outOfDate) {
    if (outOfDate_ == outOfDate) return;
    outOfDate_ = outOfDate;
    Redraw();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Redraw();
  }

 private:
  void Redraw() {
    if (!draw_) return;
    QImage shown = draw_(size().expandedTo(kReadable));
    if (outOfDate_) {
      QPainter painter(&shown);
      painter.fillRect(shown.rect(), QColor(255, 255, 255, 170));
      QFont font = painter.font();
      font.setPixelSize(std::max(12, shown.width() / 10));
      font.setBold(true);
      painter.setFont(font);
      painter.setPen(QColor(0x9c, 0x00, 0x06));
      painter.drawText(shown.rect(), Qt::AlignCenter, kResultsOutOfDate);
    }
    setPixmap(QPixmap::fromImage(shown));
  }

  std::function<QImage(QSize)> draw_;
  bool outOfDate_ = false;
};

}  // namespace

ColumnRatingPage::ColumnRatingPage(const CalcEnv& env, const TFormParams& params,
                                   links::SimulatorLinks& links, Host& host, QWidget* parent)
    : QWidget(parent), env_(env), links_(links), host_(host), session_(env, params) {
  setObjectName("ColumnRatingPage");
  auto* rows = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel("塔板剖面", this));
  file_ = new QLineEdit(this);
  file_->setReadOnly(true);
  fileRow->addWidget(file_, 1);
  auto* choose = new QPushButton("选择文件...", this);
  connect(choose, &QPushButton::clicked, this, [this] { ChooseProfile(); });
  fileRow->addWidget(choose);
  auto* linked = new QPushButton("链接中的剖面", this);
  linked->setToolTip("使用链接PROII或链接Hysys中打开的塔板剖面");
  connect(linked, &QPushButton::clicked, this, [this] { UseLinkedProfile(); });
  fileRow->addWidget(linked);
  rows->addLayout(fileRow);

  auto* runRow = new QHBoxLayout;
  runRow->addWidget(new QLabel("塔", this));
  columns_ = new QComboBox(this);
  columns_->setMinimumWidth(120);
  connect(columns_, &QComboBox::currentIndexChanged, this, [this] { ColumnChosen(); });
  runRow->addWidget(columns_);
  runRow->addWidget(new QLabel("级", this));
  first_ = new QSpinBox(this);
  last_ = new QSpinBox(this);
  for (QSpinBox* box : {first_, last_})
    box->setRange(1, 1000000);
  runRow->addWidget(first_);
  runRow->addWidget(new QLabel("至", this));
  runRow->addWidget(last_);
  run_ = new QPushButton("开始校核", this);
  connect(run_, &QPushButton::clicked, this, [this] { Run(); });
  runRow->addWidget(run_);
  cancel_ = new QPushButton("取消", this);
  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  runRow->addWidget(cancel_);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  runRow->addWidget(progress_, 1);
  rows->addLayout(runRow);

  outOfDate_ = new QLabel(this);
  outOfDate_->setObjectName("ColumnRatingOutOfDate");
  outOfDate_->setWordWrap(true);
  outOfDate_->setStyleSheet("QLabel { background: #ffc7ce; color: #9c0006; padding: 4px; }");
  outOfDate_->hide();
  rows->addWidget(outOfDate_);

  // The table over the summary beside the chart; each part can be given more room by hand.
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* results = new QSplitter(Qt::Vertical, splitter);
  table_ = new QTableWidget(results);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  QStringList headers{"级"};
  for (const rating::QuantityDef& def : rating::Quantities())
    headers << Q(def.caption) + "\n" + Q(def.unit);
  headers << "状态";
  table_->setColumnCount(static_cast<int>(headers.size()));
  table_->setHorizontalHeaderLabels(headers);
  table_->setSortingEnabled(true);
  connect(table_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { StageDoubleClicked(row); });
  chart_ = new ChartLabel;
  chart_->setObjectName("ColumnRatingChart");
  chart_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  chart_->setMinimumSize(ChartLabel::kReadable);
  chart_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  summary_ = new QLabel;
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // On a low screen the summary scrolls rather than pushing the buttons below off the page.
  auto* summaryScroll = new QScrollArea(results);
  summaryScroll->setWidgetResizable(true);
  summaryScroll->setFrameShape(QFrame::NoFrame);
  summaryScroll->setWidget(summary_);
  results->addWidget(table_);
  results->addWidget(summaryScroll);
  results->setStretchFactor(0, 3);
  results->setStretchFactor(1, 1);
  splitter->addWidget(results);
  splitter->addWidget(chart_);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  rows->addWidget(splitter, 1);
  auto* exportRow = new QHBoxLayout;
  auto* csv = new QPushButton("导出表格(CSV)...", this);
  connect(csv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  auto* png = new QPushButton("保存图表(PNG)...", this);
  connect(png, &QPushButton::clicked, this, [this] { SaveChart(); });
  auto* print = new QPushButton("打印图表", this);
  connect(print, &QPushButton::clicked, this, [this] { PrintChart(); });
  exportRow->addWidget(csv);
  exportRow->addWidget(png);
  exportRow->addWidget(print);
  exportRow->addStretch();
  rows->addLayout(exportRow);
  SetRunning(false);
}

ColumnRatingPage::~ColumnRatingPage() = default;

void ColumnRatingPage::OpenProfile(const std::string& file) {
  host_.ShowingErrors([&] {
    session_.OpenProfile(file);
    file_->setText(Q(file));
    QSignalBlocker block(columns_);
    columns_->clear();
    for (const links::ProfileColumn& column : session_.Profile()->columns)
      columns_->addItem(Q(column.name));
    columns_->setCurrentIndex(0);
    ColumnChosen();
  });
}

std::string ColumnRatingPage::DialogFolder() const {
  return dialogFolder ? dialogFolder().string() : std::string();
}

void ColumnRatingPage::ChooseProfile() {
  auto chosen = host_.OpenFileDialog(
      {"选择塔板剖面", std::string(links::kProfileFileFilter), "csv", DialogFolder(), "", false});
  if (chosen) OpenProfile(*chosen);
}

void ColumnRatingPage::UseLinkedProfile() {
  auto current = links_.session.Current();
  if (!current) {
    host_.ShowMessage("链接中没有打开的塔板剖面");
    return;
  }
  OpenProfile(current->file.string());
}

void ColumnRatingPage::ColumnChosen() {
  const links::ProfileColumn* column = session_.Column(columns_->currentIndex());
  if (!column || column->stages.empty()) return;
  const int first = column->stages.front().number, last = column->stages.back().number;
  for (QSpinBox* box : {first_, last_})
    box->setRange(first, last);
  first_->setValue(first);
  last_->setValue(last);
}

void ColumnRatingPage::SetRunning(bool running) {
  run_->setEnabled(!running);
  cancel_->setEnabled(running);
  columns_->setEnabled(!running);
}

void ColumnRatingPage::Run() {
  if (session_.Running()) return;
  // The window's pass lets this click in: the case it would copy is half computed.
  if (env_.passRunning) {
    host_.Beep();
    return;
  }
  host_.ShowingErrors([&] {
    const rating::StageRange range{std::min(first_->value(), last_->value()),
                                   std::max(first_->value(), last_->value())};
    rating::RatingSession::Events events;
    events.progress = [this](int finished, int total) {
      QMetaObject::invokeMethod(
          this,
          [this, finished, total] {
            progress_->setRange(0, total);
            progress_->setValue(std::max(progress_->value(), finished));
          },
          Qt::QueuedConnection);
    };
    events.ended = [this] {
      QMetaObject::invokeMethod(
          this, [this] { Finished(); }, Qt::QueuedConnection);
    };
    session_.Start(columns_->currentIndex(), range, jobs_, std::move(events));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    SetRunning(true);
  });
}

void ColumnRatingPage::Cancel() {
  session_.Cancel();
}

void ColumnRatingPage::Finished() {
  std::string error;
  const bool completed = session_.Finish(error);
  SetRunning(false);
  // A run that did not reach its end leaves the last table as it was, whole.
  if (!completed) {
    progress_->setValue(0);
    summary_->setText(error.empty() ? "校核已取消; 表格为上一次完成的校核" : "");
    if (!error.empty()) host_.MessageBox({error, "", MsgIcon::Error});
    emit finished(false);
    return;
  }
  ShowResult();
  // The case may have changed while the stages ran.
  CheckDesign();
  emit finished(true);
}

void ColumnRatingPage::ShowResult() {
  const ColumnRating& result = *session_.Result();
  FillTable();
  DrawChart();
  QStringList lines;
  for (const std::string& notice : result.design.notices)
    lines << Q(notice);
  for (const std::string& line : rating::SectionLines(result))
    lines << Q(line);
  summary_->setText(lines.join('\n'));
}

void ColumnRatingPage::FillTable() {
  const ColumnRating& r = *session_.Result();
  table_->setSortingEnabled(false);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(r.stages.size()));
  const auto quantities = rating::Quantities();
  for (int row = 0; row < static_cast<int>(r.stages.size()); ++row) {
    const StageResult& s = r.stages[static_cast<size_t>(row)];
    auto* stage = new NumberItem(QString::number(s.stage), s.stage);
    table_->setItem(row, 0, stage);
    bool governs = false;
    for (size_t q = 0; q < quantities.size(); ++q) {
      const rating::QuantityDef& def = quantities[q];
      const double v = rating::QuantityValue(s, def.quantity);
      const bool shown =
          s.Rated() || def.quantity == Quantity::Vapour || def.quantity == Quantity::Liquid;
      auto* item =
          new NumberItem(shown && !std::isnan(v) ? Q(FormatFixed(v, def.decimals)) : QString("-"),
                         shown ? v : rating::kNoValue);
      if (rating::QuantityFails(s, def.quantity, r.residenceMin)) {
        item->setBackground(kFailingCell);
        item->setToolTip("超出设计限值");
      }
      if (rating::GoverningStage(r.section.governing, def.quantity) == s.stage) {
        if (!rating::QuantityFails(s, def.quantity, r.residenceMin))
          item->setBackground(kGoverningCell);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setToolTip(item->toolTip() + (item->toolTip().isEmpty() ? "" : "; ") + "控制级");
        governs = true;
      }
      table_->setItem(row, static_cast<int>(q) + 1, item);
    }
    auto* status = new QTableWidgetItem(Q(rating::StatusText(s)));
    QStringList tip;
    for (const std::string& line : s.checks)
      tip << Q(line);
    for (const std::string& line : s.notices)
      tip << Q(line);
    status->setToolTip(tip.join('\n'));
    if (s.Fails()) status->setBackground(kFailingCell);
    if (!s.Rated()) status->setForeground(Qt::gray);
    table_->setItem(row, static_cast<int>(quantities.size()) + 1, status);
    if (governs) {
      QFont bold = stage->font();
      bold.setBold(true);
      stage->setFont(bold);
      stage->setBackground(kGoverningCell);
    }
  }
  table_->setSortingEnabled(true);
  table_->sortItems(0, Qt::AscendingOrder);
  table_->resizeColumnsToContents();
}

void ColumnRatingPage::DrawChart() {
  surface_ =
      std::make_unique<chart::ChartSurface>(rating::kRatingChartWidth, rating::kRatingChartHeight);
  rating::DrawRatingChart(graph_, *surface_, *session_.Result());
  // The page draws its own copy at the size it is shown; exports and printouts keep the
  // chart's own size.
  static_cast<ChartLabel*>(chart_)->SetDrawing([this](QSize size) {
    chart::XyGraph graph;
    chart::ChartSurface surface(size.width(), size.height());
    if (const ColumnRating* result = session_.Result())
      rating::DrawRatingChart(graph, surface, *result);
    return surface.Image();
  });
}

QImage ColumnRatingPage::ChartImage() const {
  return surface_ ? surface_->Image() : QImage();
}

std::string ColumnRatingPage::DesignChange() const {
  return session_.DesignChange();
}

void ColumnRatingPage::CheckDesign() {
  const std::string change = DesignChange();
  const bool outOfDate = !change.empty();
  outOfDate_->setText(outOfDate ? Q(rating::RatingOutOfDate(change)) : QString());
  outOfDate_->setVisible(outOfDate);
  // Grey numbers, the marked cells keeping their colours, and a faded chart.
  for (QWidget* results : {static_cast<QWidget*>(table_), static_cast<QWidget*>(summary_)}) {
    QPalette palette = results->parentWidget()->palette();
    if (outOfDate) {
      for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(role, QColor(0x90, 0x90, 0x90));
    }
    results->setPalette(palette);
  }
  static_cast<ChartLabel*>(chart_)->SetOutOfDate(outOfDate);
}

void ColumnRatingPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CheckDesign();
}

bool ColumnRatingPage::CurrentResult() const {
  if (!session_.Result()) {
    host_.ShowMessage("还没有完成的全塔校核");
    return false;
  }
  const std::string change = DesignChange();
  if (change.empty()) return true;
  host_.ShowMessage(rating::RatingOutOfDate(change));
  return false;
}

void ColumnRatingPage::StageDoubleClicked(int row) {
  if (!makeMainCase || !CurrentResult()) return;
  const QTableWidgetItem* item = table_->item(row, 0);
  if (!item) return;
  const int number = static_cast<int>(item->data(Qt::UserRole).toDouble());
  const ColumnRating& result = *session_.Result();
  for (const StageResult& s : result.stages) {
    if (s.stage != number) continue;
    if (!s.Rated()) {
      host_.ShowMessage("第 " + std::to_string(number) + " 级未校核: " + s.reason);
      return;
    }
    makeMainCase(result, s);
    CheckDesign();
    return;
  }
}

void ColumnRatingPage::ExportCsv() {
  if (!CurrentResult()) return;
  auto chosen =
      host_.SaveFileDialog({"导出表格", "CSV 文件(*.csv)|*.csv", "csv", DialogFolder(), "", true});
  if (!chosen) return;
  host_.ShowingErrors(
      [&] { WriteFileReplacing(*chosen, rating::RatingCsv(*session_.Result()), "表格"); });
}

void ColumnRatingPage::SaveChart() {
  if (!CurrentResult() || !surface_) return;
  auto chosen =
      host_.SaveFileDialog({"保存图表", "PNG 图片(*.png)|*.png", "png", DialogFolder(), "", true});
  if (!chosen) return;
  host_.ShowingErrors([&] { chart::SavePicture(surface_->Image(), *chosen); });
}

void ColumnRatingPage::PrintChart() {
  if (!CurrentResult() || !surface_) return;
  if (printChart) printChart(graph_);
}

void ColumnRatingPage::AppendToReport(report::Report& report) const {
  session_.AppendToReport(report);
}

void ColumnRatingPage::AppendToPrintedReport(std::vector<report::PrintedSection>& sections) const {
  if (const ColumnRating* result = session_.Result()) {
    sections.push_back(rating::RatingPrintout(*result, session_.DesignChange(),
                                              SignificantFiguresSetting(env_.settings)));
  }
}

}  // namespace kolvane::ui
