#pragma once
// The three published correlations set beside the method, and the note each writes when the
// case lies outside the data it was fitted to. A note never stops a correlation: its number is
// still given, marked by the note, so the user can judge how far to trust it.
#include <string>
#include <string_view>
#include <vector>

namespace kolvane::correlations {

enum class Correlation { Fair, KisterHaas, DowncomerCapacity };
inline constexpr Correlation kCorrelations[] = {Correlation::Fair, Correlation::KisterHaas,
                                                Correlation::DowncomerCapacity};

// The name the messages and the report give it: "Fair", "Kister-Haas", "降液管负荷".
std::string_view CorrelationTitle(Correlation c);
// Where it is published, in a line of the report.
std::string_view CorrelationSource(Correlation c);
// The key a JSON record gives it: "fair", "kisterHaas", "downcomerCapacity".
std::string_view CorrelationKey(Correlation c);

// One input outside a correlation's range: which correlation, and why in the user's words
// ("板间距 1000 mm 高于 900 mm").
struct RangeNote {
  Correlation correlation;
  std::string why;
  bool operator==(const RangeNote&) const = default;
};

// Collects the notes of one correlation as its inputs are checked against their ranges.
class RangeCheck {
 public:
  explicit RangeCheck(Correlation c) : correlation_(c) {}
  // Notes `what value unit` below `low` or above `high`. Four significant digits, more when four
  // would print the bound itself.
  void Within(std::string_view what, double value, double low, double high,
              std::string_view unit = "");
  void AtLeast(std::string_view what, double value, double low, std::string_view unit = "");
  void AtMost(std::string_view what, double value, double high, std::string_view unit = "");
  // As AtMost, with a bound that has a name: "堰高 80 mm 高于板间距的 15% (67.5 mm)".
  void AtMostNamed(std::string_view what, double value, std::string_view boundName, double high,
                   std::string_view unit);
  // A note worded by the caller.
  void Note(std::string why) { notes_.push_back({correlation_, std::move(why)}); }
  const std::vector<RangeNote>& Notes() const { return notes_; }

 private:
  Correlation correlation_;
  std::vector<RangeNote> notes_;
};

}  // namespace kolvane::correlations
