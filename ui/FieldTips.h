#pragma once
// What a numeric field's hover text says: the quantity in a sentence, the state its colour shows
// (input, computed by relation N, computed by a formula, filled in by the program, not used)
// and, for a computed value, what it was computed from.
#include <QString>
#include <span>

#include "core/EditD.h"
#include "core/VariableCatalogue.h"

namespace kolvane::ui {

// One of the seven relations as the legend and the hover texts name it.
struct RelationNote {
  int number;
  const char* formula;     // "Wv = Vs × Denv"
  const char* colourName;  // "红色"
};
std::span<const RelationNote> RelationNotes();

// The hover text of the field; empty for a component that is no catalogue field.
QString FieldTip(const TEditD& field);

}  // namespace kolvane::ui
