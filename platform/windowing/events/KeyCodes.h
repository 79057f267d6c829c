#pragma once
// Framework key codes, modifier indices and mouse button numbers shared by every event source.
#include <cstdint>

namespace Orvel::GUI {

namespace KeyCodes {
constexpr std::uint8_t kCharacter = 0;  // GetCharacter tells which
constexpr std::uint8_t kReturn = 1;
constexpr std::uint8_t kSpace = 2;
constexpr std::uint8_t kTab = 3;
constexpr std::uint8_t kEscape = 4;
constexpr std::uint8_t kShift = 5;
constexpr std::uint8_t kOption = 6;  // Alt
constexpr std::uint8_t kUp = 7;
constexpr std::uint8_t kDown = 8;
constexpr std::uint8_t kLeft = 9;
constexpr std::uint8_t kRight = 10;
constexpr std::uint8_t kPageUp = 11;
constexpr std::uint8_t kPageDown = 12;
constexpr std::uint8_t kDelete = 13;  // forward delete
constexpr std::uint8_t kBackspace = 14;
constexpr std::uint8_t kNone = 15;
}  // namespace KeyCodes

// Indices for IsModifierDown.
namespace ModifierIndex {
constexpr int kOption = 0;
constexpr int kShift = 1;
constexpr int kControl = 2;
}  // namespace ModifierIndex

// Modifier state as a set of bits, one per index above.
namespace ModifierFlag {
constexpr std::uint32_t kOption = 1u << ModifierIndex::kOption;
constexpr std::uint32_t kShift = 1u << ModifierIndex::kShift;
constexpr std::uint32_t kControl = 1u << ModifierIndex::kControl;
constexpr std::uint32_t kAll = kOption | kShift | kControl;
}  // namespace ModifierFlag

// Numbers for IsButtonDown.
namespace MouseButton {
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kThird = 2;
}  // namespace MouseButton

// Character units for keys without a printable character: the unicode private-use function-key
// block in which every platform's key source expresses them before the key-code table applies.
namespace KeyUnit {
constexpr int kUp = 0xF700;
constexpr int kDown = 0xF701;
constexpr int kLeft = 0xF702;
constexpr int kRight = 0xF703;
constexpr int kF1 = 0xF704;  // F1 to F35 follow in order
constexpr int kF35 = 0xF726;
constexpr int kInsert = 0xF727;
constexpr int kDeleteFunction = 0xF728;
constexpr int kHome = 0xF729;
constexpr int kBegin = 0xF72A;
constexpr int kEnd = 0xF72B;
constexpr int kPageUp = 0xF72C;
constexpr int kPageDown = 0xF72D;
constexpr int kPrintScreen = 0xF72E;
constexpr int kScrollLock = 0xF72F;
constexpr int kPause = 0xF730;
constexpr int kSysReq = 0xF731;
constexpr int kBreak = 0xF732;
constexpr int kReset = 0xF733;
constexpr int kStop = 0xF734;
constexpr int kMenu = 0xF735;
constexpr int kClear = 0xF739;
constexpr int kPrev = 0xF73F;
constexpr int kNext = 0xF740;
constexpr int kSelect = 0xF741;
constexpr int kExecute = 0xF742;
constexpr int kUndo = 0xF743;
constexpr int kRedo = 0xF744;
constexpr int kFind = 0xF745;
constexpr int kHelp = 0xF746;
constexpr int kModeSwitch = 0xF747;
constexpr int kBackspace = 0x7F;
}  // namespace KeyUnit

// The key code of one unshifted character unit; unit -1 stands for "not exactly one unit". The
// function flag tells forward delete from backspace where both arrive as the same unit.
std::uint8_t TranslateKeyUnit(int unit, bool functionKey);

}  // namespace Orvel::GUI
