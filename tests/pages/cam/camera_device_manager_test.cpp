// The device camera's description as the camera entries read it: the look-up of an interface's
// devices under both shapes of "apiMap", the readers' defaults for an absent object against absent for
// a missing key, text that does not decode, and the modules as scripts require them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pages/cam/camera_device_manager.h"
#include "pages/cam/camera_properties.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::pages::cam {
namespace {

using value::Value;

// Feeds camera descriptions as JSON text to CameraDeviceManager and checks what comes back at each
// step: Init decodes the text, the look-ups pick a device by interface and id, and static readers
// take single values out of it. The manager keeps the last description, so the order of Init and
// look-up decides the answers. Many checks turn on the difference between an empty map and an
// absent value, which is why IsEmptyMap rejects anything that is not a table. The last test takes
// the same path from a script.
bool IsEmptyMap(const Value& v) {
  const value::TablePtr table = v.asTable();
  return table && table->empty();
}

// Gives a readable placeholder when the id is not text, so a failed look-up appears as a mismatch
// in the test output and not as a null dereference.
std::string IdOf(const Value& device) {
  const std::string* id = CameraDeviceManager::DevGetCameraId(device).asString();
  return id ? *id : "<no id>";
}

class CameraDeviceManagerTest : public ::testing::Test {
 protected:
  // One manager serves the whole test, and each Init replaces the description before it. The test
  // of the state before Init relies on getting a manager that has not been filled.
  CameraDeviceManager& devices = runtime::Current().Get<CameraDeviceManager>();
  // A device without "pos" and "chs", one with everything.
  static constexpr const char* kDescription = R"({"api": "2", "apiMap": {"2": [
      {"id": "0", "t": 2},
      {"id": "1", "pos": 1, "t": 4, "chs": {"z": true, "sz": false, "maxz": 8, "zval": 1.5,
                                          "preSizes": [{"w": 1280, "h": 720}, {"w": 640, "h": 480}]}}]}})";
};

// Data is absent while the look-ups, GetCameraAPI included, already give an empty map. After text
// that fails to decode it is the other way round for these two: Data is an empty map and
// GetCameraAPI is absent.
TEST_F(CameraDeviceManagerTest, BeforeInitTheDescriptionReadersAnswerAnEmptyMap) {
  EXPECT_TRUE(devices.Data().isAbsent());
  EXPECT_TRUE(IsEmptyMap(devices.GetCameraAPI()));
  EXPECT_TRUE(IsEmptyMap(devices.GetAllDevices(Value("2"))));
  EXPECT_TRUE(IsEmptyMap(devices.GetCameraDevice(Value("2"), Value("0"))));
  EXPECT_TRUE(IsEmptyMap(devices.GetCameraDevice2(Value("0"))));
}

TEST_F(CameraDeviceManagerTest, DevicesAreFoundByInterfaceAndIdInKindAndValue) {
  struct Case {
    const char* what;
    const char* description;
    Value api;  // absent: GetCameraDevice2
    Value id;
    const char* found;  // null: an empty map
  };
  // Keys match by kind as well as value: the number 2 does not find the key "2", and the id 0 does
  // not find "0". When "apiMap" is a list, the interface is a position counted from 1, so
  // interface 2 in [[], [...]] selects the second list. When an id occurs twice, the first device
  // wins.
  const Case cases[] = {
      {"by the interface \"api\" names", kDescription, Value(), Value("1"), "1"},
      {"by an interface named as text", kDescription, Value("2"), Value("0"), "0"},
      {"the first of two with the id", R"({"api": "2", "apiMap": {"2": [{"id": "0", "t": 1}, {"id": "0"}]}})",
       Value("2"), Value("0"), "0"},
      {"an unknown id", kDescription, Value(), Value("7"), nullptr},
      {"the number 0 is not the text \"0\"", kDescription, Value(), Value::integer(0), nullptr},
      {"a text interface where the map is keyed so, asked by number", kDescription, Value::integer(2),
       Value("0"), nullptr},
      {"a numbered interface: the list at its position",
       R"({"api": 2, "apiMap": [[], [{"id": "0"}, {"id": "1"}]]})", Value(), Value("1"), "1"},
      {"a numbered interface over a map keyed by text", R"({"api": 2, "apiMap": {"2": [{"id": "1"}]}})",
       Value(), Value("1"), nullptr},
      {"no apiMap", R"({"api": "2"})", Value(), Value("0"), nullptr},
      {"an interface the map lacks", kDescription, Value("1"), Value("0"), nullptr},
  };
  for (const Case& c : cases) {
    // Each case loads its own description, so no case depends on the one before it.
    devices.Init(Value(c.description));
    // Without an interface in the case, GetCameraDevice2 takes the one that the description names
    // under "api"; otherwise the given interface is used, whatever "api" says.
    const Value device =
        c.api.isAbsent() ? devices.GetCameraDevice2(c.id) : devices.GetCameraDevice(c.api, c.id);
    // A device that is not found comes back as an empty map, not as absent, so callers have to
    // look for content and not just for a value.
    if (c.found)
      EXPECT_EQ(IdOf(device), c.found) << c.what;
    else
      EXPECT_TRUE(IsEmptyMap(device)) << c.what;
  }
}

