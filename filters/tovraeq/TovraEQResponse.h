#pragma once
#include <vector>

#include "math/functions/IFunction.h"
#include "math/lut/LUTFunctions.h"

namespace PluginsFilters {

// The response display's table from n magnitudes: n + 3 points in dB, point i + 1 for magnitude i
// (floored at -60 dB, and -60 for magnitudes that are not above 0), the last two repeating point n as
// guards for the spline, and point 0 at 0 dB.
void ComputeTovraEQResponsePoints(const float* magnitudes, int binCount, double* points);

// What the audio gets from the kernel, in dB over Hz: the magnitude of the taps' own transform, floored at
// -60 dB. The filter hands it each new kernel's taps, a copy and nothing more; the transform waits for a
// reader: a copy (which is what the editor takes of it) is a spline table over 0 to fs/2, sixteen points per
// kernel bin, from a zero-padded transform of the taps, made on the reader's thread. The object itself sums
// the taps at each frequency it is asked for. SetTaps and the reads of one object are not to overlap: the
// engine runs both under its output objects lock.
class CTovraEQResponse : public virtual Orvel::Math::IFunction {
 public:
  using CTable = Orvel::Math::CDoubleSplineLUTFunction;

  static constexpr double kFloor = -60.0;

  // Sizes the taps for a kernel length (0: no response, every frequency reads 0 dB). Allocates; the transform's
  // tables are the process's, built for each length by its first reader.
  void Prepare(double sampleRate, int kernelLength);
  // Copies the kernel length's taps. Allocates nothing.
  void SetTaps(const float* taps);
  int GetKernelLength() const { return static_cast<int>(mTaps.size()); }

  double GetValue(double frequency) const override;
  // The table a copy holds: it evaluates through the spline, within a few thousandths of a dB of GetValue.
  CTable* Clone() const override;
  // Fills `table` as Clone does. Allocates.
  void FillTable(CTable& table) const;

  // A copy's class and stored form: read back, it is the table.
  const char* GetClassId() const override { return CTable::ClassId; }
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override;
  // The taps come only from the filter.
  bool DeSerialize(const Orvel::Serialization::IReadDataStream&) override { return false; }

 private:
  double mSampleRate = 0.0;
  std::vector<float> mTaps;
};

}  // namespace PluginsFilters
