// The window system's handles and events, and the toolkit's views and menus, are one type per kind: none is made
// from a number, an untyped pointer or a handle of another kind without saying so, and the interfaces that hand
// them out say which kind they hand out.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/windowing/ViewHandle.h"
#include "gui/menu/IMenu.h"
#include "gui/native/IWindow.h"
#include "gui/widgets/IWidget.h"
#include "platform/windowing/GLContext.h"
#include "platform/windowing/InputReader.h"
#include "platform/windowing/WindowHandles.h"
#include "platform/windowing/WindowSystem.h"
#include "plugin/engine/IPluginGUI.h"

namespace {

using Orvel::Core::ViewHandle;
using Orvel::GUI::CNativeMenu;
using Orvel::GUI::WindowSystem::FollowHandle;
using Orvel::GUI::WindowSystem::IConnectionHold;
using Orvel::GUI::WindowSystem::IGLContext;
using Orvel::GUI::WindowSystem::WindowHandle;
using Orvel::GUI::WindowSystem::WindowId;

template <typename From, typename To>
constexpr bool kNeitherWay = !std::is_convertible_v<From, To> && !std::is_convertible_v<To, From> &&
                             !std::is_constructible_v<To, From> && !std::is_constructible_v<From, To>;

// Window ids against numbers and pointers.
static_assert(kNeitherWay<WindowId, std::uintptr_t>);
static_assert(kNeitherWay<WindowId, unsigned long>);
static_assert(kNeitherWay<WindowId, int>);
static_assert(kNeitherWay<WindowId, void*>);
// Window objects against ids and untyped pointers (a handle may be handed on as one, never taken back from one).
static_assert(kNeitherWay<WindowHandle, WindowId>);
static_assert(!std::is_convertible_v<void*, WindowHandle> && !std::is_constructible_v<WindowHandle, void*>);
static_assert(!std::is_convertible_v<const void*, WindowHandle>);
static_assert(!std::is_convertible_v<std::uintptr_t, WindowHandle>);
// Kinds among themselves: windows, follows of foreign windows, connections and GL contexts.
static_assert(kNeitherWay<WindowHandle, FollowHandle>);
static_assert(kNeitherWay<FollowHandle, WindowId>);
static_assert(kNeitherWay<IConnectionHold*, IGLContext*>);
static_assert(kNeitherWay<IConnectionHold*, WindowHandle>);
static_assert(kNeitherWay<IGLContext*, WindowHandle>);
static_assert(kNeitherWay<IGLContext*, FollowHandle>);
static_assert(kNeitherWay<IConnectionHold*, WindowId>);
// Events: the window system's own event is opaque and typed, never an untyped pointer.
static_assert(!std::is_constructible_v<Orvel::GUI::WindowSystem::CNativeEvent, const void*>);
static_assert(!std::is_convertible_v<const void*, const Orvel::GUI::PlatformEvent*>);
static_assert(!std::is_convertible_v<const void*, const Orvel::GUI::EventArguments*>);

// Views against numbers and untyped pointers, and against every other kind of handle.
static_assert(!std::is_convertible_v<void*, ViewHandle> && !std::is_constructible_v<ViewHandle, void*>);
static_assert(!std::is_convertible_v<const void*, ViewHandle>);
static_assert(!std::is_convertible_v<std::uintptr_t, ViewHandle> && !std::is_constructible_v<ViewHandle, int>);
static_assert(kNeitherWay<ViewHandle, WindowId>);
static_assert(kNeitherWay<ViewHandle, WindowHandle>);
static_assert(kNeitherWay<ViewHandle, FollowHandle>);
static_assert(kNeitherWay<ViewHandle, IConnectionHold*>);
static_assert(kNeitherWay<ViewHandle, IGLContext*>);
// Menus against numbers, untyped pointers, views and windows.
static_assert(!std::is_convertible_v<void*, CNativeMenu*> && !std::is_constructible_v<CNativeMenu*, void*>);
static_assert(!std::is_convertible_v<std::uintptr_t, CNativeMenu*>);
static_assert(kNeitherWay<CNativeMenu*, ViewHandle>);
static_assert(kNeitherWay<CNativeMenu*, WindowHandle>);
static_assert(kNeitherWay<CNativeMenu*, WindowId>);

// What the toolkit's interfaces hand out: a widget its view, a window and every object's owner a window, a menu
// its item list, an editor its top view.
static_assert(std::is_same_v<decltype(std::declval<const Orvel::GUI::IWidget&>().GetNativeHandle()), ViewHandle>);
static_assert(std::is_same_v<decltype(std::declval<const Orvel::GUI::IWindow&>().GetNativeHandle()), WindowHandle>);
static_assert(std::is_same_v<decltype(std::declval<const Orvel::GUI::IObject&>().GetOwnerWindow()), WindowHandle>);
static_assert(std::is_same_v<decltype(std::declval<const Orvel::GUI::IMenu&>().GetNativeHandle()), CNativeMenu*>);
static_assert(
    std::is_same_v<decltype(std::declval<const Orvel::Audio::Plugin::IPluginGUI&>().GetNativeView()), ViewHandle>);

TEST(HandleTypes, AWindowIdKeepsItsNumberAndNoneIsZero) {
  constexpr std::uintptr_t kIds[] = {0, 1, 0x1FFFFFFF, 0x200001, ~std::uintptr_t{0}};
  for (const std::uintptr_t id : kIds) EXPECT_EQ(Orvel::Core::GetWindowIdValue(Orvel::Core::MakeWindowId(id)), id);
  EXPECT_EQ(Orvel::Core::MakeWindowId(0), WindowId::kNone);
  EXPECT_NE(Orvel::Core::MakeWindowId(1), WindowId::kNone);
}

}  // namespace
