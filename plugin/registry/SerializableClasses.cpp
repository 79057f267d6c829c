/*
 * Builds one table of class identifier, interface identifier and factory, and enters its rows in
 * the runtime registry once per process. Rows for the framework's own classes point at the shared
 * factory of their type. Rows for the plug-in host's classes point at forwarding factories, whose
 * real target arrives through SetHostedClassFactories. Both paths meet in the single object behind
 * HostedFactories, so registering and handing in may happen in either order. A hosted object can
 * be created only once both have been done.
 */
#include "plugin/registry/SerializableClasses.h"

#include <atomic>

#include "core/runtime/TObjectFactory.h"
#include "core/serialization/CDataBuffer.h"
#include "datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "dsp/info/LibraryIdentifiers.h"
#include "math/composite/CBinaryFunctionComposition.h"
#include "math/composite/CBinaryFunctionsCombination.h"
#include "math/composite/CConstantComposition.h"
#include "math/composite/CConstantsCombination.h"
#include "math/composite/CFunctionsCombination.h"
#include "math/composite/CFunctionsComposition.h"
#include "math/composite/TFunctionsOperation.h"
#include "math/functions/CConstant.h"
#include "math/library/TFunction.h"
#include "math/lut/LUTFunctions.h"
#include "math/proxies/CFunctionProxy.h"
#include "math/swept/CSweptCurvesFunction.h"
#include "math/swept/CSweptValues.h"

namespace Orvel::Audio::Plugin {

namespace {

using namespace Orvel::Math;
namespace FL = Orvel::Math::FunctionsLibrary;
using Orvel::DataModel::Objects::CEmptyDynamicPropertyValue;
using Orvel::DataModel::Objects::IDynamicPropertyValue;
using Orvel::Serialization::CDataBuffer;

// One row of the table. The registry key is the pair of identifiers, so a class may have several
// rows as long as the interface differs, as the hosted plug-in value does. The row owns none of
// its pointers.
struct CRegistration {
  const char* classId;
  const char* interfaceId;
  const Runtime::IObjectFactory* factory;
};

// Stands in the registry for a class of the plug-in host and creates through its factory once handed in.
class CHostedClassFactory : public virtual Runtime::IObjectFactory {
 public:
  // The pointer is read once into a local, so the null test and the call use the same factory even
  // if Set runs in between. Without a factory the caller gets null.
  void* CreateObject(const char* classId, const char* interfaceId) const override {
    const Runtime::IObjectFactory* factory = mFactory.load(std::memory_order_acquire);
    return factory != nullptr ? factory->CreateObject(classId, interfaceId) : nullptr;
  }
  // The class identifier serves as the interface identifier too, so this form takes the same path
  // and the same null check as the other.
  void* CreateObject(const char* classId) const override { return CreateObject(classId, classId); }
  // The release store pairs with the acquire load in CreateObject: a thread that sees the new
  // pointer also sees the factory fully built. The factory is not owned and must outlive its use
  // here; null makes the key create nothing again.
  void Set(const Runtime::IObjectFactory* factory) { mFactory.store(factory, std::memory_order_release); }

