#include "core/Relations.h"

#include <algorithm>
#include <array>

namespace kolvane {

const Relation* RelationOf(const TEditD& field, Var v) {
  for (const Relation& r : kRelations) {
    if (field.Color() == RelationColor(r.number) &&
        std::ranges::find(r.members, v) != r.members.end())
      return &r;
  }
  return nullptr;
}

const Relation* RelationOf(const KolvaneForm& form, const TEditD& field) {
  for (const Relation& r : kRelations) {
    if (field.Color() != RelationColor(r.number)) continue;
    for (Var member : r.members)
      if (&form.Field(member) == &field) return &r;
  }
  return nullptr;
}

TEditD* SolveRelation(KolvaneForm& form, const Relation& relation, RelationResidual residual) {
  std::array<TEditD*, kRelationMaxMembers> fields{};
  for (size_t i = 0; i < relation.members.size(); ++i)
    fields[i] = &form.Field(relation.members[i]);
  return SolveRelation(std::span<TEditD* const>(fields.data(), relation.members.size()),
                       RelationColor(relation.number), residual, relation.label);
}

}  // namespace kolvane
