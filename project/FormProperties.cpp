#include "project/FormProperties.h"

#include <limits>

#include "core/ComboBoxU.h"
#include "core/EditD.h"
#include "core/Errors.h"
#include "core/Numbers.h"

namespace kolvane {

struct PropertyDef {
  std::string_view name;
  PropertyKind kind;
  bool (*has)(const TComponent&);
  std::string (*get)(const TComponent&);
  void (*set)(TComponent&, std::string_view);
};

namespace {

std::string BoolText(bool v) {
  return v ? "True" : "False";
}

// Identifiers compare ignoring case: files from other programs may write "true".
bool ParseBool(std::string_view v) {
  if (SameText(v, "True")) return true;
  if (SameText(v, "False")) return false;
  throw EConvertError("'" + std::string(v) + "' is neither True nor False");
}

std::int32_t ParseInt32(std::string_view v) {
  auto n = TryParseInteger(v);
  if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
      *n > std::numeric_limits<std::int32_t>::max()) {
    throw EConvertError("'" + std::string(v) + "' is not a valid integer value");
  }
  return static_cast<std::int32_t>(*n);
}

template <class T>
bool Is(const TComponent& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}
template <class T>
const T& Of(const TComponent& c) {
  return dynamic_cast<const T&>(c);
}
template <class T>
T& Of(TComponent& c) {
  return dynamic_cast<T&>(c);
}

// Looked up by name among those the component has; a name may serve several classes.
const PropertyDef kProperties[] = {
    {"Enabled", PropertyKind::EnumBool, Is<TControl>,
     [](const TComponent& c) { return BoolText(Of<TControl>(c).Enabled()); },
     [](TComponent& c, std::string_view v) { Of<TControl>(c).SetEnabled(ParseBool(v)); }},
    {"Text", PropertyKind::Text, Is<TEdit>, [](const TComponent& c) { return Of<TEdit>(c).Text(); },
     [](TComponent& c, std::string_view v) { Of<TEdit>(c).SetText(std::string(v)); }},
    {"ReadOnly", PropertyKind::EnumBool, Is<TEdit>,
     [](const TComponent& c) { return BoolText(Of<TEdit>(c).ReadOnly()); },
     [](TComponent& c, std::string_view v) { Of<TEdit>(c).SetReadOnly(ParseBool(v)); }},
    {"Color", PropertyKind::Integer, Is<TEdit>,
     [](const TComponent& c) { return std::to_string(Of<TEdit>(c).Color()); },
     [](TComponent& c, std::string_view v) { Of<TEdit>(c).SetColor(ParseInt32(v)); }},
    {"Exchange", PropertyKind::Float, Is<TEditD>,
     [](const TComponent& c) { return FormatStored(Of<TEditD>(c).Exchange()); },
     [](TComponent& c, std::string_view v) { Of<TEditD>(c).SetExchange(ParseNumber(v)); }},
    {"MyResolved", PropertyKind::EnumBool, Is<TEditD>,
     [](const TComponent& c) { return BoolText(Of<TEditD>(c).MyResolved()); },
     [](TComponent& c, std::string_view v) { Of<TEditD>(c).SetMyResolved(ParseBool(v)); }},
    {"Caption", PropertyKind::Text, Is<TLabel>,
     [](const TComponent& c) { return Of<TLabel>(c).Caption(); },
     [](TComponent& c, std::string_view v) { Of<TLabel>(c).SetCaption(std::string(v)); }},
    {"Caption", PropertyKind::Text, Is<TButtonControl>,
     [](const TComponent& c) { return Of<TButtonControl>(c).Caption(); },
     [](TComponent& c, std::string_view v) { Of<TButtonControl>(c).SetCaption(std::string(v)); }},
    {"Caption", PropertyKind::Text, Is<TRadioGroup>,
     [](const TComponent& c) { return Of<TRadioGroup>(c).Caption(); },
     [](TComponent& c, std::string_view v) { Of<TRadioGroup>(c).SetCaption(std::string(v)); }},
    {"Checked", PropertyKind::EnumBool, Is<TButtonControl>,
     [](const TComponent& c) { return BoolText(Of<TButtonControl>(c).Checked()); },
     [](TComponent& c, std::string_view v) { Of<TButtonControl>(c).SetChecked(ParseBool(v)); }},
    // From program code: a unit selector's change operation, which sets its field's factor,
    // does not run.
    {"ItemIndex", PropertyKind::Integer, Is<TComboBox>,
     [](const TComponent& c) { return std::to_string(Of<TComboBox>(c).ItemIndex()); },
     [](TComponent& c, std::string_view v) { Of<TComboBox>(c).SetItemIndex(ParseInt32(v)); }},
    {"ItemIndex", PropertyKind::Integer, Is<TRadioGroup>,
     [](const TComponent& c) { return std::to_string(Of<TRadioGroup>(c).ItemIndex()); },
     [](TComponent& c, std::string_view v) { Of<TRadioGroup>(c).SetItemIndex(ParseInt32(v)); }},
};

}  // namespace

std::string_view FormProperty::Name() const {
  return def_->name;
}

PropertyKind FormProperty::Kind() const {
  return def_->kind;
}

std::string FormProperty::Get() const {
  return def_->get(*component_);
}

void FormProperty::Set(std::string_view value) const {
  def_->set(*component_, value);
}

std::optional<FormProperty> FindProperty(TComponent& component, std::string_view name) {
  for (const PropertyDef& def : kProperties) {
    if (SameText(def.name, name) && def.has(component)) return FormProperty(def, component);
  }
  return std::nullopt;
}

}  // namespace kolvane