 private:
  // Starts as null, so a row can be registered before its real factory is known.
  std::atomic<const Runtime::IObjectFactory*> mFactory{nullptr};
};

// Made on first use: the plug-in's entry unit hands the factories in from its own static initialiser, which may
// run before this unit's.
struct CHostedClassFactories {
  // One forwarder for each hosted row, not for each class: the plug-in value is registered under
  // two interfaces, and each of them has a factory of its own.
  CHostedClassFactory pluginValue;
  CHostedClassFactory pluginValueAsPluginValue;
  CHostedClassFactory paramsMappingTable;
};

// The table stores the addresses of these members and SetHostedClassFactories writes to them, so
// both must reach the same object. The language builds a function-local static once, even when
// threads race for the first call.
CHostedClassFactories& HostedFactories() {
  static CHostedClassFactories factories;
  return factories;
}

// The hosted classes' types are not included here, so their identifiers are given as constants and
// not taken from TClassIdentity. They form part of the registry key, so with a different
// identifier the stored objects would find no factory.
constexpr const char* kHostedPluginValueClassId = "{37B3E375-2258-4189-8507-350088B68F4C}";
constexpr const char* kAudioPluginPropertyValueId = Identifiers::kAudioPluginPropertyValue;
constexpr const char* kParamsMappingTableClassId = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";

template <class C, class I>
CRegistration Entry() {
  return {Runtime::TClassIdentity<C>::Get(), Runtime::TInterfaceIdentity<I>::Get(),
          Runtime::TObjectFactory<C, I>::GetInstance()};
}

// The saved files of every build name these classes; the order is the load order of the product.
const CRegistration* GetRegistrations(int& count) {
  // Static, because the caller keeps using the rows after the return. The last three rows hold the
  // addresses of the forwarders, not of the factories behind them, so a factory handed in later
  // takes effect without registering again.
  static const CRegistration registrations[] = {
      Entry<CBinaryFunctionComposition, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Average>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Max>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Min>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Sum>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Difference>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Product>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Power>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Division>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Module>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Distance>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Equality>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::NotEqual>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::LowerThan>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::LowerThanEqual>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::GreaterThan>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::GreaterThanEqual>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::And>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Or>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Modulo>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::X>, IBinaryFunction>(),
      Entry<TBinaryFunction<&FL::Y>, IBinaryFunction>(),
      Entry<CBinaryFunctionProxy, IBinaryFunction>(),
      Entry<CBinaryFunctionsCombination, IBinaryFunction>(),
      Entry<CConstant, IConstant>(),
      Entry<CConstantBinaryFunction, IBinaryFunction>(),
      Entry<CConstantComposition, IConstant>(),
      Entry<CConstantFunction, IFunction>(),
      Entry<CConstantsCombination, IConstant>(),
      Entry<CDataBuffer, CDataBuffer>(),
      Entry<CEmptyDynamicPropertyValue, IDynamicPropertyValue>(),
      Entry<TFunction<&FL::Identity>, IFunction>(),
      Entry<TFunction<&FL::Negate>, IFunction>(),
      Entry<TFunction<&FL::Square>, IFunction>(),
      Entry<TFunction<&FL::SquareRoot>, IFunction>(),
      Entry<TFunction<&FL::Exp>, IFunction>(),
      Entry<TFunction<&FL::Log>, IFunction>(),
      Entry<TFunction<&FL::NormExp>, IFunction>(),
      Entry<TFunction<&FL::NormLog>, IFunction>(),
      Entry<TFunction<&FL::NormExp1>, IFunction>(),
      Entry<TFunction<&FL::NormLog1>, IFunction>(),
      Entry<TFunction<&FL::NormExp2>, IFunction>(),
      Entry<TFunction<&FL::NormLog2>, IFunction>(),
      Entry<TFunction<&FL::NormExp3>, IFunction>(),
      Entry<TFunction<&FL::NormLog3>, IFunction>(),
      Entry<TFunction<&FL::TodB>, IFunction>(),
      Entry<TFunction<&FL::FromdB>, IFunction>(),
      Entry<TFunction<&FL::Not>, IFunction>(),
      Entry<TFunction<&FL::Cos>, IFunction>(),
      Entry<TFunction<&FL::Sin>, IFunction>(),
      Entry<TFunction<&FL::Tan>, IFunction>(),
      Entry<TFunction<&FL::Cosh>, IFunction>(),
      Entry<TFunction<&FL::Sinh>, IFunction>(),
      Entry<TFunction<&FL::Tanh>, IFunction>(),
      Entry<TFunction<&FL::Floor>, IFunction>(),
      Entry<TFunction<&FL::Ceil>, IFunction>(),
      Entry<TFunction<&FL::Round>, IFunction>(),
      Entry<TFunction<&FL::Abs>, IFunction>(),
      Entry<CFunctionProxy, IFunction>(),
      Entry<CFunctionsCombination, IFunction>(),
      Entry<CFunctionsComposition, IFunction>(),
      Entry<CDifferenceOperation, IFunction>(),
      Entry<CProductOperation, IFunction>(),
      Entry<CDivisionOperation, IFunction>(),
      Entry<CSumOperation, IFunction>(),
      Entry<CFloatNearestLUTFunction, IFunction>(),
      Entry<CFloatLinearLUTFunction, IFunction>(),
      Entry<CFloatSplineLUTFunction, IFunction>(),
      Entry<CFloatCircularLUTFunction, IFunction>(),
      Entry<CFloatDeprecatedCircularLUTFunction, IFunction>(),
      Entry<CDoubleNearestLUTFunction, IFunction>(),
      Entry<CDoubleLinearLUTFunction, IFunction>(),
      Entry<CDoubleSplineLUTFunction, IFunction>(),
      Entry<CDoubleCircularLUTFunction, IFunction>(),
      Entry<CSweptCurvesFunction, IBinaryFunction>(),
      Entry<CSweptValues, IFunction>(),
      {kHostedPluginValueClassId, IDynamicPropertyValue::InterfaceId, &HostedFactories().pluginValue},
      {kHostedPluginValueClassId, kAudioPluginPropertyValueId, &HostedFactories().pluginValueAsPluginValue},
      {kParamsMappingTableClassId, IDynamicPropertyValue::InterfaceId, &HostedFactories().paramsMappingTable},
  };
  // Taken from the array itself, so a row added above is registered without any other change.
  count = static_cast<int>(sizeof(registrations) / sizeof(registrations[0]));
  return registrations;
}

}  // namespace

// Each pointer is switched atomically, but the three are not switched as a group: an object
// created meanwhile on another thread may meet one new factory and one old. A further call
// replaces all three, so a member left null turns its key off.
void SetHostedClassFactories(const HostedClassFactories& factories) {
  CHostedClassFactories& hosted = HostedFactories();
  hosted.pluginValue.Set(factories.pluginValue);
  hosted.pluginValueAsPluginValue.Set(factories.pluginValueAsPluginValue);
  hosted.paramsMappingTable.Set(factories.paramsMappingTable);
}

// The static's initialiser does the work, so threads arriving during the first call wait until it
// has finished. The result is kept as well: after a false, later calls return false without trying
// again.
bool RegisterSerializableClasses() {
  // Function-local, so the once-flag is ready whichever static initialiser calls first.
  static const bool complete = [] {
    int count = 0;
    const CRegistration* registrations = GetRegistrations(count);
    bool all = true;
    // A refused registration is no failure in itself: the key is then looked up, and only a key
    // that is absent makes the result false. The loop goes on after a failure, so one bad row does
    // not keep the following ones out of the registry.
    for (int i = 0; i < count; ++i) {
      const CRegistration& r = registrations[i];
      // A class that registered itself from its own unit already holds the key with this factory.
      if (!Runtime::RegisterObjectFactory(r.classId, r.interfaceId, r.factory))
        all = all && Runtime::IsObjectFactoryRegistered(r.classId, r.interfaceId);
    }
    return all;
  }();
  return complete;
}

}  // namespace Orvel::Audio::Plugin
