#include "ui/HelpViewer.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace kolvane::ui {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
// Room left above a heading brought to the view's top, in the page's points: the heading's own
// space before it, so that it does not stick to the edge.
constexpr double kRoomAboveHeading = 16;

// A search hit as one plain line: its page and the line of text it is on. The model's own
// context texts are not used: Qt 6.4 gives every hit on a page the first hit's context.
class SearchResultText : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
    auto* search = static_cast<QPdfSearchModel*>(sourceModel());
    const QModelIndex source = mapToSource(index);
    const int page = source.data(int(QPdfSearchModel::Role::Page)).toInt();
    const int nth = source.data(int(QPdfSearchModel::Role::IndexOnPage)).toInt();
    return QString("第 %1 页：%2").arg(page + 1).arg(HitLine(search, page, nth));
  }

 private:
  // The line around the page's nth match, as the page's text layer has it.
  static QString HitLine(QPdfSearchModel* search, int page, int nth) {
    const QString term = search->searchString();
    if (!search->document() || term.isEmpty()) return term;
    // Some CJK fonts map characters to Kangxi radicals in the text layer.
    const QString text =
        search->document()->getAllText(page).text().normalized(QString::NormalizationForm_KC);
    qsizetype at = -1;
    for (int i = 0; i <= nth; ++i) {
      at = text.indexOf(term, at + 1, Qt::CaseInsensitive);
      if (at < 0) return term;
    }
    static const QRegularExpression lineBreak("[\\r\\n]");
    const qsizetype start = text.lastIndexOf(lineBreak, at) + 1;
    qsizetype end = text.indexOf(lineBreak, at + term.size());
    if (end < 0) end = text.size();
    const qsizetype from = std::max(start, at - kContext);
    const qsizetype to = std::min(end, at + term.size() + kContext);
    return text.mid(from, to - from).simplified();
  }
  static constexpr qsizetype kContext = 30;
};

QModelIndex FindTitle(const QAbstractItemModel& model, const QModelIndex& parent,
                      const QString& title) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (index.data(int(QPdfBookmarkModel::Role::Title)).toString() == title) return index;
    if (QModelIndex inner = FindTitle(model, index, title); inner.isValid()) return inner;
  }
  return {};
}

