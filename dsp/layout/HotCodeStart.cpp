// The first object of the audio path's kernels (orvel_dsp_hot in dsp/CMakeLists.txt): its code starts a page, so
// the kernels linked after it sit at the same offsets within their pages in every build, whatever comes before.
namespace Orvel::Audio::DSP {
namespace {

[[gnu::used, gnu::aligned(4096)]] void HotCodeStart() {}

}  // namespace
}  // namespace Orvel::Audio::DSP
