#pragma once
// Readable report lines in test failures.
#include <ostream>

#include "report/Report.h"

namespace kolvane::report {

inline void PrintTo(const ReportLine& line, std::ostream* os) {
  *os << '"' << line.text << "\" " << line.halfPoints << (line.bold ? " bold" : "")
      << (line.paragraphEnd ? "" : " (continued)");
}

}  // namespace kolvane::report
