// The Xerces side of the skin parser: the reader, its safe configuration and its callbacks.
#include <sys/stat.h>
#include <unistd.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>
#include <mutex>

#include "SkinEngine/parser/CSkinParser.h"
#include "SkinEngine/parser/CXMLNamedAttributes.h"
#include "core/files/CFilePath.h"
#include "core/files/FileSystem.h"

namespace Orvel::AppEngine {

namespace {

// Guards the flag below as well as the start and end of Xerces. Both are declared ahead of
// gXercesEnd, so they outlive it and its destructor can still use them.
std::mutex gXercesLock;
bool gXercesReady = false;

// Xerces' static data would outlive a library that a host unloads, and be made again at each load. Xerces counts
// starts and ends, so another user of it in the process keeps it started.
struct CXercesEnd {
  CXercesEnd() = default;
  CXercesEnd(const CXercesEnd&) = delete;
  CXercesEnd& operator=(const CXercesEnd&) = delete;
  ~CXercesEnd() {
    const std::lock_guard<std::mutex> lock(gXercesLock);
    // Terminate is called only to match an Initialize that succeeded here; an extra one would
    // upset the count kept by Xerces.
    if (!gXercesReady) return;
    gXercesReady = false;
    xercesc::XMLPlatformUtils::Terminate();
  }
} gXercesEnd;

}  // namespace

// Once per loaded library, under a lock: Xerces' start and end are not safe while another thread parses.
bool InitializeXercesOnce() {
  const std::lock_guard<std::mutex> lock(gXercesLock);
  if (gXercesReady) return true;
  try {
    xercesc::XMLPlatformUtils::Initialize("en_US");
    // Set only after Initialize has returned. If it throws, the flag stays false and the next call
    // tries again.
    gXercesReady = true;
  } catch (...) {
    return false;
  }
  return true;
}

// Turns SAX events into calls on the parser, with names and values converted to UTF-8. Each file
// being read has its own handler, but nested ones share the parser and so its mResult, where an
// error in any of them is kept.
class CSkinParser::CReaderHandler : public xercesc::DefaultHandler {
 public:
  explicit CReaderHandler(CSkinParser& parser) : mParser(parser) {}

  void characters(const XMLCh*, const XMLSize_t) override {}
  void startElement(const XMLCh*, const XMLCh*, const XMLCh* qname, const xercesc::Attributes& attrs) override {
    mParser.mCurrentElementName = TranscodeToUtf8(qname);
    CXMLNamedAttributes attributes;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) attributes.AddAttribute(attrs.getQName(i), attrs.getValue(i));
    // A copy of its own: StartElement can lead to an include, whose elements overwrite
    // mCurrentElementName while this name is still in use.
    const Orvel::Core::CCharString name = mParser.mCurrentElementName;
    mParser.StartElement(name.GetText(), attributes);
  }
  void endElement(const XMLCh*, const XMLCh*, const XMLCh* qname) override {
    const Orvel::Core::CCharString name = TranscodeToUtf8(qname);
    mParser.EndElement(name.GetText());
  }
  // The locator belongs to the reader and is valid only as long as that reader; ParseXMLFile puts
  // the previous one back.
  void setDocumentLocator(const xercesc::Locator* locator) override { mParser.mLocator = locator; }
  void warning(const xercesc::SAXParseException& e) override { Report(Orvel::Core::kMessageWarning, "%d: ", e); }
  void error(const xercesc::SAXParseException& e) override { Report(Orvel::Core::kMessageError, "line %d: ", e); }
  // The base class would throw here. This one reports, and the cleared mResult carries the failure
  // to ParseXMLFile.
  void fatalError(const xercesc::SAXParseException& e) override {
    Report(Orvel::Core::kMessageError, "Fatal error line %d: ", e);
  }
  // External entities are never read: the reference stands for nothing and the file fails.
  xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
    Orvel::Core::CCharString text(TranscodeToUtf8(systemId));
    text.Append(": external entities are not read");
    mParser.Log(Orvel::Core::kMessageError, text.GetText());
    mParser.mResult = false;
    static const XMLByte kEmpty[] = {0};
    // Xerces takes ownership of the returned source and deletes it. The buffer is static and not
    // adopted, so it may outlive the source.
    return new xercesc::MemBufInputSource(kEmpty, 0, "empty");
  }

 private:
  void Report(int type, const char* format, const xercesc::SAXParseException& e) {
    Orvel::Core::CCharString text;
    text.Format(format, static_cast<int>(e.getLineNumber()));
    text.Append(TranscodeToUtf8(e.getMessage()));
    if (e.getColumnNumber() > 0) {
      Orvel::Core::CCharString column;
      column.Format(" at column %d", static_cast<int>(e.getColumnNumber()));
      text.Append(column.GetText());
    }
    text.Append(" (");
    Orvel::System::CFilePath file(mParser.mCurrentFile.GetText());
    Orvel::Core::CCharString root(mParser.mRootFolder);
    // Drops a trailing slash from the root folder before the path is made relative to it; a root
    // that is just "/" is kept.
    if (root.Length() > 1 && root.GetText()[root.Length() - 1] == '/') root.Truncate(root.Length() - 1);
    file.MakeRelative(root.GetText());
    text.Append(file.GetText());
    text.Append(")");
    mParser.Log(type, text.GetText());
    if (type == Orvel::Core::kMessageError) mParser.mResult = false;
  }

  CSkinParser& mParser;
};

