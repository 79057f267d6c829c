// The transform object: current length plus the work tables of RealFFT, owned by one user (not shared
// between threads). Changing the length marks the tables stale, so the next RealFFT call rebuilds them.
#pragma once

#include "dsp/fft/RealFFT.h"

#include <cstddef>
#include <vector>

namespace Orvel::Audio::DSP::Algorithm {

template <typename T>
class TFFT
{
public:
	// Largest length accepted; keeps a bad length from turning into a huge allocation.
	static constexpr int kMaxCount = 1 << 22;

	TFFT() = default;
	virtual ~TFFT() = default;

	virtual int GetCount() const { return m_count; }

	// Lengths below 2 become 2, others are rounded down to a power of two (never past kMaxCount), so a
	// transform never touches more of the caller's buffer than it asked for.
	virtual void SetCount(int count)
	{
		const int n = ValidLength(count);
		if (n == m_count)
			return;
		m_count = n;
		m_w.resize(static_cast<std::size_t>(RealFFTWorkSize(n)));
		m_ip.resize(static_cast<std::size_t>(RealFFTIpSize(n)));
		m_ip[0] = 0;
	}

	int* GetIpTable() { return m_ip.empty() ? nullptr : m_ip.data(); }
	T* GetWorkTable() { return m_w.empty() ? nullptr : m_w.data(); }

	static int ValidLength(int count)
	{
		if (count <= 2)
			return 2;
		if (count >= kMaxCount)
			return kMaxCount;
		int n = 2;
		while (n * 2 <= count)
			n *= 2;
		return n;
	}

private:
	int m_count = 0;
	std::vector<T> m_w;
	std::vector<int> m_ip;
};

} // namespace Orvel::Audio::DSP::Algorithm
