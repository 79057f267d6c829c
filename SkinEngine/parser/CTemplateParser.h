#pragma once
// Records element subtrees as they are read and keeps them by id for replay.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SkinEngine/parser/IParsedTemplate.h"
#include "core/attributes/CNamedAttributes.h"
#include "core/log/IMessageLog.h"
#include "core/serialization/ISerializable.h"
#include "core/string/CCharString.h"

namespace Orvel::AppEngine {

class CParsedTemplateNodeInstance;

// One element as written, with its children. Saved as "name", "attributes", "childrenCount" and "child0", ...;
// the kind of node is not saved, so an inner content reads back as an ordinary element.
class CTemplateNode : public virtual Orvel::Serialization::ISerializable {
 public:
  CTemplateNode(const char* name, const Orvel::Containers::IConstNamedAttributes* attributes);
  ~CTemplateNode() override = default;
  CTemplateNode(const CTemplateNode&) = delete;
  CTemplateNode& operator=(const CTemplateNode&) = delete;

  // Replays the node; null when it finished, else the instance waiting inside it (owned by the caller).
  virtual CParsedTemplateNodeInstance* CreateInstance(const Orvel::Containers::IConstNamedAttributes& parameters,
                                                      IParserElementHandler* handler);

  const char* GetName() const { return mName.GetText(); }
  const Orvel::Containers::CNamedAttributes& GetAttributes() const { return mAttributes; }
  Orvel::Containers::CNamedAttributes& GetAttributes() { return mAttributes; }
  int GetChildCount() const { return static_cast<int>(mChildren.size()); }
  CTemplateNode* GetChild(int index) const { return mChildren[static_cast<std::size_t>(index)].get(); }
  void AddChild(std::unique_ptr<CTemplateNode> child) { mChildren.push_back(std::move(child)); }

  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override;
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override;
  // Saved trees nested deeper than this are refused.
  static constexpr int kMaxStoredDepth = 1024;

  // Elements below the node and how deep they go (children are one deep); known once it is recorded content.
  long long GetDescendantCount() const { return mDescendants; }
  int GetDescendantDepth() const { return mDescendantDepth; }

 private:
  friend class CTemplateNodeReader;
  friend class CRecordedContent;
  bool Read(const Orvel::Serialization::IReadDataStream& reader, int depth);

 private:
  Orvel::Core::CCharString mName;
  Orvel::Containers::CNamedAttributes mAttributes;
  std::vector<std::unique_ptr<CTemplateNode>> mChildren;
  long long mDescendants = 0;
  int mDescendantDepth = 0;
};

// The place where an instance element's own children go.
class CTemplateContentNode : public CTemplateNode {
 public:
  using CTemplateNode::CTemplateNode;
  CParsedTemplateNodeInstance* CreateInstance(const Orvel::Containers::IConstNamedAttributes& parameters,
                                              IParserElementHandler* handler) override;
};

// The template itself: its name is the id, its attributes the default parameters.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate {
 public:
  using CTemplateNode::CTemplateNode;
  IParsedTemplateInstance* Instantiate(const Orvel::Containers::IConstNamedAttributes& attributes,
                                       IParserElementHandler* handler) override;
  int GetInstantiationDepth() const override { return mDepth; }

 private:
  int mDepth = 0;
};

// The parameters a replay of recorded content substitutes, outermost first.
using ReplayLayers = std::vector<std::shared_ptr<const Orvel::Containers::CNamedAttributes>>;

// An element of recorded content, kept alive with the content, and what the replays it came through substituted.
struct CSharedElement {
  std::shared_ptr<const CTemplateNode> node;
  ReplayLayers layers;
};

// Content recorded once and never changed. A recording made while it replays (a collection inside a collection
// item) keeps the element it came from and the parameters of the replays around it, not a copy per level: the
// nodes are shared and the parameters substituted at each replay, in the order the copies would have had them.
class CRecordedContent : public IParsedTemplate {
 public:
  // The root's attributes are the default parameters, as for a template.
  explicit CRecordedContent(std::unique_ptr<CTemplateRootNode> root);
  // The element's children, replayed under the shared element's layers.
  explicit CRecordedContent(CSharedElement element);