TEST_F(CameraDeviceManagerTest, GetAllDevicesAnswersTheListOrAbsent) {
  devices.Init(Value(kDescription));
  const value::TablePtr list = devices.GetAllDevices(Value("2")).asTable();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->length(), 2);
  // An unknown interface gives absent here, whereas GetCameraDevice turns the same miss into an
  // empty map.
  EXPECT_TRUE(devices.GetAllDevices(Value("3")).isAbsent());
  // The interface keeps its kind from the JSON: "2" stays text, which the look-up by key depends
  // on.
  EXPECT_TRUE(devices.GetCameraAPI().isText("2"));
  devices.Init(Value(R"({"api": 1})"));
  EXPECT_TRUE(devices.GetAllDevices(Value::integer(1)).isAbsent()) << "no apiMap";
}

TEST_F(CameraDeviceManagerTest, ReadersGiveTheDefaultForNoObjectAndAbsentForAMissingKey) {
  devices.Init(Value(kDescription));
  // Device "0" has neither "pos" nor "chs" and serves the cases for missing keys; device "1" has
  // both and serves the cases with real values.
  const Value bare = devices.GetCameraDevice2(Value("0"));
  const Value full = devices.GetCameraDevice2(Value("1"));
  const Value chs = CameraDeviceManager::DevGetCameraCharacteristics(full);
  const Value sizes = CameraDeviceManager::ChaGetSupportedPreviewSizes(chs);
  // Sizes are counted from 1, so index 2 is the 640 by 480 entry, and indexes 0 and 3 fall outside
  // the list of two.
  const Value size2 = CameraDeviceManager::GetSizeByIndex(sizes, Value::integer(2));
  using M = CameraDeviceManager;
  struct Case {
    const char* what;
    Value got;
    Value expected;  // compared by ==; a table: an empty map expected
  };
  // Two kinds of nothing are kept apart: no object at all gives the reader's default, while an
  // object without the key gives absent. They meet in the chained zoom case: device "0" has no
  // "chs", so its characteristics are absent, and the zoom reader then treats that as no object
  // and gives 0.
  const Case cases[] = {
      {"position of no device", M::DevGetCameraPosition(Value()), Value::integer(CP_FRONT)},
      {"position of a device without pos", M::DevGetCameraPosition(bare), Value()},
      {"position", M::DevGetCameraPosition(full), Value::integer(CP_BACK)},
      {"id of no device", M::DevGetCameraId(Value()), Value("")},
      {"type of no device", M::DevGetCameraType(Value()), Value::integer(CDT_UNKNOWN)},
      {"type", M::DevGetCameraType(full), Value::integer(CDT_TELE_PHOTO)},
      {"characteristics of no device", M::DevGetCameraCharacteristics(Value()), Value(value::Table::Make())},
      {"characteristics of a device without chs", M::DevGetCameraCharacteristics(bare), Value()},
      {"largest zoom of those absent ones", M::ChaGetMaxZoom(M::DevGetCameraCharacteristics(bare)),
       Value::integer(0)},
      {"default zoom of none", M::ChaGetDefaultZoom(Value()), Value::integer(0)},
      {"zoom supported of none", M::ChaIsZoomSupported(Value()), Value::boolean(false)},
      {"smooth zoom of none", M::ChaIsSmoothZoomSupported(Value()), Value::boolean(false)},
      {"zoom supported", M::ChaIsZoomSupported(chs), Value::boolean(true)},
      {"smooth zoom", M::ChaIsSmoothZoomSupported(chs), Value::boolean(false)},
      {"largest zoom", M::ChaGetMaxZoom(chs), Value::integer(8)},
      {"default zoom", M::ChaGetDefaultZoom(chs), Value::number(1.5)},
      {"zoom of characteristics lacking it", M::ChaGetMaxZoom(Value(value::Table::Make())), Value()},
      {"preview sizes of none", M::ChaGetSupportedPreviewSizes(Value()), Value(value::Table::Make())},
      {"size 0", M::GetSizeByIndex(sizes, Value::integer(0)), Value()},
      {"size past the end", M::GetSizeByIndex(sizes, Value::integer(3)), Value()},
      {"size of no list", M::GetSizeByIndex(Value(), Value::integer(1)), Value()},
      {"width of the first size", M::SizeGetWidth(M::GetSizeByIndex(sizes, Value::integer(1))),
       Value::integer(1280)},
      {"height of the second", M::SizeGetHeight(size2), Value::integer(480)},
      {"width of no size", M::SizeGetWidth(Value()), Value::integer(0)},
      {"height of no size", M::SizeGetHeight(Value()), Value::integer(0)},
      {"width of a size lacking it", M::SizeGetWidth(Value(value::Table::Make())), Value()},
  };
  for (const Case& c : cases) {
    // An expected table only means that an empty map should come back. Other values must match in
    // kind too, so the zoom of 8 has to be an integer and 1.5 a number.
    if (c.expected.isTable())
      EXPECT_TRUE(IsEmptyMap(c.got)) << c.what;
    else
      EXPECT_TRUE(c.got == c.expected && c.got.kind() == c.expected.kind()) << c.what;
  }
}

