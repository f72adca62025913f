#pragma once
// A component's properties reached by name at run time, as the form record files need them:
// each with its kind and its value in text form. The components themselves know nothing of this.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"

namespace kolvane {

enum class PropertyKind {
  Text,      // any text
  Float,     // a number, "." as the decimal separator
  Integer,   // a signed 32-bit integer (colours, item indexes)
  EnumBool,  // "True" or "False"
};

struct PropertyDef;

class FormProperty {
 public:
  FormProperty(const PropertyDef& def, TComponent& component)
      : def_(&def), component_(&component) {}

  std::string_view Name() const;
  PropertyKind Kind() const;
  // The value as the record files write it: the text, FormatStored, signed decimal, True/False.
  std::string Get() const;
  // Sets the value from its text form through the component's setter, with the setter's
  // effects. EConvertError when the text is no value of the property's kind.
  void Set(std::string_view value) const;

 private:
  const PropertyDef* def_;
  TComponent* component_;
};

// The property of that name (ignoring case), or nothing when the component has none.
std::optional<FormProperty> FindProperty(TComponent& component, std::string_view name);

}  // namespace kolvane
