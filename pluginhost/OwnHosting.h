#pragma once
// Whether an instance of ours is being made, or runs, inside hosting done by one of our builds in this process,
// directly or through other hosts in between. The builds share no code, so the mark lives in the process itself:
// while a thread runs a hosted plug-in's code for one of our hosts (loading it, giving it a state or a program,
// opening, idling or closing its editor, closing it), an abstract Unix socket named after the process and the
// thread is bound, and any build asks for that name. The kernel drops the name when the scope ends or the process
// dies: nothing to clean up, nothing left behind, and no process-wide variable (the environment) written while
// other threads may read it. Another host in between runs its plug-ins from inside our calls, on our thread, so
// the mark reaches through it.

namespace Orvel::Audio::VSTHost {

class COwnHostingScope {
 public:
  COwnHostingScope();
  ~COwnHostingScope();
  COwnHostingScope(const COwnHostingScope&) = delete;
  COwnHostingScope& operator=(const COwnHostingScope&) = delete;
};

// True while the calling thread is inside a COwnHostingScope of any build of ours.
bool IsInsideOwnHosting();

}  // namespace Orvel::Audio::VSTHost
