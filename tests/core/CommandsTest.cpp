/*
 * Checks that command objects forward Execute to the member function they were bound to, with and
 * without arguments and return values, and that a wrapper storing an argument disposes of it as
 * its ownership number says. The targets are plain recorders: each test executes a command, often
 * through its interface, then reads the recorder's fields. CTracked objects count destructions in
 * an int that outlives them, so a test can still tell whether an object was deleted once it is
 * gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/commands/TArgCommandWrapper.h"
#include "core/commands/TCommand.h"

namespace {

using namespace Orvel::Core;

class IShape {
 public:
  virtual ~IShape() = default;
  virtual void Draw() = 0;
};

class CSquare : public IShape {
 public:
  void Draw() override { ++draws; }
  void Add(int n) { total += n; }
  void Rename(const std::string& name) { this->name = name; }
  bool Accept(int n) { return n > 0; }
  bool Ready() { return ready; }
  int Peek() const { return total; }
  void Show() const { ++shows; }
  int draws = 0;
  int total = 0;
  // Mutable because Show is const, and a const member is what TConstCommand is given below.
  mutable int shows = 0;
  bool ready = false;
  std::string name;
};

TEST(Commands, BindingFormsCallTheirMember) {
  CSquare square;
  TCommand<IShape> draw(&square, &IShape::Draw);  // virtual member of the interface
  ICommand& asCommand = draw;
  asCommand.Execute();
  asCommand.Execute();
  EXPECT_EQ(square.draws, 2);

  TConstCommand<CSquare> show(&square, &CSquare::Show);
  show.Execute();
  EXPECT_EQ(square.shows, 1);

  TArgCommand<CSquare, int> add(&square, &CSquare::Add);
  TIArgCommand<int>& asArg = add;
  asArg.Execute(5);
  EXPECT_EQ(square.total, 5);

  TArgCommand<CSquare, const std::string&> rename(&square, &CSquare::Rename);
  rename.Execute("knob");
  EXPECT_EQ(square.name, "knob");

  TReturnCommand<CSquare, bool> ready(&square, &CSquare::Ready);
  TIReturnCommand<bool>& asReturn = ready;
  EXPECT_FALSE(asReturn.Execute());
  square.ready = true;
  EXPECT_TRUE(asReturn.Execute());

  TArgReturnCommand<CSquare, bool, int> accept(&square, &CSquare::Accept);
  TIArgReturnCommand<bool, int>& asArgReturn = accept;
  EXPECT_TRUE(asArgReturn.Execute(3));
  EXPECT_FALSE(asArgReturn.Execute(-3));
}

TEST(Commands, DeletingACommandLeavesTheTarget) {
  CSquare square;
  ICommand* command = new TCommand<IShape>(&square, &IShape::Draw);
  command->Execute();
  // Deleting through ICommand ends the command alone. The square is on the stack, so a command
  // that deleted its target would free memory that never came from new.
  delete command;
  EXPECT_EQ(square.draws, 1);
}

struct CTracked {
  explicit CTracked(int* deaths) : deaths(deaths) {}
  // Counts through the pointer, so the int must outlive the object.
  virtual ~CTracked() { ++*deaths; }
  int* deaths;
};

class CReceiver {
 public:
  void Take(CTracked* tracked) {
    ++calls;
    last = tracked;
  }
  void TakeRef(const CTracked& tracked) { lastRef = &tracked; }
  void TakeInt(int value) { sum += value; }
  int calls = 0;
  CTracked* last = nullptr;
  const CTracked* lastRef = nullptr;
  int sum = 0;
};

TEST(Commands, WrapperOwnershipTable) {
  struct Case {
    bool withObject;
    int ownership;
    int expectedDeaths;
  };
  // Ownership 1 with an object is the one case that deletes. Ownership 2 shows that being nonzero
  // is not enough, and the case without an object shows that an owned null pointer passes through
  // Execute and destruction.
  const Case cases[] = {{true, 0, 0}, {true, 1, 1}, {false, 1, 0}, {true, 2, 0}};
  for (const Case& c : cases) {
    int deaths = 0;
    CReceiver receiver;
    CTracked* argument = c.withObject ? new CTracked(&deaths) : nullptr;
    {
      using Bound = TArgCommand<CReceiver, CTracked*>;
      TArgCommandWrapper<Bound> wrapper(Bound(&receiver, &CReceiver::Take), argument, c.ownership);
      ICommand& command = wrapper;
      command.Execute();
      // The second call must deliver the same stored argument, so Execute may not use it up.
      command.Execute();
      EXPECT_EQ(receiver.calls, 2);
      EXPECT_EQ(receiver.last, argument);
    }
    EXPECT_EQ(deaths, c.expectedDeaths) << "ownership " << c.ownership << " object " << c.withObject;
    // The wrapper left the argument alone, so the test frees it, after deaths has been compared
    // because this delete raises the count too. In the case without an object it is null and
    // delete does nothing.
    if (c.expectedDeaths == 0) delete argument;
  }
}

TEST(Commands, WrapperKeepsReferenceAndValueArguments) {
  int deaths = 0;
  CReceiver receiver;
  {
    CTracked tracked(&deaths);
    using ByRef = TArgCommand<CReceiver, const CTracked&>;
    TArgCommandWrapper<ByRef> wrapper(ByRef(&receiver, &CReceiver::TakeRef), tracked, 0);
    wrapper.Execute();
    // Comparing addresses proves the wrapper passes on the original object and not a copy.
    EXPECT_EQ(receiver.lastRef, &tracked);

    using ByValue = TArgCommand<CReceiver, int>;
    TArgCommandWrapper<ByValue> valueWrapper(ByValue(&receiver, &CReceiver::TakeInt), 7,
                                             1);  // values are never deleted
    valueWrapper.Execute();
    valueWrapper.Execute();
    // The stored 7 is passed on both calls: 7 + 7 = 14.
    EXPECT_EQ(receiver.sum, 14);
  }
  EXPECT_EQ(deaths, 1);  // only the stack object's own destruction

  int heapDeaths = 0;
  auto* owned = new CTracked(&heapDeaths);
  {
    using ByRef = TArgCommand<CReceiver, const CTracked&>;
    // With ownership 1 the object behind the reference is deleted with the wrapper, so it has to
    // come from new and must not be used after the block. The command is never executed, which
    // shows that deletion does not depend on a call.
    TArgCommandWrapper<ByRef> wrapper(ByRef(&receiver, &CReceiver::TakeRef), *owned, 1);
  }
  EXPECT_EQ(heapDeaths, 1);
}

}  // namespace
