/*
 * Records the elements of a definition as a tree of nodes and later replays them as StartElement
 * and EndElement calls, with '$' variables in the attribute values replaced. CTemplateParser
 * builds the trees, keeping in mOpen the path from the root to the current node, while its map
 * owns them. A root node's replay can stop at a content node and return an instance, which the
 * caller resumes after the inner elements. CRecordedContent replays in one go and lets the handler
 * take over subtrees. Trees and map can also be stored in a data stream and read back.
 */
#include "SkinEngine/parser/CTemplateParser.h"

#include <algorithm>
#include <utility>

#include "core/attributes/CNamedAttributesSerializer.h"
#include "core/attributes/NamedAttributesUtils.h"
#include "core/serialization/ContainerKeys.h"
#include "core/serialization/IDataStream.h"

namespace Orvel::AppEngine {

using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;

namespace {

// Lays one set of attributes over another: names not in from stay as they are in to, so a second
// call can put given values over defaults. The name in except is left out; null copies all.
void CopyAttributes(const IConstNamedAttributes& from, CNamedAttributes& to, const char* except) {
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> names(from.GetNamesIterator());
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(from.GetValuesIterator());
  if (!names || !values) return;
  // Names and values come from two iterators that must advance together to stay paired.
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    if (except != nullptr && Orvel::Core::CCharString::StrEquals(names->Current(), except)) continue;
    to.SetValue(names->Current(), values->Current());
  }
}

}  // namespace

CTemplateNode::CTemplateNode(const char* name, const IConstNamedAttributes* attributes) : mName(name) {
  if (attributes != nullptr) CopyAttributes(*attributes, mAttributes, nullptr);
}

// Null means the element has been replayed to its end. Otherwise the replay is suspended below
// this node, and the caller owns the returned instance and has to continue it.
CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const IConstNamedAttributes& parameters,
                                                           IParserElementHandler* handler) {
  auto instance = std::make_unique<CParsedTemplateNodeInstance>(handler, this);
  if (instance->Replay(parameters)) return nullptr;
  return instance.release();
}

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const IConstNamedAttributes&,
                                                                  IParserElementHandler* handler) {
  // Suspends every replay above it: the instance element's own children go here.
  return new CParsedTemplateContentNodeInstance(handler, this);
}

// Continues where the last call stopped: first the suspended child, then the remaining ones. With
// the children A, content, B, the first call plays A and returns false at the content node; the
// next one finishes that node, plays B and returns true.
bool CParsedTemplateNodeInstance::ReplayChildren(const IConstNamedAttributes& parameters) {
  if (mWaiting) {
    if (!mWaiting->Replay(parameters)) return false;
    mWaiting.reset();
  }
  while (mPosition < mNode->GetChildCount()) {
    // The position moves on before the child is started, so a resumed replay does not start the
    // same child again.
    CTemplateNode* child = mNode->GetChild(mPosition++);
    CParsedTemplateNodeInstance* waiting = child->CreateInstance(parameters, mHandler);
    if (waiting != nullptr) {
      mWaiting.reset(waiting);
      return false;
    }
  }
  return true;
}

