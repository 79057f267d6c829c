/*
 * Walks the source by index: a step searches for a separator from the last position and copies the
 * piece found into the tokenizer itself. The constructor reads nothing, so a walk begins with
 * First or Last and steps until IsDone.
 */
#include "core/string/CCharStringTokenizer.h"

namespace Orvel::Core {

CCharStringTokenizer::CCharStringTokenizer(const CCharString& source, char separator)
    : mSource(&source), mSeparator(separator) {}

void CCharStringTokenizer::Finish() {
  mDirection = 0;
  Clear(true);
  mDone = true;
  mPosition = mSource->Length() + 1;
}

void CCharStringTokenizer::SetToken(int first, int last) {
  if (last >= first) {
    Mid(*mSource, first, last, true);
  } else {
    Assign("", true);
  }
}

void CCharStringTokenizer::First() {
  if (mSource->Length() == 0) {
    Finish();
    return;
  }
  mDirection = 1;
  mPosition = 0;
  mDone = false;
  Assign("", true);
  if (mSource->GetText()[0] == mSeparator) return;  // the empty token before a leading separator
  // One before the text, as if a separator stood there, so Next starts at index 0.
  mPosition = -1;
  Next();
}

void CCharStringTokenizer::Next() {
  // Turning round first reads the current token again from the other side: at "b" of "a,b" the
  // position goes from 1 to 3, and the step below then finishes.
  if (mDirection < 0) {
    mDirection = 1;
    Next();  // the backward position is one token behind
  }
  const int length = mSource->Length();
  if (mPosition >= length) {
    Finish();
    return;
  }
  const int start = mPosition + 1;
  int p = mSource->FindChar(mSeparator, start);
  if (p < 0 || p > length) p = length;
  mPosition = p;
  SetToken(start, p - 1);
}

void CCharStringTokenizer::Last() {
  const int length = mSource->Length();
  if (length == 0) {
    Finish();
    return;
  }
  mDirection = -1;
  mPosition = length;
  mDone = false;
  Assign("", true);
  Previous();
}

void CCharStringTokenizer::Previous() {
  if (mDirection > 0) {
    mDirection = -1;
    Previous();
  }
  if (mPosition < 0) {
    Finish();
    return;
  }
  // An empty token precedes a separator at index 0.
  if (mPosition == 0) {
    mPosition = -1;
    Assign("", true);
    return;
  }
  const int end = mPosition - 1;
  const int p = mSource->FindLastChar(mSeparator, end);
  mPosition = p;
  SetToken(p + 1, end);
}

}  // namespace Orvel::Core
