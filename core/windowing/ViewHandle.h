#pragma once
// A native view of the toolkit as any code holds it, the toolkit's own and code that knows nothing of it (an
// editor's top view): its own type, which no window, window id, number or untyped pointer becomes. Only the toolkit
// knows what stands behind one, and checks a handle before use, so one that is gone answers as absent.
namespace Orvel::Core {

// What every native view of the toolkit is at bottom; it holds nothing.
struct CNativeView {
 protected:
  CNativeView() = default;
  ~CNativeView() = default;
};

using ViewHandle = CNativeView*;

}  // namespace Orvel::Core
