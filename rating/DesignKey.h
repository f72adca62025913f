#pragma once
// What a rating's numbers follow besides each stage's five loads: the design's inputs, its
// diameter, its choices (tray type, hole arrangement, valve) and the settings. Taken when a
// rating starts and compared with the window's case later, it tells when the rating is no longer
// the rating of the design the window holds.
#include <string>
#include <vector>

namespace kolvane {
class KolvaneForm;
class TFormParams;
}  // namespace kolvane

namespace kolvane::rating {

struct DesignKeyItem {
  std::string name;     // component name, or the settings list and row
  std::string caption;  // what the user calls it
  bool number = false;
  double value = 0;  // SI, when `number`
  std::string text;  // otherwise
};

struct DesignKey {
  std::vector<DesignKeyItem> items;
};

// The key of the case as the form holds it now. Results a relation or formula computed are left
// out (each stage computes its own), as are the stages' five loads, the units shown and the
// descriptive texts, and the report's own settings. The diameter counts whether typed or computed;
// with a diameter, the percent of flood and the vapour velocity do not (the rating computes them).
DesignKey KeyOfDesign(const KolvaneForm& form, const TFormParams& settings);

// What changed from `rated` to `now` in the user's words, such as "板间距 HT", or empty when
// nothing did. Numbers count as the same within a relative 1e-12, so that a unit change, which
// rewrites a value's text, changes nothing; the diameter within `diameterTolerance` metres.
std::string DesignChange(const DesignKey& rated, const DesignKey& now,
                         double diameterTolerance = 0);

// What the page, its commands and the report say of a rating the change made out of date.
std::string RatingOutOfDate(const std::string& change);

}  // namespace kolvane::rating
