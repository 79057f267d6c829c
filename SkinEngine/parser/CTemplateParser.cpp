#include "SkinEngine/parser/CTemplateParser.h"

#include "core/attributes/NamedAttributesUtils.h"

namespace Orvel::AppEngine {

using Orvel::Containers::CNamedAttributes;
using Orvel::Containers::IConstNamedAttributes;

namespace {

void CopyAttributes(const IConstNamedAttributes& from, CNamedAttributes& to, const char* except) {
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> names(from.GetNamesIterator());
  std::unique_ptr<Orvel::Containers::IConstValueIterator<const char*>> values(from.GetValuesIterator());
  if (!names || !values) return;
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
    if (except != nullptr && Orvel::Core::CCharString::StrEquals(names->Current(), except)) continue;
    to.SetValue(names->Current(), values->Current());
  }
}

}  // namespace

CTemplateNode::CTemplateNode(const char* name, const IConstNamedAttributes* attributes) : mName(name) {
  if (attributes != nullptr) CopyAttributes(*attributes, mAttributes, nullptr);
}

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

bool CParsedTemplateNodeInstance::ReplayChildren(const IConstNamedAttributes& parameters) {
  if (mWaiting) {
    if (!mWaiting->Replay(parameters)) return false;
    mWaiting.reset();
  }
  while (mPosition < mNode->GetChildCount()) {
    CTemplateNode* child = mNode->GetChild(mPosition++);
    CParsedTemplateNodeInstance* waiting = child->CreateInstance(parameters, mHandler);
    if (waiting != nullptr) {
      mWaiting.reset(waiting);
      return false;
    }
  }
  return true;
}

bool CParsedTemplateNodeInstance::Replay(const IConstNamedAttributes& parameters) {
  if (!mStarted) {
    mStarted = true;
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
  CopyAttributes(attributes, mParameters, nullptr);
}

bool CParsedTemplateRootNodeInstance::Resume() {
  return ReplayChildren(mParameters);
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const IConstNamedAttributes& attributes,
                                                        IParserElementHandler* handler) {
  auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(handler, this, attributes);
  ++mDepth;
  const bool finished = instance->Resume();
  --mDepth;
  if (finished) return nullptr;
  return instance.release();
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id) const {
  return FindRoot(id);
}

CTemplateRootNode* CTemplateParser::CTemplatesMap::FindRoot(const char* id) const {
  if (id == nullptr) return nullptr;
  const auto it = mTemplates.find(id);
  return it != mTemplates.end() ? it->second.get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Detach(const char* id) {
  if (id == nullptr) return nullptr;
  const auto it = mTemplates.find(id);
  if (it == mTemplates.end()) return nullptr;
  CTemplateRootNode* root = it->second.release();
  mTemplates.erase(it);
  return root;
}

CTemplateRootNode* CTemplateParser::CTemplatesMap::Add(const char* id, std::unique_ptr<CTemplateRootNode> root) {
  CTemplateRootNode* node = root.get();
  mTemplates[id] = std::move(root);
  return node;
}

CTemplateParser::CTemplateParser(const char* definitionName, const char* innerContentName,
                                 Orvel::Core::IMessageLog* log)
    : mDefinitionName(definitionName != nullptr ? definitionName : ""),
      mInnerContentName(innerContentName != nullptr ? innerContentName : ""),
      mLog(log) {}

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
  CopyAttributes(attributes, root->GetAttributes(), "id");
  mOpen.push_back(mMap.Add(id, std::move(root)));
}

bool CTemplateParser::EndDefinition() {
  if (!mOpen.empty()) mOpen.pop_back();
  mInnerContentUsed = false;
  return true;
}

void CTemplateParser::RecordStart(const char* name, const IConstNamedAttributes& attributes) {
  if (mDefinitionName == name) ++mNesting;
  if (mOpen.empty()) return;
  std::unique_ptr<CTemplateNode> node;
  if (mInnerContentName.Length() > 0 && mInnerContentName == name && mNesting == 0) {
    if (mInnerContentUsed) {
      if (mLog != nullptr) {
        Orvel::Core::CCharString message(mInnerContentName);
        message.Append(": cannot be used multiple times within a TEMPLATE");
        mLog->AddMessage(Orvel::Core::kMessageWarning, message.GetText(), 0);
      }
      node = std::make_unique<CTemplateNode>(name, &attributes);
    } else {
      node = std::make_unique<CTemplateContentNode>(name, &attributes);
      mInnerContentUsed = true;
    }
  } else {
    node = std::make_unique<CTemplateNode>(name, &attributes);
  }
  CTemplateNode* top = mOpen.back();
  CTemplateNode* added = node.get();
  top->AddChild(std::move(node));
  mOpen.push_back(added);
}

bool CTemplateParser::RecordEnd(const char* name) {
  const bool popped = !mOpen.empty();
  if (popped) mOpen.pop_back();
  if (mDefinitionName == name) --mNesting;
  return popped;
}

void CTemplateParser::ClearTemplates() {
  mOpen.clear();
  mMap.Clear();
  mNesting = 0;
  mInnerContentUsed = false;
}

}  // namespace Orvel::AppEngine
