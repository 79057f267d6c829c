#include "platform/x11/XKeyTranslation.h"

#include <X11/keysym.h>

#include "platform/windowing/events/KeyCodes.h"

namespace Orvel::GUI::X11 {

namespace {

struct CKeysymUnit {
  KeySym keysym;
  int unit;
};

// Keys without a printable character, and keypad keys, as the units the key-code table knows.
constexpr CKeysymUnit kNamedKeys[] = {
    {XK_Return, 0x0D},
    {XK_KP_Enter, 0x0D},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_KP_Tab, 0x09},
    {XK_KP_Space, 0x20},
    {XK_Escape, 0x1B},
    {XK_BackSpace, KeyUnit::kBackspace},
    {XK_Up, KeyUnit::kUp},
    {XK_KP_Up, KeyUnit::kUp},
    {XK_Down, KeyUnit::kDown},
    {XK_KP_Down, KeyUnit::kDown},
    {XK_Left, KeyUnit::kLeft},
    {XK_KP_Left, KeyUnit::kLeft},
    {XK_Right, KeyUnit::kRight},
    {XK_KP_Right, KeyUnit::kRight},
    {XK_Insert, KeyUnit::kInsert},
    {XK_KP_Insert, KeyUnit::kInsert},
    {XK_Home, KeyUnit::kHome},
    {XK_KP_Home, KeyUnit::kHome},
    {XK_Begin, KeyUnit::kBegin},
    {XK_KP_Begin, KeyUnit::kBegin},
    {XK_End, KeyUnit::kEnd},
    {XK_KP_End, KeyUnit::kEnd},
    {XK_Prior, KeyUnit::kPageUp},
    {XK_KP_Prior, KeyUnit::kPageUp},
    {XK_Next, KeyUnit::kPageDown},
    {XK_KP_Next, KeyUnit::kPageDown},
    {XK_Print, KeyUnit::kPrintScreen},
    {XK_Scroll_Lock, KeyUnit::kScrollLock},
    {XK_Pause, KeyUnit::kPause},
    {XK_Sys_Req, KeyUnit::kSysReq},
    {XK_Break, KeyUnit::kBreak},
    {XK_Cancel, KeyUnit::kStop},
    {XK_Menu, KeyUnit::kMenu},
    {XK_Clear, KeyUnit::kClear},
    {XK_Select, KeyUnit::kSelect},
    {XK_Execute, KeyUnit::kExecute},
    {XK_Undo, KeyUnit::kUndo},
    {XK_Redo, KeyUnit::kRedo},
    {XK_Find, KeyUnit::kFind},
    {XK_Help, KeyUnit::kHelp},
    {XK_Mode_switch, KeyUnit::kModeSwitch},
    {XK_KP_F1, KeyUnit::kF1},
    {XK_KP_F2, KeyUnit::kF1 + 1},
    {XK_KP_F3, KeyUnit::kF1 + 2},
    {XK_KP_F4, KeyUnit::kF1 + 3},
    {XK_KP_Equal, '='},
    {XK_KP_Multiply, '*'},
    {XK_KP_Add, '+'},
    {XK_KP_Separator, ','},
    {XK_KP_Subtract, '-'},
    {XK_KP_Decimal, '.'},
    {XK_KP_Divide, '/'},
};

bool IsLatin1Printable(KeySym keysym) {
  return (keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF);
}

// Keysyms that name a code point directly: 0x01000000 plus the code point.
constexpr KeySym kUnicodeKeysymBase = 0x01000000;

}  // namespace

int KeysymToUnit(KeySym keysym, bool* functionKey) {
  *functionKey = false;
  if (keysym == XK_Delete || keysym == XK_KP_Delete) {
    *functionKey = true;
    return KeyUnit::kDeleteFunction;
  }
  for (const auto& named : kNamedKeys) {
    if (named.keysym == keysym) return named.unit;
  }
  if (keysym >= XK_F1 && keysym <= XK_F35) return KeyUnit::kF1 + static_cast<int>(keysym - XK_F1);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return '0' + static_cast<int>(keysym - XK_KP_0);
  if (IsLatin1Printable(keysym)) return static_cast<int>(keysym);
  if (keysym > kUnicodeKeysymBase && keysym <= kUnicodeKeysymBase + 0x10FFFF) {
    const KeySym codePoint = keysym - kUnicodeKeysymBase;
    // Beyond the basic plane a key is two units: no single character.
    return codePoint <= 0xFFFF ? static_cast<int>(codePoint) : -1;
  }
  // Other character keysyms of the legacy sets (Cyrillic, Greek, ...): a character key; the code
  // only needs to know that much, GetCharacter reads the text. Dead keys, the keyboard-group keys
  // (0xFE00 block) and unknown function keys (0xFF00 block, vendor keys) give none.
  if (keysym >= 0x100 && keysym < 0xFE00) return 0xFFFD;
  return -1;
}

