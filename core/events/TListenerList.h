#pragma once
// The listener list behind every event provider, with its walk rules:
// - listeners run in subscription order, once per subscription;
// - a listener may remove itself or any other during its call: the walk goes on with the node
//   after the running one (or after a removed cursor node) and never touches a removed node;
// - a listener added during a walk is appended and reached by that walk unless the last node
//   was running when it was added;
// - a nested walk skips the nodes still running further up and leaves the cursor at the end,
//   so the outer walk stops when the nested one returns.
// Not thread-safe; the thread-safe providers lock around it.
#include <unordered_map>
#include <vector>

namespace Orvel::Core {

template <class L>
class TListenerList {
 public:
  TListenerList() = default;
  TListenerList(const TListenerList&) = delete;
  TListenerList& operator=(const TListenerList&) = delete;
  ~TListenerList() {
    while (mHead != nullptr) {
      Node* next = mHead->next;
      delete mHead;
      mHead = next;
    }
  }

  void Add(L* listener) {
    Node* node = new Node{listener, false, mTail, nullptr};
    if (mTail != nullptr) {
      mTail->next = node;
    } else {
      mHead = node;
    }
    mTail = node;
    mIndex[listener].push_back(node);
  }

  // Removes the first node holding the listener; false when there is none.
  bool RemoveFirst(L* listener) {
    auto found = mIndex.find(listener);
    if (found == mIndex.end()) return false;
    Node* node = found->second.front();
    found->second.erase(found->second.begin());
    if (found->second.empty()) mIndex.erase(found);
    Unlink(node);
    return true;
  }

  // Removes every node holding the listener; returns how many.
  int RemoveAll(L* listener) {
    auto found = mIndex.find(listener);
    if (found == mIndex.end()) return 0;
    const std::vector<Node*> nodes = std::move(found->second);
    mIndex.erase(found);
    for (Node* node : nodes) Unlink(node);
    return static_cast<int>(nodes.size());
  }

  bool IsEmpty() const { return mHead == nullptr; }
  int GetCount() const {
    int count = 0;
    for (Node* node = mHead; node != nullptr; node = node->next) ++count;
    return count;
  }

  // Calls call(listener) for every node as the walk rules say.
  template <class F>
  void Walk(F&& call) {
    // Each walk keeps its running node in a frame of its own, so a removal can reach the frames
    // of every walk in progress (nested walks included).
    Frame frame{nullptr, mFrames};
    mFrames = &frame;
    mCursor = mHead;
    while (mCursor != nullptr) {
      Node* node = mCursor;
      frame.running = node;
      mCursor = node->next;
      if (node->running) continue;  // its listener is executing further up the stack
      node->running = true;
      call(node->listener);
      if (frame.running != nullptr) frame.running->running = false;
    }
    frame.running = nullptr;
    mFrames = frame.outer;
  }

 private:
  struct Node {
    L* listener;
    bool running;
    Node* previous;
    Node* next;
  };
  struct Frame {
    Node* running;
    Frame* outer;
  };

  void Unlink(Node* node) {
    if (mCursor == node) mCursor = node->next;
    for (Frame* frame = mFrames; frame != nullptr; frame = frame->outer) {
      if (frame->running == node) frame->running = nullptr;
    }
    if (node->previous != nullptr) {
      node->previous->next = node->next;
    } else {
      mHead = node->next;
    }
    if (node->next != nullptr) {
      node->next->previous = node->previous;
    } else {
      mTail = node->previous;
    }
    delete node;
  }

  Node* mHead = nullptr;
  Node* mTail = nullptr;
  // Each listener's nodes in list order: a removal finds them without a walk, so thousands of widgets leaving one
  // shared provider cost linear time.
  std::unordered_map<L*, std::vector<Node*>> mIndex;
  Node* mCursor = nullptr;
  Frame* mFrames = nullptr;
};

}  // namespace Orvel::Core
