/*
 * Turns a kind into its message word and interface text by using the enum value as an index into
 * one constant table.
 */
#include "SkinEngine/model/InterfaceIds.h"

namespace Orvel::AppEngine {

namespace {

// In the order of ESkinObjectKind.
constexpr SkinObjectKindInfo kKinds[] = {
    {"parameter info", InterfaceId::kParamInfo},
    {"parameter", InterfaceId::kParam},
    {"curve", InterfaceId::kCurve},
    {"surface", InterfaceId::kSurface},
    {"string", InterfaceId::kString},
    {"collection", InterfaceId::kCollection},
    {"custom property", InterfaceId::kCustomProperty},
    {"read only parameter", InterfaceId::kConstParam},
    {"read only curve", InterfaceId::kConstCurve},
    {"read only surface", InterfaceId::kConstSurface},
    {"read only string", InterfaceId::kConstString},
    {"read only custom property", InterfaceId::kConstCustomProperty},
    {"read only collection", InterfaceId::kConstCollection},
    {"action", InterfaceId::kAction},
};
// Checks only the number of rows, 14 on both sides; two swapped rows would still compile and give
// a kind another's text.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == static_cast<int>(ESkinObjectKind::kCount));

}  // namespace

const SkinObjectKindInfo& GetSkinObjectKindInfo(ESkinObjectKind kind) {
  // The kind must be below kCount, because the index is used as it comes.
  return kKinds[static_cast<int>(kind)];
}

}  // namespace Orvel::AppEngine
