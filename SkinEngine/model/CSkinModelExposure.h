#pragma once
// The names a skin asked for before its objects are made: exact names, and patterns with "*" that match any run
// of characters. Creators turn the answers into the flags of the model's add operations.
#include <set>
#include <string>
#include <unordered_set>

namespace Orvel::AppEngine {

class ISkinModelExposure {
 public:
  // False when a pattern was refused (too many, or too long).
  virtual bool Request(const char* name) = 0;
  // 1 the name, 2 ".info", 4 ".default", 8 ".min", 16 ".max".
  virtual int GetParamRequestFlags(const char* name) = 0;
  // 1 when the name is requested (kinds without companions).
  virtual int GetNameRequestFlags(const char* name) = 0;
  // 1 the name, 2 ".x_info" or ".y_info".
  virtual int GetCurveRequestFlags(const char* name) = 0;
  // 1 the name, 2 ".x_info", ".y_info" or ".z_info".
  virtual int GetSurfaceRequestFlags(const char* name) = 0;
  virtual bool IsRequested(const char* name) = 0;
  // The text the registry keeps (names and patterns with their overhead), for the parse's retained-text budget.
  virtual long long GetRetainedBytes() const = 0;
  virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public virtual ISkinModelExposure {
 public:
  // A null name counts as the empty text. Requests are only ever added.
  bool Request(const char* name) override;
  int GetParamRequestFlags(const char* name) override;
  int GetNameRequestFlags(const char* name) override;
  int GetCurveRequestFlags(const char* name) override;
  int GetSurfaceRequestFlags(const char* name) override;
  // Exact names first, then the patterns in byte order; case-sensitive. Each match is linear in the name and the
  // pattern; past kMaxMatchWork characters compared in all, every name counts as requested, as without a
  // pre-parse.
  bool IsRequested(const char* name) override;

  static constexpr int kMaxPatterns = 256;
  static constexpr std::size_t kMaxPatternLength = 256;
  static constexpr long long kMaxMatchWork = 1LL << 24;
  long long GetMatchWork() const { return mMatchWork; }
  long long GetRetainedBytes() const override { return mRetainedBytes; }
  // What one kept name costs besides its characters (node, hash slot and string header).
  static constexpr long long kBytesPerName = 64;

 private:
  bool IsRequested(const std::string& name, const char* suffix);

  std::unordered_set<std::string> mNames;
  std::set<std::string> mPatterns;
  bool mAll = false;  // a pattern of stars only
  long long mMatchWork = 0;
  long long mRetainedBytes = 0;
};

}  // namespace Orvel::AppEngine
