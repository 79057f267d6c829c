#pragma once
// Where the track and the thumb of a linear slider or meter sit inside the widget, and how big the widget must
// be so that the thumb fits at both ends. Sizes, margins and centres come from skins: every sum is formed in
// 64 bits and brought back into the int range, so extreme values give bounded results.
#include "core/geometry/C2DPoint.h"
#include "core/geometry/C2DSize.h"

namespace Orvel::DataModel::GUIWidgets {

struct CLinearMeterLayout {
  Core::C2DSize track;
  Core::C2DSize thumb;
  // The point of the track that the thumb's centre follows, and the thumb's own centre; -1 is the middle.
  Core::C2DPoint trackCenter{-1, -1};
  Core::C2DPoint thumbCenter{-1, -1};
  // Unscaled pixels at the minimum end (left, bottom) and at the maximum end (right, top).
  int marginBefore = 0;
  int marginAfter = 0;
  bool horizontal = false;
};

// A centre of -1 is (size - 1) / 2, truncated; any other value stays.
int ResolveLinearMeterCenter(int center, int size);

// The track's top-left corner inside the widget.
Core::C2DPoint LinearMeterTrackOrigin(const CLinearMeterLayout& layout);
// The thumb's top-left corner at the position (limited to [0, 1]; NaN is 0).
Core::C2DPoint LinearMeterThumbPosition(const CLinearMeterLayout& layout, float position);
// The widget's size: the track grown by the thumb's overhang at both ends and across.
Core::C2DSize LinearMeterFullSize(const CLinearMeterLayout& layout);
// The track's length along its axis that makes the widget that long (at least 0).
int LinearMeterTrackLength(const CLinearMeterLayout& layout, const Core::C2DSize& full);
// The track's length between its margins; the pixels one drag over the whole range takes.
int LinearMeterActiveLength(const CLinearMeterLayout& layout);
// The position a click at the point (widget coordinates) jumps to, before limiting; 0 on a track whose active
// length is below 1 pixel.
double LinearMeterClickPosition(const CLinearMeterLayout& layout, const Core::C2DPoint& point);

}  // namespace Orvel::DataModel::GUIWidgets
