#pragma once
// Skins are untrusted and may tie any number of links together: long chains, circles, many connections between the
// same two parameters whose mappings contradict each other. A link that is already transferring does not start
// again, but that alone bounds neither the depth of a long chain (one stack frame set per link) nor the work of a
// web whose paths multiply. So every transfer a link, connection or multiple link starts runs inside one of these
// scopes, which counts per thread: how deeply transfers nest, and how many one outside change has caused.
// Past either bound the transfer ends silently; no sound skin comes near them.

namespace Orvel::DataModel {

class CLinkTransferScope {
 public:
  static constexpr int kMaxNesting = 256;
  static constexpr long kMaxPerChange = 1L << 14;

  CLinkTransferScope() {
    if (tNesting == 0) tCount = 0;  // the outermost transfer of a change starts the count
    ++tNesting;
    mAllowed = tNesting <= kMaxNesting && ++tCount <= kMaxPerChange;
  }
  ~CLinkTransferScope() { --tNesting; }
  CLinkTransferScope(const CLinkTransferScope&) = delete;
  CLinkTransferScope& operator=(const CLinkTransferScope&) = delete;

  bool IsAllowed() const { return mAllowed; }

 private:
  static inline thread_local int tNesting = 0;
  static inline thread_local long tCount = 0;
  bool mAllowed;
};

}  // namespace Orvel::DataModel