// Size check and reading use the same descriptor, so both concern the same file even if the path
// is replaced meanwhile. On refusal the descriptor is closed and Fail is called.
bool CSkinParser::ReadSkinFile(const std::string& path, std::string& text) {
  const int fd = Orvel::System::OpenRegularFileForReading(path.c_str());
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size > kMaxFileSize) {
    if (fd >= 0) ::close(fd);
    Orvel::Core::CCharString message(path.c_str());
    message.Append(fd < 0 ? ": file cannot be read" : ": file too large");
    Fail(message.GetText());
    return false;
  }
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // One read may deliver less than asked for, so the loop goes on from what it has. A file that
  // became shorter ends it early, and what was added after fstat is not read.
  while (done < text.size()) {
    const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // Cuts off the zero bytes that the first resize put where nothing was read.
  text.resize(done);
  return true;
}

// Gives 0 when no file is being read, so messages can ask for the line at any time.
int CSkinParser::CurrentLine() const {
  const auto* locator = static_cast<const xercesc::Locator*>(mLocator);
  return locator != nullptr ? static_cast<int>(locator->getLineNumber()) : 0;
}

// Reads one file with its own reader. It is re-entered for includes from inside the callbacks of
// the outer reader, so the current file and locator are saved first and restored at the end,
// whatever the outcome.
bool CSkinParser::ParseXMLFile(const char* path) {
  if (mStopped) return false;
  const Orvel::Core::CCharString savedFile = mCurrentFile;
  const void* savedLocator = mLocator;
  Orvel::System::CFilePath normalized(path);
  normalized.Normalize();
  mCurrentFile = normalized.GetText();
  bool answer = false;
  std::string resolved;
  if (mIncludeDepth >= kMaxIncludeDepth) {
    Orvel::Core::CCharString text(path);
    text.Append(": includes nested too deep");
    Fail(text.GetText());
  } else if (ResolveSkinFile(path, resolved)) {
    ++mIncludeDepth;
    try {
      std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
      CReaderHandler handler(*this);
      // The reader only keeps a pointer to this object, so it has to live until the parse is over.
      // The same goes for the handler.
      xercesc::SecurityManager security;
      security.setEntityExpansionLimit(kMaxEntityExpansions);
      reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
      // Names are taken as written; namespace scopes would cost time per level of a deeply nested file.
      reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, false);
      reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
      reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
      reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
      reader->setContentHandler(&handler);
      reader->setErrorHandler(&handler);
      reader->setEntityResolver(&handler);
      // Read through the files layer and handed over whole: the reader opens no file of its own.
      std::string text;
      if (ReadSkinFile(resolved, text)) {
        const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                                resolved.c_str());
        reader->parse(source);
        // mResult is shared by all nested files and not reset here, so an error noted earlier in
        // an including file makes this answer false as well.
        answer = mResult;
      }
    } catch (const xercesc::OutOfMemoryException&) {
      Log(Orvel::Core::kMessageError, "Out of memory");
      mResult = false;
    } catch (...) {
      Log(Orvel::Core::kMessageError, "Internal error");
      mResult = false;
    }
    // Reached after exceptions too, since the handlers above let none through; the depth stays
    // balanced and nothing is thrown into the callbacks of an outer reader.
    --mIncludeDepth;
  }
  mCurrentFile = savedFile;
  // The inner reader is gone by now and its locator with it. Without this line CurrentLine would
  // use a destroyed object.
  mLocator = savedLocator;
  return answer;
}

}  // namespace Orvel::AppEngine
