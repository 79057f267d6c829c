#pragma once
// The colours of every menu, dialog and standard control of the toolkit, in one place: dark faces that sit beside
// the factory editors, light text, and the editors' teal for focus and selection. Text on each face keeps a
// contrast of at least 4.5:1 (disabled text excepted).
#include "graphics/bitmaps/CRGBColor.h"

namespace Orvel::GUI::Palette {

using Graphics::CRGBColor;

// Faces: a dialog's or menu's ground, and the wells (lists, text fields) set into it.
inline constexpr CRGBColor kWindow{0x1E, 0x22, 0x27};
inline constexpr CRGBColor kWell{0x12, 0x15, 0x18};
inline constexpr CRGBColor kDisabledWell{0x1A, 0x1D, 0x21};
// Push faces, top and bottom of their gradient.
inline constexpr CRGBColor kRaisedTop{0x34, 0x3B, 0x44};
inline constexpr CRGBColor kRaisedBottom{0x27, 0x2C, 0x32};
inline constexpr CRGBColor kPressedTop{0x17, 0x1A, 0x1E};
inline constexpr CRGBColor kPressedBottom{0x1E, 0x22, 0x27};
inline constexpr CRGBColor kDefaultTop{0x22, 0x5A, 0x60};
inline constexpr CRGBColor kDefaultBottom{0x1A, 0x45, 0x4A};
inline constexpr CRGBColor kDisabledFace{0x22, 0x26, 0x2B};
// Lines.
inline constexpr CRGBColor kBorder{0x4A, 0x54, 0x5F};
inline constexpr CRGBColor kDisabledBorder{0x32, 0x38, 0x3F};
inline constexpr CRGBColor kSeparator{0x33, 0x3A, 0x42};
// Text.
inline constexpr CRGBColor kText{0xE2, 0xE7, 0xEC};
inline constexpr CRGBColor kDisabledText{0x6A, 0x74, 0x7E};
// The editors' accent: the focus ring and the default button's frame.
inline constexpr CRGBColor kAccent{0x3F, 0xC6, 0xCF};
// The selected row, item or text, and a selection whose control has no focus.
inline constexpr CRGBColor kSelection{0x1F, 0x6A, 0x71};
inline constexpr CRGBColor kSelectedText{0xFF, 0xFF, 0xFF};
inline constexpr CRGBColor kInactiveSelection{0x2E, 0x37, 0x40};
// Tooltips.
inline constexpr CRGBColor kTooltip{0x2C, 0x32, 0x39};
inline constexpr CRGBColor kTooltipBorder{0x5D, 0x66, 0x70};
// Scroll bars: the track, the thumb, and the thumb under the pointer or dragged.
inline constexpr CRGBColor kScrollTrack{0x1A, 0x1E, 0x22};
inline constexpr CRGBColor kScrollThumb{0x4A, 0x54, 0x5F};
inline constexpr CRGBColor kScrollThumbActive{0x6A, 0x74, 0x7E};
// The mark of a folder in a file list.
inline constexpr CRGBColor kFolderMark{0xD7, 0xAA, 0x3C};

}  // namespace Orvel::GUI::Palette
