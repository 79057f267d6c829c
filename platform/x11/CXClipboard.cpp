#include "platform/x11/CXClipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

#include "platform/runloop/CRunLoop.h"
#include "platform/x11/CXErrorTrap.h"
#include "platform/x11/CXIOErrorScope.h"

namespace Orvel::GUI::X11 {

namespace {

Atom Intern(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

std::uint64_t Now() {
  if (CRunLoop* loop = CRunLoop::GetCurrent()) return loop->Now();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Length of the valid UTF-8 sequence at p (at most left bytes), or 0 when it is not one.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
  const unsigned lead = p[0];
  if (lead >= 0x01 && lead < 0x80) return 1;
  std::size_t need = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < need + 1) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i <= need; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return need + 1;
}

}  // namespace

std::string CleanUtf8(const char* data, std::size_t length, std::size_t maxBytes) {
  std::string out;
  if (data == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  std::size_t i = 0;
  while (i < length) {
    const std::size_t n = SequenceLength(p + i, length - i);
    if (n == 0) {
      ++i;
      continue;
    }
    if (out.size() + n > maxBytes) break;
    out.append(data + i, n);
    i += n;
  }
  return out;
}

CXClipboard& CXClipboard::Get() {
  static CXClipboard instance;
  return instance;
}

CXClipboard::~CXClipboard() {
  mPending = nullptr;
  if (mPendingTimer != 0 && mPendingLoop == CRunLoop::GetCurrent()) mPendingLoop->RemoveTimer(mPendingTimer);
  Drop();
}

bool CXClipboard::IsCurrent() const {
  return mWindow != 0 && mConnection && mConnection->IsAlive() &&
         mConnection == CXLibraryConnection::Get().GetConnection();
}

bool CXClipboard::EnsureWindow() {
  if (IsCurrent()) return true;
  Drop();
  std::shared_ptr<CXConnection> connection = CXLibraryConnection::Get().Acquire();
  if (!connection) return false;
  Display* display = connection->GetDisplay();
  CXIOErrorScope scope(display);
  // An unmapped input-only window: it owns the selection and receives the answers.
  XSetWindowAttributes attributes{};
  const Window window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                                      CopyFromParent, 0, &attributes);
  if (window == 0 || !connection->IsAlive()) {
    CXLibraryConnection::Get().Release();
    return false;
  }
  mConnection = std::move(connection);
  mWindow = window;
  CXLibraryConnection::Get().AddClient(mWindow, this);
  return true;
}

void CXClipboard::Drop() {
  mOwner = false;
  mText.clear();
  if (mWindow == 0 || (mPending && IsCurrent())) return;
  // A connection that went away (or was replaced) took the window along; only ours is released.
  if (IsCurrent()) {
    CXIOErrorScope scope(mConnection->GetDisplay());
    XDestroyWindow(mConnection->GetDisplay(), mWindow);
    CXLibraryConnection::Get().RemoveClient(mWindow);
    mWindow = 0;
    mConnection.reset();
    CXLibraryConnection::Get().Release();
    return;
  }
  mWindow = 0;
  mConnection.reset();
}

bool CXClipboard::SetText(const char* utf8) {
  const std::string text = CleanUtf8(utf8, utf8 ? std::char_traits<char>::length(utf8) : 0, kMaxBytes);
  if (!EnsureWindow()) return false;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  // Answers read here may bring errors of our earlier requests: they are ours.
  CXErrorTrap errors(mConnection.get(), false);
  const Atom clipboard = Intern(display, "CLIPBOARD");
  XSetSelectionOwner(display, clipboard, mWindow, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != mWindow) {
    Drop();
    return false;
  }
  mText = text;
  mOwner = true;
  return true;
}

bool CXClipboard::AskOwner() {
  if (!EnsureWindow()) return false;
  Display* display = mConnection->GetDisplay();
  CXIOErrorScope scope(display);
  CXErrorTrap errors(mConnection.get(), false);
  const Atom property = Intern(display, "ORVEL_CLIPBOARD_IN");
  XDeleteProperty(display, mWindow, property);
  XConvertSelection(display, Intern(display, "CLIPBOARD"), Intern(display, "UTF8_STRING"), property, mWindow,
                    CurrentTime);
  XFlush(display);
  return true;
}

void CXClipboard::RequestText(TextHandler done, std::uint64_t timeoutNanoseconds) {
  if (mPending) Finish(false, std::string());
  CRunLoop* loop = CRunLoop::GetCurrent();
  std::string text;
  if (OwnText(text) || !loop) {
    const bool ok = !text.empty() || GetText(text, timeoutNanoseconds);
    if (done) done(ok, text);
    return;
  }
  if (!AskOwner()) {
    if (done) done(false, std::string());
    return;
  }
  mPending = std::move(done);
  mPendingLoop = loop;
  mPendingTimer = loop->AddTimer(loop->Now() + timeoutNanoseconds, 0, &mTimeoutCommand);
}

void CXClipboard::OnTimeout() {
  mPendingTimer = 0;
  Finish(false, std::string());
}

void CXClipboard::Finish(bool ok, const std::string& text) {
  TextHandler done = std::move(mPending);
  mPending = nullptr;
  if (mPendingTimer != 0 && mPendingLoop == CRunLoop::GetCurrent()) mPendingLoop->RemoveTimer(mPendingTimer);
  mPendingTimer = 0;
  mPendingLoop = nullptr;
  if (!mOwner) Drop();
  // Last: the handler may ask again.
  if (done) done(ok, text);
}

bool CXClipboard::OwnText(std::string& text) {
  if (!mOwner || !IsCurrent()) return false;
  // The server knows before we do when another client took the selection over.
  CXIOErrorScope scope(mConnection->GetDisplay());
  CXErrorTrap errors(mConnection.get(), false);
  if (XGetSelectionOwner(mConnection->GetDisplay(), Intern(mConnection->GetDisplay(), "CLIPBOARD")) == mWindow) {
    text = mText;
    return true;
  }
  mOwner = false;
  mText.clear();
  return false;
}

bool CXClipboard::GetText(std::string& text, std::uint64_t timeoutNanoseconds) {
  text.clear();
  if (OwnText(text)) return true;
  if (!AskOwner()) return false;
  Display* display = mConnection->GetDisplay();
  bool got = false;
  {
    CXIOErrorScope scope(display);
    // Waiting reads everything the server sends, errors of our earlier requests too.
    CXErrorTrap errors(mConnection.get(), false);
    const Atom clipboard = Intern(display, "CLIPBOARD");
    const std::uint64_t deadline = Now() + timeoutNanoseconds;
    // Only the answer is taken from the queue: the rest waits for the run loop.
    while (mConnection->IsAlive()) {
      XEvent event;
      if (XCheckTypedWindowEvent(display, mWindow, SelectionNotify, &event)) {
        if (event.xselection.selection != clipboard) continue;
        got = ReadReply(event.xselection, text);
        break;
      }
      if (Now() >= deadline) break;
      pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
      poll(&descriptor, 1, 5);
    }
  }
  if (!mOwner && !mPending) Drop();
  return got;
}

bool CXClipboard::ReadReply(const XSelectionEvent& reply, std::string& text) {
  if (reply.property == None) return false;
  Display* display = mConnection->GetDisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Never more than the cap is read, whatever the owner put there.
  const long longs = static_cast<long>((kMaxBytes + 3) / 4);
  const int status = XGetWindowProperty(display, mWindow, reply.property, 0, longs, False, AnyPropertyType, &type,
                                        &format, &count, &after, &data);
  XDeleteProperty(display, mWindow, reply.property);
  if (status != Success) return false;
  bool ok = false;
  if (data != nullptr && format == 8 && (type == Intern(display, "UTF8_STRING") || type == XA_STRING)) {
    const char* bytes = reinterpret_cast<const char*>(data);
    if (type == XA_STRING) {
      // Latin-1: every byte is its own code point.
      std::string converted;
      for (unsigned long i = 0; i < count && converted.size() < kMaxBytes; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
          converted += static_cast<char>(c);
        } else {
          converted += static_cast<char>(0xC0 | (c >> 6));
          converted += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      text = CleanUtf8(converted.data(), converted.size(), kMaxBytes);
    } else {
      text = CleanUtf8(bytes, count, kMaxBytes);
    }
    ok = true;
  }
  // Anything else (an incremental transfer, another type) is refused.
  if (data != nullptr) XFree(data);
  return ok;
}

void CXClipboard::Serve(const XSelectionRequestEvent& request) {
  Display* display = mConnection->GetDisplay();
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Clients that predate properties name none: the target then is the property.
  const Atom property = request.property != None ? request.property : request.target;
  const Atom utf8 = Intern(display, "UTF8_STRING");
  CXErrorTrap trap(mConnection.get());
  if (mOwner && request.selection == Intern(display, "CLIPBOARD")) {
    if (request.target == Intern(display, "TARGETS")) {
      const Atom targets[] = {Intern(display, "TARGETS"), utf8};
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets), 2);
      reply.property = property;
    } else if (request.target == utf8) {
      XChangeProperty(display, request.requestor, property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(mText.data()), static_cast<int>(mText.size()));
      reply.property = property;
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(display, request.requestor, False, NoEventMask, &event);
  // A requestor that has gone meanwhile only gives an error the trap takes (its end waits for it).
}

void CXClipboard::OnXEvent(const XEvent& event) {
  if (!IsCurrent()) return;
  switch (event.type) {
    case SelectionRequest:
      Serve(event.xselectionrequest);
      break;
    case SelectionNotify:
      if (mPending && event.xselection.selection == Intern(mConnection->GetDisplay(), "CLIPBOARD")) {
        std::string text;
        const bool ok = ReadReply(event.xselection, text);
        Finish(ok, text);
      }
      break;
    case SelectionClear:
      if (event.xselectionclear.selection == Intern(mConnection->GetDisplay(), "CLIPBOARD")) Drop();
      break;
    default:
      break;
  }
}

}  // namespace Orvel::GUI::X11
