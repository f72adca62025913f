#pragma once
// The manual's window: the pages with the bookmarks beside them, page and zoom controls and a
// text search. It is one non-modal window, reused for every call of help.
#include <QModelIndex>
#include <QWidget>
#include <memory>
#include <string>

#include "help/ManualViewer.h"

class QLineEdit;
class QListView;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeView;
class QLabel;

namespace kolvane::ui {

class HelpViewer : public QWidget {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* parent = nullptr);
  ~HelpViewer() override;

  // Shows this loaded document instead of the one shown so far.
  void SetDocument(std::unique_ptr<QPdfDocument> document);
  QPdfDocument* Document() const { return document_.get(); }
  // Shows the heading of the first bookmark, in outline order, titled exactly so, near the top of
  // the view, and marks it in the bookmark panel; false when there is none.
  bool GoToBookmark(const QString& title);
  void GoToPage(int page);
  // Where the view draws the page now, in the viewport's pixels; empty without a document.
  QRect PageArea(int page) const;
  int CurrentPage() const;
  void ZoomIn();
  void ZoomOut();
  void FitWidth();

  QPdfView* View() const { return view_; }
  QTreeView* Bookmarks() const { return bookmarks_; }
  QPdfBookmarkModel* BookmarkModel() const { return bookmarkModel_; }
  QTabWidget* SidePanel() const { return side_; }
  QSpinBox* PageNumber() const { return pageNumber_; }
  QToolButton* PreviousPage() const { return previous_; }
  QToolButton* NextPage() const { return next_; }
  QLineEdit* SearchField() const { return searchField_; }
  QListView* SearchResults() const { return searchResults_; }
  QPdfSearchModel* SearchModel() const { return searchModel_; }

 private:
  QModelIndex BookmarkIndex(const QString& title) const;
  // Scrolls the bookmark's heading (its destination's position on its page) to the view's top.
  void GoToHeading(const QModelIndex& index);
  QSize PageSize(int page) const;
  void ShowPageNumber();
  // The zoom the view draws with, also while it fits the width.
  double EffectiveZoom() const;

  std::unique_ptr<QPdfDocument> document_;
  QPdfView* view_ = nullptr;
  QPdfBookmarkModel* bookmarkModel_ = nullptr;
  QPdfSearchModel* searchModel_ = nullptr;
  QTabWidget* side_ = nullptr;
  QTreeView* bookmarks_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QListView* searchResults_ = nullptr;
  QSpinBox* pageNumber_ = nullptr;
  QLabel* pageCount_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
};

// The help commands' viewer: the window is made when a manual first opens and kept after.
class QtManualViewer : public help::ManualViewer {
 public:
  QtManualViewer();
  ~QtManualViewer() override;

  bool Open(const std::string& path, const std::string& title) override;
  void Show() override;
  bool GoToBookmark(const std::string& title) override;

  // Null until a manual has been opened.
  HelpViewer* Window() const { return window_.get(); }

 private:
  std::unique_ptr<HelpViewer> window_;
};

}  // namespace kolvane::ui
