#pragma once
// The HYSYS dialog's state and handlers without its widgets (see ProIIForm.h).
#include <string>

#include "links/HysysLink.h"
#include "links/LinkLists.h"

namespace kolvane {
class Host;
class TForm;
}  // namespace kolvane

namespace kolvane::links {

class ProfileSession;

inline constexpr std::string_view kHysysCaption = "连接Hysys";
inline constexpr std::string_view kProfileFilter = "塔板剖面文件(*.csv;*.json)|*.csv;*.json";

class HysysForm {
 public:
  // `session` may be null (tests with a double of the layer): then no profile is offered.
  HysysForm(HysysLink& link, const Automation& automation, Host& host, ProfileSession* session);

  LinkList ListColumns;
  int ListColumnsIndex = -1;
  int RGModal = 0;             // 0: 自动, 1: 指定
  LinkList CBStageIndexItems;  // "1" to "50" at first
  int CBStageIndex = 0;
  LinkList ListData;

  // With no running application and a session, offers a tray profile file first; then lists
  // the column operations and selects the first.
  void FormCreate();
  void BGetDataClick();
  void BOKClick(TForm& mainForm);
  void FormClose() {}

 private:
  HysysLink& link_;
  const Automation& automation_;
  Host& host_;
  ProfileSession* session_;
};

}  // namespace kolvane::links