  // Replays every element (recordings have no inner content to wait at), so it answers null.
  IParsedTemplateInstance* Instantiate(const Orvel::Containers::IConstNamedAttributes& attributes,
                                       IParserElementHandler* handler) override;
  int GetInstantiationDepth() const override { return mDepth; }
  const CTemplateNode& GetNode() const { return *mElement.node; }

 private:
  CSharedElement mElement;
  Orvel::Containers::CNamedAttributes mDefaults;
  int mDepth = 0;
};

class CParsedTemplateNodeInstance {
 public:
  CParsedTemplateNodeInstance(IParserElementHandler* handler, CTemplateNode* node) : mHandler(handler), mNode(node) {}
  virtual ~CParsedTemplateNodeInstance() = default;
  CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
  CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;
  // True when the node's replay is finished.
  virtual bool Replay(const Orvel::Containers::IConstNamedAttributes& parameters);

 protected:
  // Walks the children from the current position; false while one of them waits.
  bool ReplayChildren(const Orvel::Containers::IConstNamedAttributes& parameters);

  IParserElementHandler* mHandler;
  CTemplateNode* mNode;
  int mPosition = 0;
  bool mStarted = false;
  std::unique_ptr<CParsedTemplateNodeInstance> mWaiting;
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance {
 public:
  using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
  bool Replay(const Orvel::Containers::IConstNamedAttributes&) override { return true; }
};

class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance {
 public:
  CParsedTemplateRootNodeInstance(IParserElementHandler* handler, CTemplateRootNode* root,
                                  const Orvel::Containers::IConstNamedAttributes& attributes);
  bool Resume() override;

 private:
  Orvel::Containers::CNamedAttributes mParameters;
};

class CTemplateParser {
 public:
  // Saved as "itemsCount", then "item0", ... each with the id as "name" and the template as "value".
  class CTemplatesMap : public IParsedTemplatesMap, public virtual Orvel::Serialization::ISerializable {
   public:
    bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override;
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override;
    IParsedTemplate* Find(const char* id) const override;
    IParsedTemplate* Detach(const char* id) override;
    std::unique_ptr<CTemplateRootNode> DetachRoot(const char* id);
    CTemplateRootNode* FindRoot(const char* id) const;
    CTemplateRootNode* Add(const char* id, std::unique_ptr<CTemplateRootNode> root);
    void Clear() { mTemplates.clear(); }
    int GetCount() const { return static_cast<int>(mTemplates.size()); }

   private:
    std::unordered_map<std::string, std::unique_ptr<CTemplateRootNode>> mTemplates;
  };

  // Null names are taken as empty.
  CTemplateParser(const char* definitionName, const char* innerContentName, Orvel::Core::IMessageLog* log);
  virtual ~CTemplateParser() = default;
  CTemplateParser(const CTemplateParser&) = delete;
  CTemplateParser& operator=(const CTemplateParser&) = delete;

  virtual bool BeginDefinition(const Orvel::Containers::IConstNamedAttributes& attributes);
  virtual bool EndDefinition();
  virtual void RecordStart(const char* name, const Orvel::Containers::IConstNamedAttributes& attributes);
  virtual bool RecordEnd(const char* name);
  virtual void AddTemplate(const char* id, const Orvel::Containers::IConstNamedAttributes& attributes);
  void ClearTemplates();

  CTemplatesMap& GetTemplatesMap() { return mMap; }
  CTemplateRootNode* FindTemplate(const char* id) const { return mMap.FindRoot(id); }
  int GetOpenNodeCount() const { return static_cast<int>(mOpen.size()); }
  int GetNestingCount() const { return mNesting; }

 private:
  Orvel::Core::CCharString mDefinitionName;
  Orvel::Core::CCharString mInnerContentName;
  Orvel::Core::IMessageLog* mLog;
  CTemplatesMap mMap;
  std::vector<CTemplateNode*> mOpen;
  bool mInnerContentUsed = false;
  int mNesting = 0;
};

}  // namespace Orvel::AppEngine
