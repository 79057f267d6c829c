#pragma once
// A plain command that stores an argument for an argument command, so the call can wait in a
// list of ICommand. With ownership 1 a pointer (or reference) argument is deleted with the wrapper.
#include <memory>
#include <type_traits>

#include "core/commands/ICommand.h"

namespace Orvel::Core {

template <class Cmd>
class TArgCommandWrapper : public virtual ICommand {
  using Arg = typename Cmd::ArgType;
  using Stored = std::conditional_t<std::is_reference_v<Arg>, std::remove_reference_t<Arg>*, Arg>;

 public:
  TArgCommandWrapper(const Cmd& command, Arg argument, int ownership = 0)
      : mCommand(command), mArgument(Store(argument)), mOwnership(ownership) {}
  TArgCommandWrapper(const TArgCommandWrapper&) = delete;
  TArgCommandWrapper& operator=(const TArgCommandWrapper&) = delete;

  ~TArgCommandWrapper() override {
    if constexpr (std::is_pointer_v<Stored>) {
      using Pointee = std::remove_cv_t<std::remove_pointer_t<Stored>>;
      // A polymorphic argument is only deleted through a virtual destructor.
      if constexpr (std::is_object_v<Pointee> &&
                    (!std::is_polymorphic_v<Pointee> || std::has_virtual_destructor_v<Pointee>)) {
        if (mOwnership == 1 && mArgument != nullptr) delete mArgument;
      }
    }
  }

  void Execute() override {
    if constexpr (std::is_reference_v<Arg>) {
      mCommand.Execute(*mArgument);
    } else {
      mCommand.Execute(mArgument);
    }
  }

  int GetOwnership() const { return mOwnership; }

 private:
  static Stored Store(Arg argument) {
    if constexpr (std::is_reference_v<Arg>) {
      return std::addressof(argument);
    } else {
      return argument;
    }
  }

  Cmd mCommand;
  Stored mArgument;
  int mOwnership;
};

}  // namespace Orvel::Core
