#pragma once
// A loop of independent multiply-adds with no memory traffic: the most the CPU's vector units give,
// measured with the same instruction set the convolution uses.

// Runs `iterations` rounds and returns the multiply-adds done.
double RunPeakMultiplyAdds(long iterations, float* sink);
