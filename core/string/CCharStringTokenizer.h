#pragma once
// Walks the pieces of a string between separators, forwards or backwards. Empty pieces count:
// n separators give n + 1 tokens; an empty source gives none. The tokenizer is itself the
// current token. The source must outlive it and stay unchanged while it is walked.
#include "core/string/CCharString.h"

namespace Orvel::Core {

class CCharStringTokenizer : public CCharString {
 public:
  CCharStringTokenizer(const CCharString& source, char separator);

  void First();
  void Next();
  void Last();
  void Previous();
  bool IsDone() const { return mDone; }
  const CCharString& GetToken() const { return *this; }

 private:
  void Finish();
  void SetToken(int first, int last);

  const CCharString* mSource;
  char mSeparator;
  // Forwards: the separator ending the current token; backwards: the one before it.
  int mPosition = 0;
  int mDirection = 0;
  bool mDone = false;
};

}  // namespace Orvel::Core
