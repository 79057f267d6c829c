// A skin model's state reader over arbitrary documents, as complete and as partial streams: the load always
// completes, a parameter stays finite inside its range and a collection count within the item cap.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "SkinEngine/model/CSkinModel.h"
#include "SkinEngine/model/CollectionCount.h"
#include "core/xml/CXmlDataObject.h"
#include "datamodel/objects/CCaptureCurve.h"
#include "datamodel/objects/CCaptureCustomProperty.h"
#include "datamodel/objects/CCaptureParam.h"
#include "datamodel/objects/CCaptureString.h"
#include "tests/support/PartialReadView.h"

namespace {

// Reads the input as an XML document into a skin model holding one object of each kind, then
// checks what the load left behind. Input that does not load as a document ends the run early. The
// objects are added and made persistent before the read, and pointers to the parameter and the
// collection are kept so that their values can be checked afterwards. A failed check aborts.
void Check(bool condition) {
  if (!condition) std::abort();
}

class CCollection : public virtual Orvel::DataModel::ICollection {
 public:
  int GetCount() const override { return mCount; }
  void SetCount(int count) override { mCount = count; }
  Orvel::Core::IEventProvider& GetCountChangedEvent() override { return mEvent; }
  Orvel::Core::IEventProvider& GetItemsChangedEvent() override { return mEvent; }
  void Disconnect() override {}

 private:
  int mCount = 1;
  Orvel::Core::CEventProvider mEvent;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvel;
  Serialization::CXmlDataObject document("Preset", 0);
  if (!document.LoadFromBuffer(reinterpret_cast<const char*>(data), size)) return 0;

  AppEngine::CSkinModel model(nullptr, nullptr, nullptr);
  auto* param = new DataModel::Objects::CCaptureParam();
  // Sets the upper end of the 0 to 10 range that the check after the load relies on; change both
  // together.
  param->GetInfo().SetMax(10);
  model.AddParam("a", param, 1, 1);
  model.AddCurve("c", new DataModel::Objects::CCaptureCurve(), 1, 1);
  model.AddString("s", new DataModel::Objects::CCaptureString(), 1, 1);
  model.AddCustomProperty("p", new DataModel::Objects::CCaptureCustomProperty(), 1, 1);
  auto* collection = new CCollection();
  model.AddCollection("l", static_cast<DataModel::ICollection*>(collection), 1);
  for (const char* id : {"a", "c", "s", "p", "l"}) model.MakePersistent(id, false);
  model.SetEnabled(true);

  // The parity of the size picks the stream form, so no input byte is spent on it and the whole
  // input stays the document: 120 bytes are read complete, 121 through the partial view.
  if (size % 2 == 0) {
    model.DeSerialize(document);
  } else {
    model.DeSerialize(OrvelTest::CPartialView(document));
  }
  const double value = param->GetValue();
  Check(std::isfinite(value) && value >= 0 && value <= 10);
  Check(collection->GetCount() >= 0 && collection->GetCount() <= AppEngine::kMaxCollectionCount);
  Check(model.IsEnabled());
  // Comes after the checks, which still use the objects handed to the model.
  model.Clear();
  return 0;
}
