/*
 * Builds a Document from text in one forward pass by recursive descent. Parse starts a CParser,
 * whose ParseDocument handles the top level and calls ParseElementRest, which calls itself for
 * child elements. The methods share the cursor mP, which only moves forward, and a running item
 * count held against the limits. A false result travels straight up to Parse, which then empties
 * the document, so a caller gets a complete tree or none.
 */
#include <cstring>

#include "core/xml/XmlText.h"

namespace Orvel::Serialization::Xml {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are accepted undecoded, so names
  // outside ASCII pass.
  return byte >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// Expects a code that ReadEntity has already checked for range. U+20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Length of the character reference or predefined entity at p (which holds '&'), and its text;
// 0 when none is there, and the '&' then stands for itself.
std::size_t ReadEntity(const char* p, const char* end, std::string& out) {
  struct Named {
    const char* text;
    char value;
  };
  static const Named kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  const auto left = static_cast<std::size_t>(end - p);
  for (const Named& named : kNamed) {
    const std::size_t n = std::strlen(named.text);
    if (left >= n && std::memcmp(p, named.text, n) == 0) {
      out += named.value;
      return n;
    }
  }
  // The shortest reference, such as "&#9;", has four characters; the length test also makes p[1]
  // and p[2] readable.
  if (left < 4 || p[1] != '#') return 0;
  const bool hex = p[2] == 'x';
  const char* q = p + (hex ? 3 : 2);
  unsigned long code = 0;
  const char* digits = q;
  // Eight digits at most keep code within 32 bits, even in hexadecimal. With a ninth digit the
  // next character is not ';' and the reference is refused.
  for (; q < end && q - digits < 8; ++q) {
    int digit;
    if (*q >= '0' && *q <= '9') {
      digit = *q - '0';
    } else if (hex && *q >= 'a' && *q <= 'f') {
      digit = *q - 'a' + 10;
    } else if (hex && *q >= 'A' && *q <= 'F') {
      digit = *q - 'A' + 10;
    } else {
      break;
    }
    code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  if (q == digits || q >= end || *q != ';') return 0;
  // Zero, surrogates and values past U+10FFFF are not characters, so such a reference stays in the
  // text as written.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  AppendUtf8(out, code);
  // The length counts the semicolon: for "&#x41;" q stops at offset 5, "A" is appended and 6 is
  // returned.
  return static_cast<std::size_t>(q + 1 - p);
}

class CParser {
 public:
  CParser(const char* text, std::size_t length, const ParseLimits& limits)
      : mP(text), mEnd(text + length), mLimits(limits) {}

  bool ParseDocument(Document& document) {
    if (mEnd - mP >= 3 && std::memcmp(mP, "\xEF\xBB\xBF", 3) == 0) mP += 3;
    for (;;) {
      SkipBlanks();
      // Text after the last top-level node is not part of the document.
      if (mP >= mEnd || *mP != '<') break;
      // Must come before SkipMarkup, which would swallow the declaration as a processing
      // instruction. The character after "<?xml" is tested so that a longer target such as
      // "<?xml-stylesheet" is not taken for it.
      if (StartsWith("<?xml") && mEnd - mP > 5 && (IsBlank(mP[5]) || mP[5] == '?')) {
        if (!ParseDeclaration(document)) return false;
      } else if (SkipMarkup()) {
        if (mFailed) return false;
      } else if (StartsWith("<![CDATA[")) {
        if (!SkipPast("]]>")) return false;
      } else {
        ++mP;
        if (mP >= mEnd || !IsNameStart(*mP) || !Count()) return false;
        std::string name;
        ReadName(name);
        document.elements.push_back(std::make_unique<Element>(std::move(name)));
        // Top-level elements have depth 1; several may follow each other, and each is stored.
        if (!ParseElementRest(*document.elements.back(), 1)) return false;
      }
    }
    return document.GetRoot() != nullptr;
  }

 private:
  bool StartsWith(const char* s) const {
    const std::size_t n = std::strlen(s);
    return static_cast<std::size_t>(mEnd - mP) >= n && std::memcmp(mP, s, n) == 0;
  }
  void SkipBlanks() {
    while (mP < mEnd && IsBlank(*mP)) ++mP;
  }
  bool SkipPast(const char* marker) {
    const std::size_t n = std::strlen(marker);
    // The search starts at the cursor, which moves only when the marker is found.
    for (const char* q = mP; q + n <= mEnd; ++q) {
      if (std::memcmp(q, marker, n) == 0) {
        mP = q + n;
        return true;
      }
    }
    return false;
  }
  // One count for the whole document, shared by elements, attributes, texts and CDATA blocks, so
  // that many small elements cannot get round the limit per element.
  bool Count() { return ++mItems <= mLimits.maxItems; }

  // Comments, processing instructions and other "<!" declarations carry nothing the data objects
  // read: skipped (entities are never declared or expanded). False when mP is not at such markup;
  // mFailed tells an unterminated one.
  bool SkipMarkup() {
    const char* marker = nullptr;
    if (StartsWith("<!--")) {
      marker = "-->";
    } else if (StartsWith("<?")) {
      // The CDATA test in the next branch leaves such blocks to the callers, because inside an
      // element they are text to keep.
      marker = "?>";
    } else if (StartsWith("<!") && !StartsWith("<![CDATA[")) {
      marker = ">";
    } else {
      return false;
    }
    mP += 2;
    // The method still returns true for unterminated markup, so callers must test mFailed at once;
    // otherwise they would go on as if the markup had been skipped.
    mFailed = !SkipPast(marker);
    return true;
  }

  void ReadName(std::string& name) {
    const char* start = mP;
    while (mP < mEnd && IsNameChar(*mP)) ++mP;
    name.assign(start, mP);
  }

  void Decode(const char* from, const char* to, std::string& out) {
    out.reserve(static_cast<std::size_t>(to - from));
    while (from < to) {
      const char* amp = static_cast<const char*>(std::memchr(from, '&', static_cast<std::size_t>(to - from)));
      if (amp == nullptr) {
        out.append(from, to);
        return;
      }
      // Text between ampersands is copied in one piece, and decoded characters are not scanned
      // again. "a&b &lt;c" becomes "a&b <c", while "&amp;lt;" becomes "&lt;" and stays so.
      out.append(from, amp);
      const std::size_t used = ReadEntity(amp, to, out);
      if (used == 0) out += '&';
      from = amp + (used ? used : 1);
    }
  }

  bool ReadQuoted(std::string& value) {
    if (mP >= mEnd || (*mP != '"' && *mP != '\'')) return false;
    const char quote = *mP++;
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    const char* close = static_cast<const char*>(std::memchr(mP, quote, static_cast<std::size_t>(mEnd - mP)));
    if (close == nullptr) return false;
    Decode(mP, close, value);
    mP = close + 1;
    return true;
  }

  // At a name start: name = "value" (or 'value'), blanks allowed around the equals sign.
  bool ReadAttribute(std::string& name, std::string& value) {
    ReadName(name);
    SkipBlanks();
    if (mP >= mEnd || *mP != '=') return false;
    ++mP;
    SkipBlanks();
    return ReadQuoted(value);
  }

  bool ParseDeclaration(Document& document) {
    mP += 5;
    // Only a declaration ahead of the elements, and the first one, fills the document. A later one
    // must still be well formed but its values are dropped. This is settled before the loop, as
    // hasDeclaration changes at its end.
    const bool first = !document.hasDeclaration && document.elements.empty();
    for (;;) {
      SkipBlanks();
      if (StartsWith("?>")) {
        mP += 2;
        if (first) document.hasDeclaration = true;
        return true;
      }
      if (mP >= mEnd || !IsNameStart(*mP)) return false;
      std::string name, value;
      if (!ReadAttribute(name, value)) return false;
      if (!first) continue;
      if (name == "version") {
        document.version = value;
      } else if (name == "encoding") {
        document.encoding = value;
      } else if (name == "standalone") {
        document.standalone = value;
      }
    }
  }

  // After "<name": the attributes, then either "/>" or the content and the end tag.
  bool ParseElementRest(Element& element, int depth) {
    int attributes = 0;
    for (;;) {
      SkipBlanks();
      if (mP >= mEnd) return false;
      if (*mP == '/') {
        ++mP;
        if (mP >= mEnd || *mP != '>') return false;
        ++mP;
        return true;
      }
      if (*mP == '>') {
        ++mP;
        break;
      }
      // The limits are tested before the attribute is read, so an oversized element stops without
      // storing more.
      if (!IsNameStart(*mP) || ++attributes > mLimits.maxPerElement || !Count()) return false;
      std::string name, value;
      if (!ReadAttribute(name, value) || !element.AddAttribute(std::move(name), std::move(value))) return false;
    }
    // Counts text pieces, CDATA blocks and child elements against the limit per element; skipped
    // comments are left out.
    int children = 0;
    for (;;) {
      if (mP >= mEnd) return false;
      if (*mP != '<') {
        const char* lt = static_cast<const char*>(std::memchr(mP, '<', static_cast<std::size_t>(mEnd - mP)));
        // With no '<' ahead the end tag cannot follow, so the element is unclosed and the parse
        // fails.
        if (lt == nullptr || ++children > mLimits.maxPerElement || !Count()) return false;
        std::string text;
        Decode(mP, lt, text);
        element.AppendText(std::move(text));
        mP = lt;
      } else if (StartsWith("</")) {
        mP += 2;
        std::string name;
        ReadName(name);
        SkipBlanks();
        // The end tag must repeat the name exactly, case included; this also refuses an empty
        // "</>", for which ReadName gives "".
        if (name != element.GetName() || mP >= mEnd || *mP != '>') return false;
        ++mP;
        // Runs at the end tag, when the element has its full list of children. An element closed
        // by "/>" has none and returns earlier.
        element.DropLayoutText();
        return true;
      } else if (StartsWith("<![CDATA[")) {
        mP += 9;
        const char* start = mP;
        if (!SkipPast("]]>") || ++children > mLimits.maxPerElement || !Count()) return false;
        // The cursor is already past "]]>", so the content ends three characters back. It is
        // stored without Decode: "&lt;" in a CDATA block stays four characters.
        element.AppendText(std::string(start, mP - 3));
      } else if (SkipMarkup()) {
        if (mFailed) return false;
      } else {
        ++mP;
        // Each level of nesting takes a stack frame, so depth is checked before descending. With
        // maxDepth 200, an element at depth 200 may hold text but no child element.
        if (mP >= mEnd || !IsNameStart(*mP) || depth >= mLimits.maxDepth) return false;
        if (++children > mLimits.maxPerElement || !Count()) return false;
        std::string name;
        ReadName(name);
        if (!ParseElementRest(*element.AppendElement(std::move(name)), depth + 1)) return false;
      }
    }
  }

  const char* mP;
  const char* mEnd;
  // Kept by reference: the limits must outlive the parser, which they do as it lives only within
  // Parse.
  const ParseLimits& mLimits;
  long mItems = 0;
  bool mFailed = false;
};

}  // namespace

bool Parse(const char* text, std::size_t length, const ParseLimits& limits, Document& document) {
  document.Clear();
  CParser parser(text, length, limits);
  if (parser.ParseDocument(document)) return true;
  document.Clear();
  return false;
}

}  // namespace Orvel::Serialization::Xml
