#pragma once
// The two exception types every pass uses: a conversion error carrying the parser's message,
// and the silent abort that ends a pass on purpose without a report.
#include <stdexcept>
#include <string>

namespace kolvane {

// A text that is not a number, a value a property does not know, a byte sequence that is not
// code page 936.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A floating-point fault the calculation met (division by zero, root of a negative number,
// a value that never settles). Reported to the user like any other error.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ends a pass on purpose; the default error handler does not report it.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
};

}  // namespace kolvane