TEST_F(CameraDeviceManagerTest, TextThatIsNotJsonIsLoggedAndReadsAsAnEmptyDescription) {
  // Capturing starts before Init, because the error is logged while the text is being decoded.
  corelib::LogCapture log;
  // The text breaks off after the comma, so the "api" entry that was already complete must not
  // survive: GetCameraAPI is absent below, not "2".
  devices.Init(Value("{\"api\": \"2\", "));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not valid JSON")) << "the decoder's error";
  EXPECT_TRUE(devices.Text().isText("{\"api\": \"2\", ")) << "the text is kept";
  EXPECT_TRUE(IsEmptyMap(devices.Data()));
  EXPECT_TRUE(devices.GetCameraAPI().isAbsent());
  // The decoded description is now an empty map without "apiMap", so the list is absent, while the
  // look-up of a single device still answers with an empty map.
  EXPECT_TRUE(devices.GetAllDevices(Value("2")).isAbsent());
  EXPECT_TRUE(IsEmptyMap(devices.GetCameraDevice2(Value("0"))));
  // LoadJsonString hands back the decoded table directly. Absent input and broken text both give
  // an empty map, so a caller cannot tell them apart by the result.
  EXPECT_TRUE(IsEmptyMap(devices.LoadJsonString(Value()))) << "no text";
  EXPECT_TRUE(IsEmptyMap(devices.LoadJsonString(Value("[1,"))));
}

// The modules as a script requires them: the enumerations' values, and the manager's functions called
// with a dot or a colon, with `data` a member from Init on.
TEST_F(CameraDeviceManagerTest, ScriptsRequireBothModules) {
  script::ScriptHost& host = runtime::Current().Get<script::ScriptHost>();
  // The script reads the data member before and after Init. Its description uses a numbered
  // interface, so "api" 2 picks the second list and device "0" there has position 1 and type 3.
  // The boolean goes through tostring because table.concat accepts only strings and numbers.
  const script::CompileResult compiled = host.CompileText("test:cam.lua", R"(
      local P = require "cam.CameraProperties"
      local M = require "cam.CameraDeviceManager"
      local before = M.data == nil
      M.Init('{"api": 2, "apiMap": [[], [{"id": "0", "pos": 1, "t": 3}]]}')
      local dev = M:GetCameraDevice2("0")
      return table.concat({P.CameraAPI.CAMERA_API_UNKNOWN, P.CameraAPI.CAMERA_API_CAMERA1,
                           P.CameraAPI.CAMERA_API_CAMERA2, P.CameraAPI.CAMERA_API_HUAWEI,
                           P.CameraAPI.CAMERA_API_OPPO, P.CameraPosition.CP_FRONT, P.CameraPosition.CP_BACK,
                           P.CameraDeviceType.CDT_UNKNOWN, P.CameraDeviceType.CDT_NORMAL,
                           P.CameraDeviceType.CDT_WIDE_ANGLE, P.CameraDeviceType.CDT_ULTRA_WIDE_ANGLE,
                           P.CameraDeviceType.CDT_TELE_PHOTO, tostring(before), M.data.api,
                           M.DevGetCameraPosition(dev), M.DevGetCameraType(dev)}, ","))");
  // Stops here with the compiler's message, as there is no usable chunk to run after a failed
  // compile.
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<Value> answer = host.Run(compiled.chunk);
  // The optional is checked before it is read, so a run without a result fails the test and does
  // not dereference nothing.
  ASSERT_TRUE(answer && answer->isString());
  // The first five numbers are the interfaces, the next two the positions and the next five the
  // device types. The rest is "true" for data being nil before Init, then interface 2, position 1
  // and type 3. Renumbering an enumeration changes this text.
  EXPECT_EQ(*answer->asString(), "0,1,2,3,4,0,1,0,1,2,3,4,true,2,1,3");
}

}  // namespace
}  // namespace glimmora::pages::cam
