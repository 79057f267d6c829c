#pragma once
// System libraries that allocate in their load-time initialisers and never free it. Unloaded with us and loaded
// again by a host that unloads and reloads the plug-in, each would leave that memory behind every time; kept
// loaded for the rest of the process instead, their memory stays made once and reachable.
namespace Orvel::System {

// Marks those of them that this library loaded as never to be unloaded. Cheap; safe to call again.
void KeepLeakyLibrariesLoaded();

}  // namespace Orvel::System
