// The classes a plug-in library registers at load, looked up the way saved files look them up.
#include <gtest/gtest.h>

#include <memory>

#include "core/runtime/CObjectsFactory.h"
#include "core/serialization/CDataBuffer.h"
#include "datamodel/objects/IDynamicPropertyValue.h"
#include "math/functions/IBinaryFunction.h"
#include "math/functions/IConstant.h"
#include "math/functions/IFunction.h"
#include "plugin/init/LibraryInit.h"
#include "plugin/registry/SerializableClasses.h"
#include "pluginhost/HostedClasses.h"
#include "pluginhost/IAudioPluginPropertyValue.h"

namespace {

using Orvel::Runtime::CObjectsFactory;
using Orvel::Serialization::ITypeSerializable;

// Interface identifiers as saved files carry them.
constexpr const char kConstant[] = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
constexpr const char kFunction[] = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
constexpr const char kBinary[] = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
constexpr const char kDynamic[] = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
constexpr const char kDataBuffer[] = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
constexpr const char kPluginValue[] = "{1CB9A905-C305-400d-8779-1D74B17255AB}";

// The registry key is the pair of both identifiers, so a class may have one row per interface.
struct Row {
  const char* classId;
  const char* interfaceId;
};

// The full expected content of the registry. One class identifier stands here twice, under
// kDynamic and kPluginValue, and counts as two entries. The data buffer is the row whose class and
// interface identifiers are the same. A class added to or removed from the library needs its row
// changed here, or the count no longer matches.
const Row kRows[] = {
    {"{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", kBinary},   {"{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", kBinary},
    {"{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", kBinary},   {"{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", kBinary},
    {"{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", kBinary},   {"{B32E9916-D75D-4a9f-B240-C07B49A87E16}", kBinary},
    {"{6CD1764A-CCA1-4872-B522-E5D286388A08}", kBinary},   {"{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", kBinary},
    {"{B5669294-5F80-4c67-B405-5D4B61363532}", kBinary},   {"{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", kBinary},
    {"{9704DD1D-629D-45ea-AB62-D54657D47EC9}", kBinary},   {"{63B8D979-D152-438a-87B6-B48231AA2B6E}", kBinary},
    {"{BA4B3571-18B4-41af-90BE-C43889CFB186}", kBinary},   {"{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", kBinary},
    {"{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", kBinary},   {"{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", kBinary},
    {"{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", kBinary},   {"{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", kBinary},
    {"{31547569-62DE-4f2d-817B-E272ACD7E188}", kBinary},   {"{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", kBinary},
    {"{665E9CCB-3130-40d1-A010-CF45501EF826}", kBinary},   {"{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", kBinary},
    {"{3F409A8F-20F5-4531-80DA-99441215C125}", kBinary},   {"{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", kBinary},
    {"{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kConstant}, {"{D21815E0-885C-4996-B493-90E08E953055}", kBinary},
    {"{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kConstant}, {"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kFunction},
    {"{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kConstant}, {kDataBuffer, kDataBuffer},
    {"{161949FE-1A10-44e5-80F6-0B946CA65F5B}", kDynamic},  {"{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", kFunction},
    {"{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", kFunction}, {"{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", kFunction},
    {"{9BA5267D-D300-4315-8C25-BDF46423F139}", kFunction}, {"{40211AEA-B310-4254-BE94-B7E5B99CE707}", kFunction},
    {"{7367BBAB-A156-48b9-A512-4F1912C56839}", kFunction}, {"{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", kFunction},
    {"{94E073D9-BACD-49be-B08C-A70980F5E84E}", kFunction}, {"{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kFunction},
    {"{10DF14BD-357A-4458-905B-369AD2FD8B21}", kFunction}, {"{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", kFunction},
    {"{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", kFunction}, {"{F9CA1474-22AE-400b-AFC8-D9A077738A81}", kFunction},
    {"{7F4CF089-3DF2-40e4-83F3-736603B40160}", kFunction}, {"{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", kFunction},
    {"{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", kFunction}, {"{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", kFunction},
    {"{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", kFunction}, {"{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", kFunction},
    {"{4E0F4888-B561-4e5a-9563-315B667D1E18}", kFunction}, {"{83C7C189-D7BB-4b92-899F-892D82545E44}", kFunction},
    {"{07429AE8-D018-4df8-B2F3-C9534773818F}", kFunction}, {"{37350F24-0D6A-43ac-BAF2-EC78838DA237}", kFunction},
    {"{D40F8690-718C-4618-8C0F-0557C0DE4093}", kFunction}, {"{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", kFunction},
    {"{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", kFunction}, {"{7D162F87-5903-4052-9DE6-1A40211A5812}", kFunction},
    {"{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunction}, {"{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kFunction},
    {"{C6B18AB7-10C4-46c3-975E-91255060ECA9}", kFunction}, {"{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", kFunction},
    {"{3D5E106B-C306-476c-8817-24E755168A5C}", kFunction}, {"{41B8F3B2-540C-4c85-B874-FFA435C71129}", kFunction},
    {"{B8280134-87FF-44ae-809E-1B645160B214}", kFunction}, {"{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", kFunction},
    {"{1AB22102-22F5-45b9-BDAF-54B85C61968F}", kFunction}, {"{CBE364D9-829B-4dd4-91B0-69DE39D28923}", kFunction},
    {"{AAC13163-0B6E-4a60-A1BE-257878A0B336}", kFunction}, {"{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", kFunction},
    {"{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}", kFunction}, {"{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}", kFunction},
    {"{629B2D7F-DC01-4b8f-807A-404F3C396155}", kFunction}, {"{F659F5AF-E3E2-455d-82B7-F07A47473B31}", kFunction},
    {"{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", kBinary},   {"{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", kFunction},
    {"{37B3E375-2258-4189-8507-350088B68F4C}", kDynamic},  {"{37B3E375-2258-4189-8507-350088B68F4C}", kPluginValue},
    {"{D0A22DA4-83B1-4dd4-A037-7509D066EE26}", kDynamic},
};
// Taken from the array's size, so it follows the table when rows are added.
constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// The created object, seen through the interface it was asked for, as its serializable base.
std::unique_ptr<ITypeSerializable> Adopt(void* created, const char* interfaceId) {
  // A null result passes through as null, so the tests can assert on it.
  if (created == nullptr) return nullptr;
  // Makes the comparisons below go by content; comparing two const char pointers would compare
  // addresses.
  const std::string id = interfaceId;
  // A void pointer carries no type, so it must be cast back to the very interface it was created
  // for. Only then does the conversion to ITypeSerializable adjust the address correctly. The
  // returned pointer owns the object and deletes it through that base.
  if (id == kConstant) return std::unique_ptr<ITypeSerializable>(static_cast<Orvel::Math::IConstant*>(created));
  if (id == kFunction) return std::unique_ptr<ITypeSerializable>(static_cast<Orvel::Math::IFunction*>(created));
  if (id == kBinary) return std::unique_ptr<ITypeSerializable>(static_cast<Orvel::Math::IBinaryFunction*>(created));
  if (id == kPluginValue)
    return std::unique_ptr<ITypeSerializable>(
        static_cast<Orvel::Audio::PluginHost::IAudioPluginPropertyValue*>(created));
  if (id == kDynamic)
    return std::unique_ptr<ITypeSerializable>(static_cast<Orvel::DataModel::Objects::IDynamicPropertyValue*>(created));
  // Whatever matches none of the identifiers above is treated as a data buffer. Pass kDataBuffer
  // here or one of the others; an object of another interface would be cast to the wrong type. A
  // new interface in kRows needs its own branch before this line.
  return std::unique_ptr<ITypeSerializable>(static_cast<Orvel::Serialization::CDataBuffer*>(created));
}

// Fills the registry through the library's own start-up instead of registering classes by hand, so
// the tests see what a loaded plug-in would see.
class LibraryRegistry : public ::testing::Test {
 protected:
  // Runs before each test, while the registry is one shared instance. Within one process the later
  // tests therefore initialise a registry that is already filled, and this must succeed as well.
  void SetUp() override {
    // The hosted classes are installed before the library is initialised, and the table and the
    // count cover the registry as it stands after both steps.
    Orvel::Audio::PluginHost::InstallHostedClasses();
    ASSERT_TRUE(Orvel::Audio::Plugin::InitializeLibrary());
  }
  CObjectsFactory& Registry() { return *CObjectsFactory::GetInstance(); }
};

TEST_F(LibraryRegistry, HoldsExactlyTheLibraryClassesEachCreatingItsOwnClass) {
  // The equal count together with a successful lookup of each row gives "exactly": a missing class
  // fails its lookup, and an extra one raises the count above the table.
  EXPECT_EQ(Registry().GetCount(), kRowCount);
  for (const Row& row : kRows) {
    EXPECT_TRUE(Registry().IsRegistered(row.classId, row.interfaceId)) << row.classId;
    std::unique_ptr<ITypeSerializable> object =
        Adopt(Registry().CreateObject(row.classId, row.interfaceId), row.interfaceId);
    // Fatal, because the next line uses the object.
    ASSERT_NE(object, nullptr) << row.classId;
    // The created object must report the identifier it was looked up by. This catches two classes
    // registered under each other's identifiers, which the lookup alone would let through.
    EXPECT_STREQ(object->GetClassId(), row.classId);
  }
}

TEST_F(LibraryRegistry, InitialisingAgainAddsNothing) {
  // SetUp has already initialised the library, so this is a repeated call. It must report success
  // and leave the count as it was.
  EXPECT_TRUE(Orvel::Audio::Plugin::InitializeLibrary());
  EXPECT_EQ(Registry().GetCount(), kRowCount);
}

TEST_F(LibraryRegistry, LooksUpWholeKeysByteForByte) {
  const char* average = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
  // Each row is wrong in one way, while most of its parts are known to the registry. The
  // letter-case rows differ in 4f6e against 4F6E, and in 413b against 413B. The same GUID to a
  // human reader is a different key here, so the spelling used in saved files must be kept as it
  // is.
  const Row misses[] = {
      {average, kFunction},                                 // registered, but for another interface
      {"{9038848C-7E52-4F6E-AE4A-ED90434DA85A}", kBinary},  // class id in another letter case
      {average, "{C3FE0CFA-7AAC-413B-B803-A9B885B86EE1}"},  // interface id in another letter case
      {kDataBuffer, kConstant},                             // a class under an interface it lacks
      {"{37B3E375-2258-4189-8507-350088B68F4C}", kConstant},
      {"", ""},
      {nullptr, kBinary},
  };
  for (const Row& miss : misses) {
    // Both ways of asking must agree: a key that is not registered also creates nothing.
    EXPECT_FALSE(Registry().IsRegistered(miss.classId, miss.interfaceId)) << miss.classId << " " << miss.interfaceId;
    EXPECT_EQ(Registry().CreateObject(miss.classId, miss.interfaceId), nullptr) << miss.classId;
  }
  // The one-identifier form asks for the class under its own identifier: only the data buffer is kept so.
  std::unique_ptr<ITypeSerializable> buffer = Adopt(Registry().CreateObject(kDataBuffer), kDataBuffer);
  // The short form works for the data buffer because its class and interface identifiers are
  // equal.
  ASSERT_NE(buffer, nullptr);
  EXPECT_STREQ(buffer->GetClassId(), kDataBuffer);
  // This class is registered under kBinary and not under its own identifier, so the short form
  // finds nothing although the class exists.
  EXPECT_EQ(Registry().CreateObject(average), nullptr);
}

// Answers every request with a marker, so a lookup that reached it would show.
class CIntruderFactory : public Orvel::Runtime::IObjectFactory {
 public:
  // Returns its own address, which the test can recognise; no object is created. The const_cast is
  // needed because the method is const and the result is a plain void pointer.
  void* CreateObject(const char*, const char*) const override { return const_cast<CIntruderFactory*>(this); }
  void* CreateObject(const char*) const override { return const_cast<CIntruderFactory*>(this); }
};

TEST_F(LibraryRegistry, FirstRegistrationOfAKeyWins) {
  // Static, so that the address handed to the registry stays valid after the test returns.
  static const CIntruderFactory intruder;
  const char* average = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
  // The key was taken during SetUp, so registering it again must return false and leave the first
  // factory in place.
  EXPECT_FALSE(Orvel::Runtime::RegisterObjectFactory(average, kBinary, &intruder));
  void* created = Registry().CreateObject(average, kBinary);
  // Had the second factory replaced the first, the lookup would return the address of intruder.
  EXPECT_NE(created, &intruder);
  std::unique_ptr<ITypeSerializable> object = Adopt(created, kBinary);
  ASSERT_NE(object, nullptr);
  // Beyond not being the marker, the object must still be of the class first registered under the
  // key.
  EXPECT_STREQ(object->GetClassId(), average);
  // The refused registration must not leave an entry behind either.
  EXPECT_EQ(Registry().GetCount(), kRowCount);
}

}  // namespace
