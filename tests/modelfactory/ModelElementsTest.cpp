// The object elements: ids, requests, the objects and forms they add, bindings and messages.
#include <string>
#include <utility>

#include "SkinEngine/model/CSkinModelExposure.h"
#include "datamodel/objects/CEnumToText.h"
#include "tests/modelfactory/ModelFactoryFixture.h"

namespace OrvelTest {
namespace {

using namespace Orvel;
namespace SO = AppEngine::SkinObject;

// Which interfaces an id offers: writable and read-only forms of each kind.
std::string Kinds(AppEngine::ISkinModel& model, const char* id) {
  // The checks append in a fixed order with a blank after each word, and the result is compared as
  // one string, so reordering them breaks every row of kElements. An id the model doesn't know
  // gives an empty string.
  const AppEngine::ISkinDynamicObjectsDictionary* objects = &model.GetObjects();
  std::string kinds;
  if (AppEngine::FindSkinModelObject<SO::Param>(objects, id, false) != nullptr) kinds += "param ";
  if (AppEngine::FindSkinModelObject<SO::ConstParam>(objects, id, false) != nullptr) kinds += "const-param ";
  if (AppEngine::FindSkinModelObject<SO::Curve>(objects, id, false) != nullptr) kinds += "curve ";
  if (AppEngine::FindSkinModelObject<SO::ConstCurve>(objects, id, false) != nullptr) kinds += "const-curve ";
  if (AppEngine::FindSkinModelObject<SO::Surface>(objects, id, false) != nullptr) kinds += "surface ";
  if (AppEngine::FindSkinModelObject<SO::ConstSurface>(objects, id, false) != nullptr) kinds += "const-surface ";
  if (AppEngine::FindSkinModelObject<SO::String>(objects, id, false) != nullptr) kinds += "string ";
  if (AppEngine::FindSkinModelObject<SO::CustomProperty>(objects, id, false) != nullptr) kinds += "property ";
  return kinds;
}

// One row serves two tests: the element is parsed without an id to provoke missingId, and with one
// to see which kinds it offers.
struct ElementCase {
  const char* element;  // the element's name and attributes other than "id"
  // The whole log text, since Count compares complete messages and not parts of them.
  const char* missingId;
  // Must match the output of Kinds exactly, including its order and the trailing blank.
  const char* kinds;
};

// Plain elements offer a writable and a read-only form, while computed ones offer only the
// read-only form. The messages don't always name what is created: CURVE_VALUE_PARAM yields a
// parameter but complains about a curve.
const ElementCase kElements[] = {
    {"PARAM max='1'", "Cannot create parameter, id field is empty.", "param const-param "},
    {"FORMULA_PARAM formula='2'", "Cannot create param, id field is empty.", "const-param "},
    {"CURVE", "Cannot create curve, id field is empty.", "curve const-curve "},
    {"FORMULA_CURVE formula='x*2'", "Cannot create curve, id field is empty.", "const-curve "},
    {"CURVE_VALUE_PARAM curve_id='k' x_param_id='p'", "Cannot create curve, id field is empty.", "const-param "},
    {"FORMULA_SURFACE formula='x*y'", "Cannot create surface, id field is empty.", "const-surface "},
    {"SURFACE_VALUE_PARAM surface_id='s' x_param_id='p' y_param_id='p'", "Cannot create surface, id field is empty.",
     "const-param "},
    {"STRING", "Cannot create string, id field is empty.", "string "},
    {"PROPERTY", "Cannot create property, id field is empty.", "property "},
};
// Supplies the p, k and s that the value parameter rows refer to. The element under test is called
// o, so the ids don't clash.
const char* kSources = "<PARAM id='p' max='9'/><CURVE id='k'/><FORMULA_SURFACE id='s' formula='x+y'/>";

TEST_F(ModelFactoryTest, ElementsWithoutIdFailWithTheirMessage) {
  for (const ElementCase& c : kElements) {
    // A missing id and an empty one must fail alike.
    for (const char* id : {"", " id=''"}) {
      log.Clear();
      EXPECT_FALSE(Parse(std::string("<") + c.element + id + "/>", false)) << c.element;
      EXPECT_EQ(Count(c.missingId), 1) << c.element;
    }
  }
}

TEST_F(ModelFactoryTest, ElementsCreateOnlyRequestedIdsInTheirForm) {
  for (const ElementCase& c : kElements) {
    log.Clear();
    // Each row needs an empty model, because o would already exist from the row before. The
    // builder is declared after the model it fills and is therefore destroyed first.
    AppEngine::CSkinModel fresh(nullptr, nullptr, &log);
    AppEngine::CSkinModelFactory builder(&log, &parser, &fresh, nullptr, nullptr);
    const std::string body = std::string(kSources) + "<" + c.element + " id='o'/>";
    // Nothing requested: nothing created, no failure.
    EXPECT_TRUE(ParseUnrequested(body, &builder)) << c.element;
    EXPECT_EQ(fresh.GetObjects().Find("o"), nullptr) << c.element;
    EXPECT_EQ(Messages(Core::kMessageError).size(), 0u) << c.element;

    // The sources are requested along with o; a value parameter whose curve or parameter was not
    // created would fail to bind at the model's end. The same body can be parsed again because the
    // first run left no object behind.
    for (const char* id : {"o", "p", "k", "s"}) fresh.GetExposure().Request(id);
    EXPECT_TRUE(ParseUnrequested(body, &builder)) << c.element;
    EXPECT_EQ(Kinds(fresh, "o"), c.kinds) << c.element;
    EXPECT_EQ(Messages(Core::kMessageError).size(), 0u) << c.element;
    // The same id again: the model refuses it.
    ParseUnrequested(std::string("<") + c.element + " id='o'/>", &builder);
    EXPECT_EQ(Count("'o' : this object identifier already exists, use another identifier."), 1) << c.element;
  }
}

TEST_F(ModelFactoryTest, ParamValueStartsAtTheClampedDefault) {
  ASSERT_TRUE(
      Parse("<PARAM id='a' min='0' max='10'/><PARAM id='b' min='0' max='10' default='20'/>"
            "<CURVE id='c' y_default='0.5'/><STRING id='s'/>",
            false));
  EXPECT_DOUBLE_EQ(Find<SO::Param>("a")->GetValue(), 0);
  // The value is clamped to the maximum of 10, while the description checked next keeps the
  // default of 20 as written.
  EXPECT_DOUBLE_EQ(Find<SO::Param>("b")->GetValue(), 10);
  EXPECT_DOUBLE_EQ(Find<SO::Param>("b")->GetInfo().GetDefault(), 20);
  // A curve without points answers its y default wherever it is asked, here at x = 123.
  EXPECT_DOUBLE_EQ(Find<SO::Curve>("c")->GetValue().GetValue(123), 0.5);
  EXPECT_STREQ(Find<SO::String>("s")->GetValue(), "");
}

// Every reference here stands before the object it names, which works because binding waits for
// the end of the model.
TEST_F(ModelFactoryTest, ReferencesBindAtModelEndWhateverTheOrder) {
  ASSERT_TRUE(
      Parse("<FORMULA_PARAM id='f' formula='gain*2 + shape(1) + map(1, 2)'/>"
            "<FORMULA_CURVE id='shape' variable='t' formula='t*gain'/>"
            "<CURVE_VALUE_PARAM id='v' curve_id='shape' x_param_id='gain'/>"
            "<SURFACE_VALUE_PARAM id='w' surface_id='map' x_param_id='gain' y_param_id='gain'/>"
            "<FORMULA_SURFACE id='map' formula='x*y'/><PARAM id='gain' max='10' default='3'/>",
            false));
  // With gain 3: gain*2 is 6, shape(1) is 1*3 = 3 and map(1, 2) is 1*2 = 2.
  EXPECT_DOUBLE_EQ(Find<SO::ConstParam>("f")->GetValue(), 6 + 3 + 2);
  // The parameter feeds both the x position and the formula of the curve, so shape(3) is 3*3; the
  // surface gives the same with map(3, 3).
  EXPECT_DOUBLE_EQ(Find<SO::ConstParam>("v")->GetValue(), 9);
  EXPECT_DOUBLE_EQ(Find<SO::ConstParam>("w")->GetValue(), 9);
  // No second parse: the bound objects follow the parameter. At 4 the sum is 8 + 4 + 2, and the
  // curve value 4*4.
  Find<SO::Param>("gain")->SetValue(4);
  EXPECT_DOUBLE_EQ(Find<SO::ConstParam>("f")->GetValue(), 8 + 4 + 2);
  EXPECT_DOUBLE_EQ(Find<SO::ConstParam>("v")->GetValue(), 16);
}

TEST_F(ModelFactoryTest, PrePassRequestsFormulaNamesWithDefaultVariables) {
  const std::string path = Write(
      "<FORMULA_CURVE id='shape' variable='t' formula='t*gain' exposed='true'/><PARAM id='gain'/><PARAM id='t'/>");
  // Only the pre-pass runs, so the test looks at requests and not at objects.
  ASSERT_TRUE(factory->PreParseModel(path.c_str()));
  auto& exposure = model.GetExposure();
  // Requested through its own exposed attribute; gain below gets its request from the formula.
  EXPECT_TRUE(exposure.IsRequested("shape"));
  EXPECT_TRUE(exposure.IsRequested("gain"));
  EXPECT_TRUE(exposure.IsRequested("t"));  // compiled with x as the variable, t is a name
  // The default variable of a curve formula is not taken for an object's name.
  EXPECT_FALSE(exposure.IsRequested("x"));
}

TEST_F(ModelFactoryTest, InvalidFormulasFailEvenWhenNobodyAsksForThem) {
  // Balanced and worth 1, yet refused: nesting of 300 levels counts as an invalid formula.
  const std::string deep = std::string(300, '(') + "1" + std::string(300, ')');
  const struct {
    std::string element;
    const char* message;
  } cases[] = {
      {"<FORMULA_PARAM id='f' formula='1 +'/>", "Cannot create param, invalid formula."},
      {"<FORMULA_PARAM id='f'/>", "Cannot create param, invalid formula."},
      {"<FORMULA_PARAM id='f' formula='" + deep + "'/>", "Cannot create param, invalid formula."},
      {"<FORMULA_CURVE id='f' formula='x +* 2'/>", "Cannot create curve, invalid formula."},
      {"<FORMULA_SURFACE id='f' formula='" + deep + "'/>", "Cannot create surface, invalid formula."},
  };
  for (const auto& c : cases) {
    log.Clear();
    // The parse pass compiles a formula before it matters whether the id is wanted, so an
    // unrequested element still fails.
    EXPECT_FALSE(ParseUnrequested(c.element)) << c.element;
    EXPECT_EQ(Count(c.message), 1) << c.element;
    log.Clear();
    EXPECT_FALSE(factory->PreParseModel(Write(c.element).c_str())) << c.element;
    // The pre-pass words the same fault differently and leads with the object's id, which is why
    // the log is cleared between the two passes.
    EXPECT_EQ(Count("f: cannot create object (invalid formula)"), 1) << c.element;
  }
  EXPECT_FALSE(Has("f"));
}

// Neither value parameter names its x parameter. The elements fail, but the parse goes on to the
// model's end, where the links already queued for them still run.
TEST_F(ModelFactoryTest, ValueParamsWithAMissingSourceFailButKeepWhatWasQueued) {
  EXPECT_FALSE(
      Parse("<CURVE_VALUE_PARAM id='v' curve_id='c'/><CURVE id='c' y_default='4'/>"
            "<SURFACE_VALUE_PARAM id='w' surface_id='s' y_param_id='p'/>",
            false));
  EXPECT_EQ(Count("Cannot create curve, an id field is missing."), 1);
  EXPECT_EQ(Count("Cannot create surface, an id field is missing."), 1);
  ASSERT_TRUE(Has("v"));
  EXPECT_DOUBLE_EQ(Find<SO::ConstParam>("v")->GetInfo().GetDefault(), 4);  // the curve's y description, linked
  // The surface's own link ran too and found no object of that name.
  EXPECT_EQ(Count("s: Unknown identifier (object does not exist)."), 1);
}

TEST_F(ModelFactoryTest, EnumerationListsArePublishedAndOutliveNothingTheyFeed) {
  ASSERT_TRUE(
      Parse("<PARAM id='mode' type='enumeration' enum_values='Off;On'/>"
            "<CURVE id='c' x_type='enumeration' x_enum_values='A;B;C'/>",
            false));
  // The names of an enumeration become a string object of their own, called after the element with
  // ".enum_values" appended.
  auto* list = Find<SO::String>("mode.enum_values");
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->GetInfo().GetName(), "Enum Values");
  // For a prefixed description the prefix follows the id directly, without a dot: "c" + "x_" +
  // ".enum_values".
  EXPECT_NE(Find<SO::String>("cx_.enum_values"), nullptr);
  SO::Param* mode = Find<SO::Param>("mode");
  char* text = nullptr;
  mode->GetInfo().GetValueToText()->ToText(text, 1);
  EXPECT_STREQ(text, "On");
  delete[] text;
  // The description reads its names through the published string, so a new list shows at once in
  // the next conversion.
  list->SetValue("Quiet;Loud");
  mode->GetInfo().GetValueToText()->ToText(text, 1);
  EXPECT_STREQ(text, "Loud");
  delete[] text;
  // Three names counted from minimum 0 end at 2, although the element gives no maximum.
  EXPECT_DOUBLE_EQ(Find<SO::Curve>("c")->GetInfo().GetXInfo().GetMax(), 2);
  // Destroying the model newest first must leave no list behind its description (ASan watches).
  model.Clear();
}

// A negative minimum: the list written later shows the values as the element's own list did (the first name stands
// for the minimum rounded the same way on both paths).
TEST_F(ModelFactoryTest, EnumerationListsWrittenLaterNameValuesAsTheElementDid) {
  // Three names from -1 stand for -1, 0 and 1, which agrees with the stated maximum.
  ASSERT_TRUE(Parse("<PARAM id='e' type='enumeration' min='-1' max='1' enum_values='A;B;C'/>", false));
  SO::Param* param = Find<SO::Param>("e");
  ASSERT_NE(param, nullptr);
  // Renders the three values one after the other, each closed by a semicolon, so that a missing
  // text shows up as an empty piece and does not shift the others.
  auto texts = [&] {
    std::string all;
    for (const double value : {-1.0, 0.0, 1.0}) {
      char* text = nullptr;
      param->GetInfo().GetValueToText()->ToText(text, value);
      all += std::string(text != nullptr ? text : "") + ";";
      delete[] text;
    }
    return all;
  };
  const std::string fromElement = texts();
  EXPECT_EQ(fromElement, "A;B;C;");
  // The same names again, but now through the published string instead of the element's attribute;
  // a list that counted from 0 here would shift the texts by one.
  Find<SO::String>("e.enum_values")->SetValue("A;B;C");
  EXPECT_EQ(texts(), fromElement);
  model.Clear();
}

}  // namespace
}  // namespace OrvelTest
