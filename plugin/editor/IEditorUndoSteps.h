#pragma once
// Where the editor's parts ask for an undo step after a command changed the engine's state.

namespace Orvel::Audio::Plugin {

// The editor, which stores the step later on the GUI thread and only while the views exist.
class IEditorUndoSteps {
 public:
  virtual void RequestUndoStep() = 0;

 protected:
  ~IEditorUndoSteps() = default;
};

}  // namespace Orvel::Audio::Plugin