// May be called several times for one element. mStarted lets StartElement go out only on the first
// call, and EndElement follows once all children are done, so a suspended element stays open in
// between.
bool CParsedTemplateNodeInstance::Replay(const IConstNamedAttributes& parameters) {
  if (!mStarted) {
    mStarted = true;
    // Variables are replaced in a copy, because the recorded node has to keep its '$' texts for
    // the next replay.
    CNamedAttributes attributes(mNode->GetAttributes());
    Orvel::Containers::NamedAttributesUtils::ReplaceVariablesInValues(parameters, attributes, '$');
    if (mHandler != nullptr) mHandler->StartElement(mNode->GetName(), attributes);
  }
  if (!ReplayChildren(parameters)) return false;
  if (mHandler != nullptr) mHandler->EndElement(mNode->GetName());
  return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(IParserElementHandler* handler,
                                                                 CTemplateRootNode* root,
                                                                 const IConstNamedAttributes& attributes)
    : CParsedTemplateNodeInstance(handler, root), mParameters(root->GetAttributes()) {
  // The root's own attributes are the defaults and those of the instance go over them: with size
  // 10 in the template and 20 in the instance, the body sees 20.
  CopyAttributes(attributes, mParameters, nullptr);
}

// Goes straight to the children, so the root sends no events for itself. True means that the
// template is finished.
bool CParsedTemplateRootNodeInstance::Resume() {
  return ReplayChildren(mParameters);
}

// Replays until the end or the first content node. Null means finished; otherwise the caller owns
// the instance, which points to this root and to the handler, so both must outlive it.
IParsedTemplateInstance* CTemplateRootNode::Instantiate(const IConstNamedAttributes& attributes,
                                                        IParserElementHandler* handler) {
  auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(handler, this, attributes);
  // Raised only while elements are being dispatched; a suspended instance no longer counts.
  ++mDepth;
  const bool finished = instance->Resume();
  --mDepth;
  if (finished) return nullptr;
  return instance.release();
}

// Takes over the tree and works out for each node how many nodes lie below it and how deep they
// go. For a root with one child that has two leaves, the leaves get 0 and 0, the child 2 and 1,
// the root 3 and 2.
CRecordedContent::CRecordedContent(std::unique_ptr<CTemplateRootNode> root) {
  mDefaults = root->GetAttributes();
  // Counted once, bottom up without recursion, before the nodes are shared.
  std::vector<std::pair<CTemplateNode*, int>> open{{root.get(), 0}};
  while (!open.empty()) {
    auto& [node, next] = open.back();
    if (next < node->GetChildCount()) {
      // Adding to the vector can move its entries, which leaves node and next dangling. The loop
      // therefore starts over at once and fetches them again.
      open.emplace_back(node->GetChild(next++), 0);
      continue;
    }
    // Copied out before the pop, since node refers to the entry being removed.
    CTemplateNode* done = node;
    open.pop_back();
    if (!open.empty()) {
      CTemplateNode* parent = open.back().first;
      parent->mDescendants += 1 + done->mDescendants;
      parent->mDescendantDepth = std::max(parent->mDescendantDepth, 1 + done->mDescendantDepth);
    }
  }
  mElement.node = std::shared_ptr<const CTemplateNode>(std::move(root));
}

// Points at part of a tree that is already counted and shared, so nothing is counted or copied.
// The layers in the element bring the values of the outer replays.
CRecordedContent::CRecordedContent(CSharedElement element) : mElement(std::move(element)) {}

IParsedTemplateInstance* CRecordedContent::Instantiate(const IConstNamedAttributes& attributes,
                                                       IParserElementHandler* handler) {
  auto own = std::make_shared<CNamedAttributes>(mDefaults);
  CopyAttributes(attributes, *own, nullptr);
  // The outer layers come first and this call's own values last. Each layer works on the result of
  // the one before, so a '$' text brought in by an outer value can still be filled by a later
  // layer.
  ReplayLayers layers(mElement.layers);
  layers.push_back(std::move(own));
  ++mDepth;
  // A loop over the open elements rather than recursion: deep content costs no stack.
  std::vector<std::pair<const CTemplateNode*, int>> open{{mElement.node.get(), 0}};
  while (!open.empty()) {
    auto& [node, next] = open.back();
    if (next >= node->GetChildCount()) {
      const CTemplateNode* done = node;
      open.pop_back();
      // The last entry popped is the starting node. It had no StartElement, so it gets no
      // EndElement either.
      if (!open.empty() && handler != nullptr) handler->EndElement(done->GetName());
      continue;
    }
    const CTemplateNode* child = node->GetChild(next++);
    CNamedAttributes values(child->GetAttributes());
    for (const auto& layer : layers)
      Orvel::Containers::NamedAttributesUtils::ReplaceVariablesInValues(*layer, values, '$');
    if (handler != nullptr) handler->StartElement(child->GetName(), values);
    // The handler may take over the children by returning true, and they are then not replayed
    // here. The pointer passed to it shares ownership of the whole tree while pointing at the
    // child, so the tree lives as long as anyone holds the subtree.
    bool shared = false;
    if (handler != nullptr && child->GetChildCount() > 0)
      shared =
          handler->ShareChildren(CSharedElement{std::shared_ptr<const CTemplateNode>(mElement.node, child), layers});
    if (child->GetChildCount() > 0 && !shared) {
      open.emplace_back(child, 0);
    } else if (handler != nullptr) {
      // Elements that are empty or whose children were taken over end right away; the others end
      // when their entry is popped above.
      handler->EndElement(child->GetName());
    }
  }
  --mDepth;
  // This replay does not suspend, so there is never an instance to resume.
  return nullptr;
}

// Reads a child node one level deeper.
class CTemplateNodeReader : public virtual Orvel::Serialization::IDeSerialize {
 public:
  CTemplateNodeReader(CTemplateNode& node, int depth) : mNode(node), mDepth(depth) {}
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override { return mNode.Read(reader, mDepth); }

 private:
  CTemplateNode& mNode;
  int mDepth;
};

bool CTemplateNode::Serialize(Orvel::Serialization::IWriteDataStream& writer) const {
  bool result = writer.WriteString("name", mName.GetText());
  // The write stands left of && here and below, so the remaining parts are still written after a
  // failure and the result remembers it.
  result = writer.WriteObject("attributes", Orvel::Serialization::CNamedAttributesSerializer(mAttributes)) && result;
  result = writer.WriteInt("childrenCount", GetChildCount()) && result;
  Orvel::Serialization::CItemKeyBuilder keys("child");
  for (int i = 0; i < GetChildCount(); ++i) result = writer.WriteObject(keys.Item(i), *mChildren[i]) && result;
  return result;
}

bool CTemplateNode::DeSerialize(const Orvel::Serialization::IReadDataStream& reader) {
  return Read(reader, 0);
}

// Reads a node and, through CTemplateNodeReader, its children one level deeper each. The depth
// limit keeps nested data from using up the stack, and the count is checked before the loop. A
// count below 1 is a leaf.
bool CTemplateNode::Read(const Orvel::Serialization::IReadDataStream& reader, int depth) {
  if (depth > kMaxStoredDepth) return false;
  char* name = nullptr;
  if (!reader.ReadString("name", name)) return false;
  // Adopt takes over the buffer that ReadString allocated, so it is not freed here.
  mName.Adopt(name);
  Orvel::Serialization::CNamedAttributesDeSerializer attributes(mAttributes);
  int count = 0;
  if (!reader.ReadObject("attributes", attributes) || !reader.ReadInt("childrenCount", count)) return false;
  if (count < 1) return true;
  if (count > Orvel::Serialization::kMaxStoredCount) return false;
  bool result = true;
  Orvel::Serialization::CItemKeyBuilder keys("child");
  for (int i = 0; i < count; ++i) {
    auto child = std::make_unique<CTemplateNode>("", nullptr);
    CTemplateNodeReader childReader(*child, depth + 1);
    if (reader.ReadObject(keys.Item(i), childReader)) {
      mChildren.push_back(std::move(child));
    } else {
      // A child that cannot be read is left out and the rest are still read, but the node as a
      // whole reports failure.
      result = false;
    }
  }
  return result;
}

namespace {

// A template as a named pointer: the id as "name", the root node as "value".
class CNamedTemplate : public virtual Orvel::Serialization::ISerializable {
 public:
  // Holds references only: reading fills the caller's name and root directly, so both must outlive
  // this object.
  CNamedTemplate(Orvel::Core::CCharString& name, CTemplateRootNode& root) : mName(name), mRoot(root) {}
  bool Serialize(Orvel::Serialization::IWriteDataStream& writer) const override {
    const bool name = writer.WriteString("name", mName.GetText());
    const bool value = writer.WriteObject("value", mRoot);
    return name && value;
  }
  bool DeSerialize(const Orvel::Serialization::IReadDataStream& reader) override {
    char* text = nullptr;
    const bool name = reader.ReadString("name", text);
    if (name) mName.Adopt(text);
    const bool value = reader.ReadObject("value", mRoot);
    // A missing name or value is accepted only when the reader says that it is partial.
    return (name && value) || reader.IsPartial();
  }

 private:
  Orvel::Core::CCharString& mName;
  CTemplateRootNode& mRoot;
};

}  // namespace

// Writes the count and then the items as numbered entries. The first item that fails ends the
// writing.
bool CTemplateParser::CTemplatesMap::Serialize(Orvel::Serialization::IWriteDataStream& writer) const {
  const bool result = writer.WriteInt("itemsCount", GetCount());
  Orvel::Serialization::CItemKeyBuilder keys("item");
  int index = 0;
  for (const auto& [id, root] : mTemplates) {
    Orvel::Core::CCharString name(id.c_str());
    if (!writer.WriteObject(keys.Item(index++), CNamedTemplate(name, *root))) return false;
  }
  return result;
}

// Adds to what the map already holds, without clearing it. A failure leaves the items read so far
// in place, and a negative count reads as no items.
bool CTemplateParser::CTemplatesMap::DeSerialize(const Orvel::Serialization::IReadDataStream& reader) {
  int count = 0;
  if (!reader.ReadInt("itemsCount", count) || count > Orvel::Serialization::kMaxStoredCount) return false;
  Orvel::Serialization::CItemKeyBuilder keys("item");
  for (int i = 0; i < count; ++i) {
    Orvel::Core::CCharString name;
    auto root = std::make_unique<CTemplateRootNode>("", nullptr);
    CNamedTemplate item(name, *root);
    if (!reader.ReadObject(keys.Item(i), item)) return false;
    // The name is known only after the item has been read. A root already stored under it is
    // destroyed and replaced.
    mTemplates[name.GetText()] = std::move(root);
  }
  return true;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id) const {
  return FindRoot(id);
}

// The map keeps ownership, so the pointer is good only until the entry is replaced, detached or
// cleared. A null or unknown id gives null.
CTemplateRootNode* CTemplateParser::CTemplatesMap::FindRoot(const char* id) const {
  if (id == nullptr) return nullptr;
  const auto it = mTemplates.find(id);
  return it != mTemplates.end() ? it->second.get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Detach(const char* id) {
  // Ownership passes to the caller as a bare pointer, which has to be deleted or put into a smart
  // pointer.
  return DetachRoot(id).release();
}

std::unique_ptr<CTemplateRootNode> CTemplateParser::CTemplatesMap::DetachRoot(const char* id) {
  if (id == nullptr) return nullptr;
  const auto it = mTemplates.find(id);
  if (it == mTemplates.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the tree.
  std::unique_ptr<CTemplateRootNode> root = std::move(it->second);
  mTemplates.erase(it);
  return root;
}

// A root already stored under this id is destroyed, along with pointers into it that mOpen may
// hold. BeginDefinition therefore looks the id up first.
CTemplateRootNode* CTemplateParser::CTemplatesMap::Add(const char* id, std::unique_ptr<CTemplateRootNode> root) {
  CTemplateRootNode* node = root.get();
  mTemplates[id] = std::move(root);
  return node;
}

// Null names become empty texts. An empty inner content name switches off content nodes, as
// RecordStart tests its length. The log may be null.
CTemplateParser::CTemplateParser(const char* definitionName, const char* innerContentName,
                                 Orvel::Core::IMessageLog* log)
    : mDefinitionName(definitionName != nullptr ? definitionName : ""),
      mInnerContentName(innerContentName != nullptr ? innerContentName : ""),
      mLog(log) {}

// When this returns false nothing has been opened. With no other definition open, RecordStart then
// drops the elements that follow.
bool CTemplateParser::BeginDefinition(const IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr) {
    if (mLog != nullptr)
      mLog->AddMessage(Orvel::Core::kMessageError, "id attribute missing in template definition.", 0);
    return false;
  }
  if (mMap.FindRoot(id) != nullptr) {
    if (mLog != nullptr) {
      Orvel::Core::CCharString message("'");
      message.Append(id);
      message.Append("': ");
      message.Append("template already defined.");
      mLog->AddMessage(Orvel::Core::kMessageError, message.GetText(), 0);
    }
    return false;
  }
  AddTemplate(id, attributes);
  return true;
}

void CTemplateParser::AddTemplate(const char* id, const IConstNamedAttributes& attributes) {
  auto root = std::make_unique<CTemplateRootNode>(id, nullptr);
  // The id names the template and is not one of its parameters, so it is left out of the defaults.
  CopyAttributes(attributes, root->GetAttributes(), "id");
  mOpen.push_back(mMap.Add(id, std::move(root)));
}

bool CTemplateParser::EndDefinition() {
  // Nothing is open when BeginDefinition refused the definition, so an empty stack is accepted.
  // The content flag is reset so that the next template may have a content element of its own.
  if (!mOpen.empty()) mOpen.pop_back();
  mInnerContentUsed = false;
  return true;
}

void CTemplateParser::RecordStart(const char* name, const IConstNamedAttributes& attributes) {
  // Counted even when nothing is open, because RecordEnd counts down in that case too.
  if (mDefinitionName == name) ++mNesting;
  if (mOpen.empty()) return;
  std::unique_ptr<CTemplateNode> node;
  // Inside a nested definition the content element belongs to that inner template, so at mNesting
  // above 0 it is recorded as a plain node. It takes effect when the inner template is itself
  // defined during a replay.
  if (mInnerContentName.Length() > 0 && mInnerContentName == name && mNesting == 0) {
    if (mInnerContentUsed) {
      if (mLog != nullptr) {
        Orvel::Core::CCharString message(mInnerContentName);
        message.Append(": cannot be used multiple times within a TEMPLATE");
        mLog->AddMessage(Orvel::Core::kMessageWarning, message.GetText(), 0);
      }
      // A second content element becomes a plain node, so a replay stops for inner elements at one
      // place only.
      node = std::make_unique<CTemplateNode>(name, &attributes);
    } else {
      node = std::make_unique<CTemplateContentNode>(name, &attributes);
      mInnerContentUsed = true;
    }
  } else {
    node = std::make_unique<CTemplateNode>(name, &attributes);
  }
  CTemplateNode* top = mOpen.back();
  // The bare pointer is taken before the node moves into its parent, which owns it from then on.
  // mOpen holds only such bare pointers.
  CTemplateNode* added = node.get();
  top->AddChild(std::move(node));
  mOpen.push_back(added);
}

// Undoes one RecordStart and must be called once for each. The result says whether a node was
// open.
bool CTemplateParser::RecordEnd(const char* name) {
  const bool popped = !mOpen.empty();
  if (popped) mOpen.pop_back();
  if (mDefinitionName == name) --mNesting;
  return popped;
}

void CTemplateParser::ClearTemplates() {
  // Cleared first, as these pointers lead into the trees that the map destroys on the next line.
  mOpen.clear();
  mMap.Clear();
  mNesting = 0;
  mInnerContentUsed = false;
}

}  // namespace Orvel::AppEngine
