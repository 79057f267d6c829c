#pragma once
// A memory data object that reports itself as a partial stream (as undo differences do).
#include "core/serialization/CMemDataObject.h"

namespace OrvelTest {

class CPartialMemDataObject : public Orvel::Serialization::CMemDataObject {
 public:
  bool IsPartial() const override { return true; }
};

}  // namespace OrvelTest
