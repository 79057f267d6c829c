#pragma once
#include <string>

#include "core/events/CEventProvider.h"
#include "datamodel/capture/TICaptureObject.h"
#include "datamodel/objects/CStringInfo.h"

namespace Orvel::DataModel::Objects {

using IConstCaptureString = TIConstCaptureObject<const char*, IConstStringInfo>;
using ICaptureString = TICaptureObject<const char*, IConstStringInfo>;

// A read-only text with its description. A null text reads as "".
class CConstCaptureString : public virtual IConstCaptureString {
 public:
  explicit CConstCaptureString(const char* text = nullptr) : mText(text ? text : "") {}
  CConstCaptureString(const CConstCaptureString&) = delete;
  CConstCaptureString& operator=(const CConstCaptureString&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  // Never null; valid until the next change.
  const char* GetValue() const override { return mText.c_str(); }
  const IConstObjectInfo& GetObjectInfo() const override { return mInfo; }
  const IConstStringInfo& GetInfo() const override { return mInfo; }
  // The description, writable by the owner. The object does not listen to it.
  CStringInfo& GetInfo() { return mInfo; }
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }

 protected:
  void DoBeginCapture();
  void DoEndCapture();

  CStringInfo mInfo;
  std::string mText;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  bool mCaptured = false;
};

// A writable text with its description. SetValue stores and notifies only when the text differs.
class CCaptureString : public CConstCaptureString, public virtual ICaptureString {
 public:
  CCaptureString() = default;

  void SetValue(const char* text) override;
  void BeginCapture() override { DoBeginCapture(); }
  void EndCapture() override { DoEndCapture(); }

 protected:
  // Stores an accepted text without notifying; derived classes act on every accepted text here.
  virtual void StoreValue(const char* text);
};

// A plain editable text with an edit gesture and no description. Every SetValue notifies.
class CCaptureText : public virtual TICaptureValue<const char*> {
 public:
  explicit CCaptureText(const char* text = nullptr) : mText(text ? text : "") {}
  CCaptureText(const CCaptureText&) = delete;
  CCaptureText& operator=(const CCaptureText&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return mValueChangedEvent; }
  const char* GetValue() const override { return mText.c_str(); }
  void SetValue(const char* text) override;
  Core::IEventProvider& GetCaptureBegunEvent() const override { return mCaptureBegunEvent; }
  Core::IEventProvider& GetCaptureEndedEvent() const override { return mCaptureEndedEvent; }
  bool IsCaptured() const override { return mCaptured; }
  void BeginCapture() override;
  void EndCapture() override;

 private:
  std::string mText;
  mutable Core::CEventProvider mValueChangedEvent;
  mutable Core::CEventProvider mCaptureBegunEvent;
  mutable Core::CEventProvider mCaptureEndedEvent;
  bool mCaptured = false;
};

}  // namespace Orvel::DataModel::Objects