QToolButton* Button(const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  // A manual left open must not keep the program running after the main window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(1000, 760);

  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  rows->addLayout(bar);
  previous_ = Button("◀", "上一页", this);
  next_ = Button("▶", "下一页", this);
  pageNumber_ = new QSpinBox(this);
  pageNumber_->setRange(1, 1);
  pageNumber_->setKeyboardTracking(false);
  pageCount_ = new QLabel("/ 0", this);
  auto* zoomOut = Button("－", "缩小", this);
  auto* zoomIn = Button("＋", "放大", this);
  auto* fitWidth = Button("适合宽度", "适合宽度", this);
  bar->addWidget(previous_);
  bar->addWidget(pageNumber_);
  bar->addWidget(pageCount_);
  bar->addWidget(next_);
  bar->addSpacing(16);
  bar->addWidget(zoomOut);
  bar->addWidget(zoomIn);
  bar->addWidget(fitWidth);
  bar->addStretch();

  auto* splitter = new QSplitter(this);
  rows->addWidget(splitter, 1);
  side_ = new QTabWidget(splitter);
  bookmarkModel_ = new QPdfBookmarkModel(this);
  bookmarks_ = new QTreeView(side_);
  bookmarks_->setObjectName("Bookmarks");
  bookmarks_->setModel(bookmarkModel_);
  bookmarks_->setHeaderHidden(true);
  bookmarks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  side_->addTab(bookmarks_, "书签");

  auto* searchPage = new QWidget(side_);
  auto* searchRows = new QVBoxLayout(searchPage);
  searchRows->setContentsMargins(2, 2, 2, 2);
  searchField_ = new QLineEdit(searchPage);
  searchField_->setPlaceholderText("查找文字");
  searchField_->setClearButtonEnabled(true);
  searchModel_ = new QPdfSearchModel(this);
  auto* resultText = new SearchResultText(this);
  resultText->setSourceModel(searchModel_);
  searchResults_ = new QListView(searchPage);
  searchResults_->setModel(resultText);
  searchResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  searchRows->addWidget(searchField_);
  searchRows->addWidget(searchResults_, 1);
  side_->addTab(searchPage, "查找");

  view_ = new QPdfView(splitter);
  view_->setPageMode(QPdfView::PageMode::MultiPage);
  view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  splitter->addWidget(side_);
  splitter->addWidget(view_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 740});

  auto goToIndex = [this](const QModelIndex& index) {
    if (index.isValid()) GoToHeading(index);
  };
  connect(bookmarks_, &QTreeView::clicked, this, goToIndex);
  connect(bookmarks_, &QTreeView::activated, this, goToIndex);
  auto goToResult = [this](const QModelIndex& index) {
    if (index.isValid()) GoToPage(index.data(int(QPdfSearchModel::Role::Page)).toInt());
  };
  connect(searchResults_, &QListView::clicked, this, goToResult);
  connect(searchResults_, &QListView::activated, this, goToResult);
  connect(searchField_, &QLineEdit::textChanged, searchModel_, &QPdfSearchModel::setSearchString);
  connect(previous_, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() + 1); });
  connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int number) {
    if (number - 1 != CurrentPage()) GoToPage(number - 1);
  });
  connect(zoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
  connect(zoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
  connect(fitWidth, &QToolButton::clicked, this, [this] { FitWidth(); });
  connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
          [this] { ShowPageNumber(); });

  auto* closeAction = new QAction(this);
  closeAction->setShortcut(Qt::Key_Escape);
  closeAction->setShortcutContext(Qt::WindowShortcut);
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  ShowPageNumber();
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::SetDocument(std::unique_ptr<QPdfDocument> document) {
  // The views let go of the old document before it goes.
  view_->setDocument(document.get());
  bookmarkModel_->setDocument(document.get());
  searchModel_->setDocument(document.get());
  document_ = std::move(document);
  bookmarks_->expandAll();
  side_->setCurrentWidget(bookmarks_);
  const int pages = document_ ? document_->pageCount() : 0;
  pageNumber_->setRange(1, std::max(1, pages));
  pageCount_->setText(QString("/ %1").arg(pages));
  GoToPage(0);
}

QModelIndex HelpViewer::BookmarkIndex(const QString& title) const {
  return FindTitle(*bookmarkModel_, QModelIndex(), title);
}

bool HelpViewer::GoToBookmark(const QString& title) {
  const QModelIndex index = BookmarkIndex(title);
  if (!index.isValid()) return false;
  GoToHeading(index);
  // The mark is only seen with the bookmarks in front.
  side_->setCurrentWidget(bookmarks_);
  bookmarks_->setCurrentIndex(index);
  bookmarks_->scrollTo(index);
  return true;
}

void HelpViewer::GoToHeading(const QModelIndex& index) {
  const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
  GoToPage(page);
  const QRect area = PageArea(page);
  const double points = area.isEmpty() ? 0 : document_->pagePointSize(page).height();
  if (points <= 0) return;
  // Qt 6.4's view scrolls a jump to the page's top only, whatever position the destination
  // gives; the heading may stand at the foot of its page. The bookmark model gives the position
  // from the page's top; a destination without one leaves the page's top in view.
  const double y = index.data(int(QPdfBookmarkModel::Role::Location)).toPointF().y();
  const double offset = std::max(0.0, y - kRoomAboveHeading) * area.height() / points;
  QScrollBar* bar = view_->verticalScrollBar();
  bar->setValue(bar->value() + area.top() + qRound(offset));
  ShowPageNumber();
}

QSize HelpViewer::PageSize(int page) const {
  // As QPdfView (Qt 6.4) sizes its pages: at the primary screen's resolution, as the view took
  // it when it was made, rounded to whole pixels before a fit scales them.
  const QSizeF points = document_->pagePointSize(page);
  const double resolution = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
  const QSize natural = (points * resolution).toSize();
  const QMargins margins = view_->documentMargins();
  const QSize viewport = view_->viewport()->size();
  switch (view_->zoomMode()) {
    case QPdfView::ZoomMode::Custom:
      return (points * resolution * view_->zoomFactor()).toSize();
    case QPdfView::ZoomMode::FitToWidth:
      if (natural.width() <= 0) return {};
      return natural *
             (double(viewport.width() - margins.left() - margins.right()) / natural.width());
    case QPdfView::ZoomMode::FitInView:
      return natural.scaled(
          viewport - QSize(margins.left() + margins.right(), view_->pageSpacing()),
          Qt::KeepAspectRatio);
  }
  return natural;
}

QRect HelpViewer::PageArea(int page) const {
  if (!document_ || page < 0 || page >= document_->pageCount()) return {};
  // The pages one below the other, pageSpacing apart, inside the document margins, each
  // centred across the widest page or the viewport.
  const QMargins margins = view_->documentMargins();
  int top = margins.top(), widest = 0;
  for (int p = 0; p < document_->pageCount(); ++p) {
    const QSize size = PageSize(p);
    widest = std::max(widest, size.width());
    if (p < page) top += size.height() + view_->pageSpacing();
  }
  const QSize size = PageSize(page);
  const int across =
      std::max(widest + margins.left() + margins.right(), view_->viewport()->width());
  const QPoint topLeft((across - size.width()) / 2, top);
  const QPoint scrolled(view_->horizontalScrollBar()->value(), view_->verticalScrollBar()->value());
  return QRect(topLeft - scrolled, size);
}

void HelpViewer::GoToPage(int page) {
  if (!document_ || page < 0 || page >= document_->pageCount()) return;
  view_->pageNavigator()->jump(page, QPointF(), view_->zoomFactor());
  ShowPageNumber();
}

int HelpViewer::CurrentPage() const {
  return view_->pageNavigator()->currentPage();
}

double HelpViewer::EffectiveZoom() const {
  if (view_->zoomMode() != QPdfView::ZoomMode::FitToWidth || !document_ ||
      document_->pageCount() == 0)
    return view_->zoomFactor();
  // The view fits the page, at the screen's resolution, into the viewport less its margins.
  const QMargins margins = view_->documentMargins();
  const double available = view_->viewport()->width() - margins.left() - margins.right();
  const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  const double pageWidth = document_->pagePointSize(CurrentPage()).width() * dpi / 72.0;
  return pageWidth > 0 ? available / pageWidth : 1.0;
}

void HelpViewer::ZoomIn() {
  const double zoom = std::min(kMaxZoom, EffectiveZoom() * kZoomStep);
  view_->setZoomMode(QPdfView::ZoomMode::Custom);
  view_->setZoomFactor(zoom);
}

void HelpViewer::ZoomOut() {
  const double zoom = std::max(kMinZoom, EffectiveZoom() / kZoomStep);
  view_->setZoomMode(QPdfView::ZoomMode::Custom);
  view_->setZoomFactor(zoom);
}

void HelpViewer::FitWidth() {
  view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void HelpViewer::ShowPageNumber() {
  const int page = CurrentPage();
  // The mark stays while its page is in view: a heading at the foot of its page is shown with the
  // next page below it, which then counts as the current one.
  const QModelIndex marked = bookmarks_->currentIndex();
  if (marked.isValid() && !PageArea(marked.data(int(QPdfBookmarkModel::Role::Page)).toInt())
                               .intersects(view_->viewport()->rect()))
    bookmarks_->setCurrentIndex({});
  const int pages = document_ ? document_->pageCount() : 0;
  const QSignalBlocker quiet(pageNumber_);
  pageNumber_->setValue(page + 1);
  previous_->setEnabled(page > 0);
  next_->setEnabled(page + 1 < pages);
}

QtManualViewer::QtManualViewer() = default;
QtManualViewer::~QtManualViewer() = default;

bool QtManualViewer::Open(const std::string& path, const std::string& title) {
  auto document = std::make_unique<QPdfDocument>(nullptr);
  if (document->load(QString::fromStdString(path)) != QPdfDocument::Error::None ||
      document->pageCount() <= 0)
    return false;
  if (!window_) window_ = std::make_unique<HelpViewer>();
  window_->setWindowTitle(QString::fromStdString(title));
  window_->SetDocument(std::move(document));
  return true;
}

void QtManualViewer::Show() {
  if (!window_) return;
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool QtManualViewer::GoToBookmark(const std::string& title) {
  return window_ && window_->GoToBookmark(QString::fromStdString(title));
}

}  // namespace kolvane::ui
