#pragma once
// The pixel coordinates a curve drawer gives its positions across the value axis, and the span of them a new
// curve changes, a row of positions at a time: a spectrum frame passes through them on every analysis frame.
#include <cstddef>
#include <limits>

namespace Orvel::DataModel::GUIWidgets {

// The pixel coordinate of a position across an axis of across pixels, held in a double: float (anti-aliased) or
// integer as the drawer computes it, pixels held to the limit first; flip turns a horizontal graph's value
// upward; NaN where nothing is drawn.
double CurveCoordinate(double position, int across, bool flip, bool antiAlias);
// CurveCoordinate of count positions, bit for bit, with none where that is NaN.
void CurveCoordinates(const double* positions, double* coordinates, std::size_t count, int across, bool flip,
                      bool antiAlias, double none);

// A bar's end (a coordinate; NaN stays NaN) held to a few pixels beyond either side of across: a bar then shows
// the same pixels however far beyond the graph it reaches, and the surface draws it as the short line it shows.
double BarEnd(double coordinate, int across);
// BarEnd of each of CurveCoordinates' coordinates, in one pass, bit for bit.
void BarCoordinates(const double* positions, double* coordinates, std::size_t count, int across, bool flip,
                    bool antiAlias, double none);

// The lowest and highest coordinate a change touches; low > high for none.
struct CoordinateSpan {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

// Bars from one base to each coordinate of now and drawn (count of each; none NaN, a bar not drawn at the base):
// where a bar differs, both tips.
CoordinateSpan ChangedBarsSpan(const double* now, const double* drawn, std::size_t count);
// Lines through the coordinates of now and drawn (count points each; NaN breaks a line): where a segment differs,
// appears or vanishes, the ends it has in either.
CoordinateSpan ChangedSegmentsSpan(const double* now, const double* drawn, std::size_t count);

}  // namespace Orvel::DataModel::GUIWidgets
