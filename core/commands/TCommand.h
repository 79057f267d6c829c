/*
 * Each template keeps a target pointer and a member function pointer, and Execute synchronously
 * calls that member on that target, handing any argument in and any result back. Neither pointer
 * is checked, so both must be non-null by the time Execute runs. Copying a command copies the
 * pointers, so the copies act on the same target. The argument forms publish ArgType, which
 * TArgCommandWrapper needs to store an argument beside the command.
 */
#pragma once
// Commands bound to a member function of a target object. A command never owns its target;
// the target must outlive it. Virtual members dispatch on the target's dynamic type.
#include "core/commands/ICommand.h"

namespace Orvel::Core {

template <class T>
class TCommand : public virtual ICommand {
 public:
  using Member = void (T::*)();
  TCommand(T* target, Member member) : mMember(member), mTarget(target) {}
  void Execute() override { (mTarget->*mMember)(); }

 private:
  Member mMember;
  T* mTarget;
};

template <class T>
class TConstCommand : public virtual ICommand {
 public:
  using Member = void (T::*)() const;
  TConstCommand(const T* target, Member member) : mMember(member), mTarget(target) {}
  void Execute() override { (mTarget->*mMember)(); }

 private:
  Member mMember;
  const T* mTarget;
};

template <class T, class A>
class TArgCommand : public virtual TIArgCommand<A> {
 public:
  using ArgType = A;
  using Member = void (T::*)(A);
  TArgCommand(T* target, Member member) : mMember(member), mTarget(target) {}
  // The named parameter is an lvalue, so without the cast an A of Foo&& would not bind to the
  // member. With Foo& the cast changes nothing; with plain Foo the member receives a copy.
  void Execute(A argument) override { (mTarget->*mMember)(static_cast<A>(argument)); }

 private:
  Member mMember;
  T* mTarget;
};

template <class T, class A>
class TConstArgCommand : public virtual TIArgCommand<A> {
 public:
  using ArgType = A;
  using Member = void (T::*)(A) const;
  TConstArgCommand(const T* target, Member member) : mMember(member), mTarget(target) {}
  void Execute(A argument) override { (mTarget->*mMember)(static_cast<A>(argument)); }

 private:
  Member mMember;
  const T* mTarget;
};

template <class T, class R>
class TReturnCommand : public virtual TIReturnCommand<R> {
 public:
  using Member = R (T::*)();
  TReturnCommand(T* target, Member member) : mMember(member), mTarget(target) {}
  // R may be void, as C++ allows returning a void expression.
  R Execute() override { return (mTarget->*mMember)(); }

 private:
  Member mMember;
  T* mTarget;
};

template <class T, class R, class A>
class TArgReturnCommand : public virtual TIArgReturnCommand<R, A> {
 public:
  using ArgType = A;
  using Member = R (T::*)(A);
  TArgReturnCommand(T* target, Member member) : mMember(member), mTarget(target) {}
  R Execute(A argument) override { return (mTarget->*mMember)(static_cast<A>(argument)); }

 private:
  Member mMember;
  T* mTarget;
};

}  // namespace Orvel::Core