std::int32_t KeysymToCodePoint(KeySym keysym) {
  switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
      return 0x0D;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
      return 0x09;
    case XK_BackSpace:
      return 0x08;
    case XK_Escape:
      return 0x1B;
    case XK_Delete:
    case XK_KP_Delete:
      return 0x7F;
    case XK_KP_Space:
      return 0x20;
    // The keypad's operators: a release read without the input method must carry the character its
    // press did, or a control that took the press never sees the key go up.
    case XK_KP_Add:
      return '+';
    case XK_KP_Subtract:
      return '-';
    case XK_KP_Multiply:
      return '*';
    case XK_KP_Divide:
      return '/';
    case XK_KP_Decimal:
      return '.';
    case XK_KP_Separator:
      return ',';
    case XK_KP_Equal:
      return '=';
    default:
      break;
  }
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return '0' + static_cast<std::int32_t>(keysym - XK_KP_0);
  if (IsLatin1Printable(keysym)) return static_cast<std::int32_t>(keysym);
  if (keysym > kUnicodeKeysymBase && keysym <= kUnicodeKeysymBase + 0xFFFF) {
    return static_cast<std::int32_t>(keysym - kUnicodeKeysymBase);
  }
  return -1;
}

std::int32_t CharacterFromUtf8(const char* text, int length) {
  if (!text || length <= 0) return -1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = bytes[0];
  int needed;
  std::int32_t codePoint;
  if (lead < 0x80) {
    needed = 0;
    codePoint = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    codePoint = lead & 0x0F;
  } else {
    // Four-byte sequences lie beyond the basic plane; other leads are malformed.
    return -1;
  }
  if (length != needed + 1) return -1;
  for (int i = 1; i <= needed; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return -1;
    codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
  }
  // Overlong three-byte forms and UTF-16 surrogates are not characters.
  if (needed == 2 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return -1;
  return codePoint;
}

std::uint32_t ModifiersFromState(unsigned int state) {
  std::uint32_t flags = 0;
  if (state & Mod1Mask) flags |= ModifierFlag::kOption;
  if (state & ShiftMask) flags |= ModifierFlag::kShift;
  if (state & ControlMask) flags |= ModifierFlag::kControl;
  return flags;
}

bool IsModifierKeysym(KeySym keysym, std::uint32_t* flag) {
  *flag = 0;
  switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
      *flag = ModifierFlag::kShift;
      return true;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
      *flag = ModifierFlag::kOption;
      return true;
    case XK_Control_L:
    case XK_Control_R:
      *flag = ModifierFlag::kControl;
      return true;
    case XK_Caps_Lock:
    case XK_Shift_Lock:
    case XK_Num_Lock:
    case XK_Super_L:
    case XK_Super_R:
    case XK_Hyper_L:
    case XK_Hyper_R:
    case XK_ISO_Level3_Shift:
    case XK_ISO_Level5_Shift:
      return true;
    default:
      return false;
  }
}

void ReadKeyMessage(bool press, KeySym unshifted, unsigned int state, const char* text, int textLength,
                    CInputMessage& message) {
  message.modifiers = ModifiersFromState(state);
  std::uint32_t flag = 0;
  if (IsModifierKeysym(unshifted, &flag)) {
    // X reports the state before the event; the change is this key's own bit.
    message.kind = EInputKind::kModifiersChanged;
    message.modifiers = press ? (message.modifiers | flag) : (message.modifiers & ~flag);
    message.key = KeyCodes::kNone;
    message.character = -1;
    return;
  }
  message.kind = press ? EInputKind::kKeyDown : EInputKind::kKeyUp;
  bool functionKey = false;
  const int unit = KeysymToUnit(unshifted, &functionKey);
  message.key = TranslateKeyUnit(unit, functionKey);
  message.character = CharacterFromUtf8(text, textLength);
  message.functionKey = unit >= 0xF700 && unit <= 0xF8FF ? unit : -1;
}

}  // namespace Orvel::GUI::X11
