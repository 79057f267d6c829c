#pragma once
// What the tests read of an image group box: where each of its nine parts lies.
#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DSize.h"
#include "widgets/CImageGroupBoxGraphics.h"

namespace Orvel::DataModel::GUIWidgets {

struct CImageGroupBoxGraphicsTestAccess {
  // Where a part lies in the box and its size; (0, 0) outside 0..8.
  static Core::C2DPoint GetPartPosition(const CImageGroupBoxGraphics& box, int index) {
    return CImageGroupBoxGraphics::IsPart(index) ? box.mPositions[index] : Core::C2DPoint();
  }
  static Core::C2DSize GetPartSize(const CImageGroupBoxGraphics& box, int index) {
    return CImageGroupBoxGraphics::IsPart(index) ? box.mSizes[index] : Core::C2DSize();
  }
};

}  // namespace Orvel::DataModel::GUIWidgets
