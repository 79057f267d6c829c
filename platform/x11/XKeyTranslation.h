#pragma once
// Keys and modifiers of X key events in the framework's terms. Pure functions over keysyms and
// state bits, so that they can be checked without a server.
#include <X11/X.h>

#include <cstdint>

#include "platform/windowing/events/InputMessage.h"

namespace Orvel::GUI::X11 {

// The character unit a key stands for before modifiers apply (the key-code table of KeyCodes.h
// reads it), or -1 for keys that give none (NoSymbol, dead keys, unknown function keys).
// functionKey is set for the forward delete key, which shares its unit with backspace.
int KeysymToUnit(KeySym keysym, bool* functionKey);

// The code point a keysym types (modifiers already applied), or -1.
std::int32_t KeysymToCodePoint(KeySym keysym);

// One code point of the basic multilingual plane from UTF-8 text, else -1 (empty, several code
// points such as a base letter with a combining mark, beyond the plane, or malformed).
std::int32_t CharacterFromUtf8(const char* text, int length);

// ModifierFlag bits of an X modifier state: Mod1 (Alt) is Option.
std::uint32_t ModifiersFromState(unsigned int state);

// True for keys that change modifiers (Shift, Alt, Control, Caps Lock, ...): they arrive as
// modifier changes, never as key presses. The flag is the ModifierFlag bit the key drives, 0 for
// modifiers without an index.
bool IsModifierKeysym(KeySym keysym, std::uint32_t* flag);

// Fills the key fields of a message for a KeyPress or KeyRelease: the unshifted keysym decides the
// code, the typed text (modifiers applied, UTF-8) the character. State is the X state before the
// event, as X reports it.
void ReadKeyMessage(bool press, KeySym unshifted, unsigned int state, const char* text, int textLength,
                    CInputMessage& message);

}  // namespace Orvel::GUI::X11
